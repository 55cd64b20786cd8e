/*
 * Returns play to plain script mode by tearing down, in a fixed order, the popup, any overlay, the
 * stage layers, the sounds, the per-play cells, any replay view and the scene mode, and then the
 * wait state and the message. RestoreScreenState empties the image cache and, for a full restore,
 * also rebuilds the soft image, the system parts and the mask graphic.
 */
#include "core/script_mode.h"

#include "common/mask_image.h"
#include "common/routing.h"
#include "core/frame_calls.h"
#include "core/graphic_lookup.h"
#include "core/screen_handlers.h"
#include "core/stage_calls.h"
#include "core/startup_calls.h"
#include "platform/soft_image.h"
#include "script/choice_table.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Only overlay values 1 to 6 are acted on: 1 is simply cleared here, 2 to 6 go through their close
// handler, and any other value is left as it is.
void CloseOverlay() {
  ScreenHandlers& screens = gScreenHandlers;
  switch (gOverlayScreen) {
    case 1:
      gOverlayScreen = 0;
      break;
    case 2:
      screens.CloseBacklogList();
      break;
    case 3:
      screens.LeaveBacklogPageBack();
      break;
    case 4:
      screens.CloseConfigScreen(1);
      break;
    case 5:
      screens.CloseSaveLoadScreen();
      break;
    case 6:
      screens.CloseTitleOverlay();
      break;
    default:
      break;
  }
}

// A slot of -1 removes every emotion symbol, character and script object.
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

void ResetPlayCells() {
  gChoiceCancelTarget = 0;
  gSystemVariables[SysNegativeFilter] = 0;
  gSystemVariables[SysImageTint] = 0;
  gSystemVariables[SysAutoSpeed] = 0;
  gSystemVariables[SysWindowVisible] = 0;
  gSystemVariables[SysSaveWindowKind] = -1;
  gScreenHandlers.SetTextWindowKind(0);
  gSystemVariables[SysMarkAllRead] = 0;
}

// Modes 2 to 6 end back in mode 1; modes 8 and 9 only close the selection tree and keep their mode
// here.
void EndScene() {
  ScreenHandlers& screens = gScreenHandlers;
  switch (gSceneMode) {
    case 2:
      screens.EndChoice();
      gSceneMode = 1;
      break;
    case 3:
      screens.EndClickMap();
      gSceneMode = 1;
      break;
    case 4:
      screens.EndBattle();
      gSceneMode = 1;
      break;
    case 5:
      screens.LeaveView();
      gSceneMode = 1;
      break;
    case 6:
      gSceneMode = 1;
      break;
    case 8:
    case 9:
      screens.CloseSelTree();
      break;
    default:
      break;
  }
}

}  // namespace

void ReturnToScriptMode() {
  gScreenHandlers.CloseSystemPopup();
  gScreenHandlers.SetTextWindowKind(0);
  CloseOverlay();
  ClearStage();
  StopSounds();
  ResetPlayCells();
  // A replay leaves its view and clears the play state before the scene mode is ended.
  if (gSystemVariables[SysPlayState] == kReplay) {
    gScreenHandlers.LeaveView();
    gSystemVariables[SysPlayState] = 0;
  }
  EndScene();
  gWaitState = 0;
  gFrameCalls.ClearMessage();
}

void RestoreScreenState(int full) {
  gStartupCalls.LoadImageCached("");
  if (full == 0) return;
  InitSoftImage();
  gStartupCalls.LoadSystemParts();
  // An empty mask name leaves the mask's soft image untouched.
  if (!gMaskImageName.empty()) gMaskImage.soft_image = LoadGraphic(gMaskImageName);
}
