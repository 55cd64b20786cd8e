/*
 * Opens and leaves an extras page. OpenView reads the view's definition before touching the stage.
 * It then records the main script's name, pc and background in gViewReturnPoint, clears sprites,
 * starts a fade, builds the page and switches to the view scene. LeaveView frees what the page
 * made, reloads background S000, returns to the script scene and resets two system variables.
 * Called with no page open, it only removes the end-recollection menu item.
 */
#include "common/routing.h"
#include "common/window_menu_names.h"
#include "extras/replay_origin.h"
#include "extras/view/view_definition.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "platform/window_menu.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/music.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/standing_sprites.h"
#include "stage/transitions/screen_transition.h"
#include "ui/screens/window_menu_states.h"
#include "ui/window/system_picture.h"

ViewScreen gViewScreen;
ViewReturnPoint gViewReturnPoint;

namespace {

constexpr int kPageFadeIn = 2;

// Replaces the caption with a blank, fully transparent canvas of the caption size and gives it a
// graph.
void MakeCaptionCanvas() {
  ImagePair& caption = gViewScreen.caption;
  FreeImagePair(caption);
  caption.image = MakeARGB8ColorSoftImage(kCaptionWidth, kCaptionHeight);
  FillSoftImage(caption.image, 0, 0, 0, 0);
  RemakeGraph(caption);
}

// Frees the screen's four image pairs and digit graph, then the page's own images, setting the
// digit graph back to -1.
void FreePageImages() {
  ViewScreen& screen = gViewScreen;
  for (ImagePair* pair : {&screen.caption, &screen.base, &screen.lit, &screen.lit2}) {
    FreeImagePair(*pair);
  }
  if (screen.digit_graph != -1) DeleteGraph(screen.digit_graph);
  screen.digit_graph = -1;
  FreeViewPageImages();
}

}  // namespace

void OpenView(int view) {
  // Read first: a page that does not open leaves the stage as it is.
  if (!ReadViewDefinition(view)) return;
  const ScriptSlot& main = gScriptSlots[0];
  gViewReturnPoint.script = main.name;
  gViewReturnPoint.pc = main.pc;
  gViewReturnPoint.background = gBackgroundName;
  ClearSprites(-1);
  StartTransition(kPageFadeIn);

  ViewPage& page = gViewPage;
  // The page's MUSIC plays only outside the music room and only when there is no TRACKS selector.
  if (page.type != kViewMusicRoom && page.common.track_count == 0) PlayBgm(page.music);
  ViewScreen& screen = gViewScreen;
  screen.controls_hidden = 0;
  // Opened before BuildViewPage, which on a character viewer builds that viewer's graphs.
  if (page.type == kViewCharacterViewer) OpenCharacterViewer();
  screen.open = true;
  BuildViewPage();
  MakeCaptionCanvas();
  // 0 means no track chosen yet: the first selector step lands on track 1 or on the last track,
  // and Play starts track 1.
  screen.current_track = 0;
  gSceneMode = kSceneView;
  // Sets hovered for where the pointer already rests, so a click before any movement reaches that
  // item.
  HandleViewHover();
}

void LeaveView() {
  ViewScreen& screen = gViewScreen;
  gReplayOrigin = ReplayOrigin::kNone;
  // A second call lands here and only removes the menu item.
  if (!screen.open) {
    DeleteMenuItem_Name(WindowMenuItemNames().end_recollection);
    return;
  }
  screen.open = false;
  if (gViewPage.type == kViewCharacterViewer) {
    LeaveCharacterViewer();
  } else {
    ClosePictureViewer();
    DeleteMenuItem_Name(WindowMenuItemNames().end_recollection);
  }
  FreePageImages();
  screen.hovered = 0;
  screen.last_hovered = 0;
  gSystemVariables[SysSaveControl] = 2;
  UpdateMenuItemStates(kMenuReplay);
  LoadBackground("S000", 1);
  gSceneMode = kSceneScript;
  gSystemVariables[SysPlayState] = 0;
}
