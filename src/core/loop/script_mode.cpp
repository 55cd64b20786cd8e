/*
 * Brings play back to plain script running and rebuilds cached screen state. ReturnToScriptMode
 * runs the file-local helpers in a fixed order: it closes the popup and any overlay, clears the
 * stage, stops sounds and resets the play cells. It then leaves a replay, ends the current scene,
 * and finally clears the wait and the message. RestoreScreenState always empties the image cache,
 * and when asked it also remakes the soft images and reloads the mask picture.
 */
#include "core/loop/script_mode.h"

#include "common/mask_image.h"
#include "common/routing.h"
#include "core/extras_calls.h"
#include "core/pictures/graphic_lookup.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/soft_image.h"
#include "script/choice_table.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Each overlay is closed through its own screen's close call. A hidden window has no close call,
// so here the overlay value is simply set to none. Any value not listed is left as it is.
void CloseOverlay() {
  UiCalls& ui = gUiCalls;
  switch (gOverlayScreen) {
    case kOverlayWindowHidden:
      gOverlayScreen = kOverlayNone;
      break;
    case kOverlayBacklogList:
      ui.CloseBacklogList();
      break;
    case kOverlayBacklogPageBack:
      ui.LeaveBacklogPageBack();
      break;
    case kOverlaySettings:
      ui.CloseConfigScreen(1);
      break;
    case kOverlaySaveLoad:
      ui.CloseSaveLoadScreen();
      break;
    case kOverlayTitle:
      gExtrasCalls.CloseTitleOverlay();
      break;
    default:
      break;
  }
}

void ClearStage() {
  StageCalls& stage = gStageCalls;
  stage.ClearZoomBackground();
  stage.DropOverlayImage();
  stage.RemoveManpu(-1);
  stage.DeleteCharacter(-1);
  gStepAgain = 0;
  stage.DeleteScriptObject(-1);
  stage.LoadFace("", 0);
}

void StopSounds() {
  StageCalls& stage = gStageCalls;
  stage.StopVoice();
  stage.StopSoundEffect();
  stage.PlayBackgroundVoice("");
  stage.PlayBgm(0);
  stage.StopLoopSound(0);
  stage.ClearBackgroundVoiceName();
}

// Sets the play cells back to their defaults. The save window kind is set to -1, not 0, and the
// text window kind is also reset through the UI call.
void ResetPlayCells() {
  gChoiceCancelTarget = 0;
  gSystemVariables[SysNegativeFilter] = 0;
  gSystemVariables[SysImageTint] = 0;
  gSystemVariables[SysAutoSpeed] = 0;
  gSystemVariables[SysWindowVisible] = 0;
  gSystemVariables[SysSaveWindowKind] = -1;
  gUiCalls.SetTextWindowKind(0);
  gSystemVariables[SysMarkAllRead] = 0;
}

void EndScene() {
  ExtrasCalls& extras = gExtrasCalls;
  switch (gSceneMode) {
    case kSceneChoice:
      gUiCalls.EndChoice();
      gSceneMode = kSceneScript;
      break;
    case kSceneClickMap:
      gUiCalls.EndClickMap();
      gSceneMode = kSceneScript;
      break;
    case kSceneBattle:
      extras.EndBattle();
      gSceneMode = kSceneScript;
      break;
    case kSceneView:
      extras.LeaveView();
      gSceneMode = kSceneScript;
      break;
    case 6:
      gSceneMode = kSceneScript;
      break;
    case 8:
    // Unlike the other handled scenes, these two cases do not set gSceneMode here; only the close
    // call runs.
    case kSceneSelTree:
      extras.CloseSelTree();
      break;
    default:
      break;
  }
}

}  // namespace

void ReturnToScriptMode() {
  gUiCalls.CloseSystemPopup();
  gUiCalls.SetTextWindowKind(0);
  CloseOverlay();
  ClearStage();
  StopSounds();
  ResetPlayCells();
  // A replay is left through the view's leave call, and its play state is set back to 0 before the
  // scene is ended.
  if (gSystemVariables[SysPlayState] == kReplay) {
    gExtrasCalls.LeaveView();
    gSystemVariables[SysPlayState] = 0;
  }
  EndScene();
  gWaitState = kWaitNone;
  gUiCalls.ClearMessage();
}

void RestoreScreenState(int full) {
  // When set, the hook replaces the whole body, including the cache clear.
  if (gRestoreScreenStateTestHook) {
    gRestoreScreenStateTestHook(full);
    return;
  }
  gStageCalls.LoadImageCached("");
  // With full equal to 0, only the image cache is emptied.
  if (full == 0) return;
  InitSoftImage();
  gUiCalls.LoadSystemParts();
  // The mask picture is loaded again only when a name is set. An empty name leaves
  // gMaskImage.soft_image untouched.
  if (!gMaskImageName.empty()) gMaskImage.soft_image = LoadGraphic(gMaskImageName);
}
