#include "stage/drawing/graphics_rebuild.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "common/image_pair.h"
#include "common/mask_image.h"
#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/extras_calls.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/graph.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/device_probe.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/background_parts.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/overlay_layer.h"
#include "stage/layers/script_objects.h"
#include "stage/layers/sprite_caches.h"
#include "stage/layers/standing_sprites.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/movies/movie_background.h"
#include "stage/transitions/screen_transition.h"

namespace {

constexpr char kPanicPicture[] = "PANIC.BMP";
// The character cells a restore of the standing characters would reset: draw order, layout,
// motion, fade and move offsets.
constexpr int kKeptSpriteCellsFirst = 50;
constexpr int kKeptSpriteCellsCount = 100;

void RemakeGraph(ImagePair& pair) {
  pair.graph = CreateGraphFromSoftImage(pair.image);
}

void RebuildMessageWindowGraphs() {
  TextWindowImages& window = gTextWindowImages;
  RemakeGraph(window.window);
  RemakeGraph(window.name_plate);
  RemakeGraph(window.name_canvas);
  gUiCalls.RebuildPageGlyphGraphs();
  gUiCalls.BuildHiraganaCache(1);
  RemakeGraph(window.window_over);
  RemakeGraph(window.face_frame);
}

// Graphs that are made again by whoever shows them next; a running transition runs out its steps
// without its old picture.
void ForgetGraphs() {
  gBackgroundImages.still.graph = -1;
  gBackgroundImages.zoom.graph = -1;
  gTransition.old_picture = -1;
  gTransition.pattern_graph = -1;
  RemakeGraph(gTextWindowImages.click_wait);
}

void RebuildMaskGraph() {
  if (gMaskImage.soft_image != -1) {
    gMaskImage.graph = CreateBlendGraphFromSoftImage(gMaskImage.soft_image);
  }
}

void EmptyLayerCaches() {
  LoadSpriteImage("");
  LoadSpritePart("");
  LoadBackgroundPart("");
  for (ScriptObject& object : gObjects) object.picture.graph = -1;
}

void RebuildOverlayScreen() {
  switch (gOverlayScreen) {
    case kOverlayBacklogList:
      gUiCalls.BuildBacklogListGraphs();
      break;
    case kOverlaySettings:
      gUiCalls.BuildConfigScreenGraphs();
      break;
    case kOverlaySaveLoad:
      gUiCalls.BuildSaveLoadScreenGraphs();
      break;
    case kOverlayTitle:
      gExtrasCalls.BuildTitleOverlayGraphs();
      break;
    case kOverlayPanicPicture:
      gPanicGraph = LoadGraph(kPanicPicture);
      break;
    default:
      break;
  }
}

// As after a loaded game, but freely placed characters keep their moves, alphas and scales, and
// standing ones their fades and moves.
void RestoreCharacters() {
  if (gSpriteCount == kFreePlacement) {
    ResolveSpriteSet();
    return;
  }
  auto first = gSystemVariables.begin() + kKeptSpriteCellsFirst;
  std::array<int32_t, kKeptSpriteCellsCount> kept{};
  std::copy_n(first, kept.size(), kept.begin());
  RestoreSpriteLayout();
  std::copy(kept.begin(), kept.end(), first);
}

// Loading the background stops a movie background and forgets its name: it is opened again
// after the background, looping as it did.
void ReloadBackgroundAndCharacters() {
  std::string movie = gMovieBackgroundName;
  int32_t loop = gMovieLoop;
  ReloadStillBackground();
  if (!movie.empty()) {
    gMovieLoop = loop;
    SetMovieBackground(movie);
  }
  RestoreCharacters();
}

void ReloadOverlayAndFace() {
  LoadOverlay(gLayerNames.overlay, -1);
  LoadFace(gLayerNames.face, -1);
}

// The click map and the choices show the stage around them: its layers come back too.
void RebuildScene() {
  switch (gSceneMode) {
    case kSceneScript:
      ReloadBackgroundAndCharacters();
      ReloadOverlayAndFace();
      break;
    case kSceneChoice:
      ReloadBackgroundAndCharacters();
      ReloadOverlayAndFace();
      gUiCalls.BuildChoiceGraphs();
      break;
    case kSceneClickMap:
      ReloadBackgroundAndCharacters();
      ReloadOverlayAndFace();
      gUiCalls.BuildClickMapGraphs();
      break;
    case kSceneBattle:
      ReloadBackgroundAndCharacters();
      gExtrasCalls.BuildBattleGraphs();
      break;
    case kSceneView:
      gExtrasCalls.BuildViewGraphs();
      break;
    case kSceneSelTree:
      gExtrasCalls.BuildSelTreeGraphs();
      break;
    case kSceneStaffRoll:
      gExtrasCalls.BuildStaffRollGraphs();
      break;
    default:
      break;
  }
}

}  // namespace

void RebuildGraphics(int full) {
  if (gRebuildGraphicsTestHook) return gRebuildGraphicsTestHook(full);
  InitGraph(0);
  gDeviceProbeGraph = MakeGraph(1, 1, 0);
  RebuildMessageWindowGraphs();
  gUiCalls.RebuildQuickButtonGraphs();
  ForgetGraphs();
  RebuildMaskGraph();
  EmptyLayerCaches();
  if (gConfirmKind != 0) gUiCalls.BuildConfirmDialogGraphs();
  ReloadNamedScriptObjects();
  BuildManpuGraphs(-1);
  gExtrasCalls.RunAfterGraphicsRestoreHook();
  if (full == 0) return;
  RebuildOverlayScreen();
  RebuildScene();
}

void RestoreGraphicsCallback() {
  RebuildGraphics(1);
}
