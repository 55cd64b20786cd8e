/*
 * Composes the frame for DrawScreen. The scene and stage drawers return a Next value that chooses
 * what follows. kStage draws the stage layers and the message window. kOverlayScreens draws the
 * overlay screen, the dialog, the popup and the transition. kLetterbox goes straight to the bars.
 * gSceneMode and gOverlayScreen pick the branches, and the call order in DrawStageLayers decides
 * which layer lies over which.
 */
#include "stage/drawing/draw_screen.h"

#include <cstdint>

#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/extras_calls.h"
#include "core/loop/frame_clock.h"
#include "core/loop/screen_mode.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/draw.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/drawing/message_window_drawing.h"
#include "stage/images/device_probe.h"
#include "stage/layers/shake_state.h"
#include "stage/manpu/manpu_drawing.h"
#include "stage/movies/frame_animation.h"
#include "stage/transitions/screen_transition.h"

namespace {

constexpr uint32_t kBlack = 0x000000;

// Lost graphs fail to draw; a window is rebuilt where it is, any other mode goes back to one.
void ProbeGraphs() {
  // The probe graph is drawn at alpha 0 so it never shows; a -1 result is taken as lost graphs.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 0);
  if (DrawGraph(0, 0, gDeviceProbeGraph, 0) == -1) {
    if (gScreenMode == kWindowMode) {
      RebuildGraphics(1);
    } else {
      SetScreenMode(kWindowMode);
    }
  }
  // Later drawers expect the draw alpha at full.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

// What follows a scene's own screen.
enum class Next { kStage, kOverlayScreens, kLetterbox };

Next DrawSceneScreen() {
  switch (gSceneMode) {
    case kSceneClickMap:
      // Without a base image the click map falls back to the stage, and DrawStage draws it over
      // the layers and the window.
      if (!gUiCalls.ClickMapHasBaseImage()) return Next::kStage;
      gUiCalls.DrawClickMap();
      return Next::kOverlayScreens;
    case kSceneBattle:
      gExtrasCalls.DrawBattle();
      return Next::kOverlayScreens;
    case kSceneView:
      gExtrasCalls.DrawView();
      return Next::kOverlayScreens;
    case kSceneStaffRoll:
      gExtrasCalls.DrawStaffRoll();
      // Staff roll and blank skip the overlay screens, the dialog, the popup and the transition.
      return Next::kLetterbox;
    case kSceneBlank:
      return Next::kLetterbox;
    case kSceneSelTree:
      gExtrasCalls.DrawSelTree();
      return Next::kOverlayScreens;
    case kSceneTitle:
      gExtrasCalls.DrawTitleScene();
      return Next::kOverlayScreens;
    default:
      return Next::kStage;
  }
}

void DrawStageLayers() {
  // The shake is updated once before any layer, so every layer of this frame uses the same offset.
  UpdateShake();
  DrawBackground();
  // Objects with layer key 1 lie behind the manpus and characters, key 2 above the layer-0
  // overlay, and key 3 over the message window.
  DrawScriptObjects(1);
  DrawManpus(0);
  DrawSprites();
  DrawManpus(1);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  DrawOverlayImage(0);
  DrawScriptObjects(2);
}

// The stage with the message window and what lies over it.
Next DrawStage() {
  DrawStageLayers();
  // The backlog list hides the message window and everything drawn over it.
  if (gOverlayScreen == kOverlayBacklogList) return Next::kOverlayScreens;
  DrawWindowBlock(AdvanceWindowFade());
  if (gSceneMode == kSceneClickMap) {
    gUiCalls.DrawClickMap();
    return Next::kOverlayScreens;
  }
  DrawClickWaitIcon();
  DrawScriptObjects(3);
  DrawOverlayImage(2);
  // Paging back through the backlog skips the choices, the overlay screens, the dialogs and the
  // transition.
  if (gOverlayScreen == kOverlayBacklogPageBack) return Next::kLetterbox;
  if (gSceneMode == kSceneChoice) gUiCalls.DrawChoices();
  return Next::kOverlayScreens;
}

void DrawOverlayScreen() {
  switch (gOverlayScreen) {
    case kOverlayBacklogList:
      gUiCalls.DrawBacklogList();
      break;
    case kOverlaySettings:
      gUiCalls.DrawConfigScreen();
      break;
    case kOverlaySaveLoad:
      gUiCalls.DrawSaveLoadScreen();
      break;
    case kOverlayTitle:
      gExtrasCalls.DrawTitleOverlay();
      break;
    default:
      break;
  }
}

void DrawFrontScreens() {
  DrawOverlayScreen();
  if (gConfirmKind != 0) gUiCalls.DrawConfirmDialog();
  if (gPopupKind != 0) gUiCalls.DrawSystemPopup();
  StepTransition();
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}

// Everything under the letterbox bars.
void DrawGamePicture() {
  // A frame animation that reports it drew replaces the whole picture, but the letterbox still
  // follows.
  if (gAnimRate != 0 && StepFrameAnimation()) return;
  if (gOverlayScreen == kOverlayPanicPicture) {
    DrawGraph(gScreenOriginX, gScreenOriginY, gPanicGraph, 0);
    return;
  }
  Next next = DrawSceneScreen();
  if (next == Next::kStage) next = DrawStage();
  if (next == Next::kOverlayScreens) DrawFrontScreens();
}

}  // namespace

void DrawLetterbox() {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  if (gLetterboxFlags & kLetterboxSides) {
    DrawBox(0, 0, gScreenOriginX, gDisplayHeight, kBlack, 1);
    DrawBox(gScreenOriginX + gScreenWidth, 0, gDisplayWidth, gDisplayHeight, kBlack, 1);
  }
  if (gLetterboxFlags & kLetterboxTopBottom) {
    if (gPopupKind == 0) DrawBox(0, 0, gDisplayWidth, gScreenOriginY, kBlack, 1);
    DrawBox(0, gScreenOriginY + gScreenHeight, gDisplayWidth, gDisplayHeight, kBlack, 1);
  }
}

void DrawScreen() {
  // The hook replaces the whole frame, including the letterbox and the reset of gFramesBehind.
  if (gDrawScreenTestHook) return gDrawScreenTestHook();
  ClearDrawScreen();
  ProbeGraphs();
  DrawGamePicture();
  DrawLetterbox();
  // gFramesBehind is cleared only when a frame is actually composed here.
  gFramesBehind = 0;
}
