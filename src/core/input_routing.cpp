/*
 * Routes the pointer's press, release, move and wheel events to what is in front, chosen by
 * switches on shared globals: the confirmation dialog, then the overlay screen (gOverlayScreen),
 * then the scene (gSceneMode). The press and wheel handlers return true when the event was used,
 * which ends the input poll; false lets later events of the frame through. A press that gets past
 * the system popup and the dialog first runs a few side effects (ending a SLEEP, stopping the
 * voice, moving a click tag on), so these happen even when no handler then takes it. The script
 * scene and unlisted scene modes end in the wait rules, which turn a left press into the end of
 * what the script waits for.
 */
#include "core/input_routing.h"

#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/extras_calls.h"
#include "core/frame_clock.h"
#include "core/game_config.h"
#include "core/input_globals.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "script/choice_table.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Bit of the left button in the buttons mask.
constexpr int kLeft = 1;
// gOverlayScreen value of the panic picture; closing it also refreshes the volumes.
constexpr int kPanicPicture = 7;

// The game counts as in play while the play-state cell is nonzero; outside play the wheel is used
// only in scene 5.
bool InPlay() {
  return gSystemVariables[SysPlayState] != 0;
}

// Overlay screens take a press whether or not their handler acts; false for none open.
bool PressOverlay(int buttons) {
  switch (gOverlayScreen) {
    case 1:
      // Any press closes overlay 1: the window fade-in starts and the overlay is cleared at once.
      gUiCalls.StartWindowFadeIn(500);
      gOverlayScreen = 0;
      return true;
    case 2:
      gUiCalls.ClickBacklogList(buttons);
      return true;
    case 3:
      gUiCalls.ClickBacklogPageBack(buttons);
      return true;
    case 4:
      gUiCalls.ClickConfigScreen(buttons);
      return true;
    case 5:
      gUiCalls.ClickSaveLoadScreen(buttons);
      return true;
    case 6:
      gExtrasCalls.ClickTitleOverlay(buttons);
      return true;
    case kPanicPicture:
      gOverlayScreen = 0;
      gStageCalls.RefreshVolumes();
      gUiCalls.DeletePanicPicture();
      return true;
    default:
      return false;
  }
}

enum class EffectPress { kNoEffect, kNotUsed, kUsed };

// A press while an effect runs: a frame animation that may be skipped stops, and the poll goes on
// with later events; a transition is cut short and takes the press.
EffectPress PressDuringEffect() {
  if (gEffectRunning == 1) {
    // A frame animation marked no-skip (SysAnimNoSkip 1) runs on, yet the press still falls
    // through as not used.
    if (gAnimRate != 0 && gSystemVariables[SysAnimNoSkip] != 1) {
      gStageCalls.DeleteAnimFrameGraph();
      gStageCalls.FadeOutSoundEffect();
      gAnimRate = 0;
      gEffectRunning = 0;
      gUiCalls.UpdateMenuItemStates(0);
    }
    return EffectPress::kNotUsed;
  }
  if (gEffectRunning == 2) {
    // The cancel is recorded in the system variables, and the transition speed is zeroed,
    // alongside stopping the transition.
    gSystemVariables[SysTransitionCancelled] = 1;
    gStageCalls.CancelTransition();
    gEffectRunning = 0;
    gSystemVariables[SysTransitionSpeed] = 0;
    return EffectPress::kUsed;
  }
  return EffectPress::kNoEffect;
}

// The page shown in full, or the page ended so that the script goes on.
void AdvancePage() {
  // A nonzero gTextState means the page is still being written, so the first press shows it whole
  // and a second press ends it.
  if (gTextState != 0) {
    gUiCalls.RevealAllGlyphs();
  } else {
    gUiCalls.ClearMessage();
    gWaitState = 0;
  }
}

// A left press ends what the script waits for.
bool ApplyWaitRules(int buttons) {
  // Only a left press acts; any other press on a waiting script is not used.
  if ((buttons & kLeft) == 0) return false;
  switch (gWaitState) {
    // With no wait, the press completes the message's reveal and is used.
    case 0:
      gUiCalls.CompleteMessageReveal();
      return true;
    case 1:
      AdvancePage();
      return true;
    case 2:
    case 3:
    case 4:
    case 5:
      gWaitState = 0;
      return true;
    // Wait 7 takes the press but is not ended by it; wait 6 and unlisted states leave the press
    // unused.
    case 7:
      return true;
    default:
      return false;
  }
}

bool PressScriptScene(int buttons) {
  // A press off the game screen is not used, so the poll goes on.
  if (!PointerInGameScreen()) return false;
  // In skip or auto mode, a press with any button only stops that mode and hit-tests the quick
  // buttons again; it never reaches the wait rules.
  if (gSkipMode != 0) {
    gSkipMode = 0;
    gReadSkip = 0;
    gSystemVariables[SysSkipCopy] = 0;
    gUiCalls.HitTestQuickButtons();
    return true;
  }
  if (gAutoMode != 0) {
    gAutoMode = 0;
    gUiCalls.HitTestQuickButtons();
    return true;
  }
  if (gUiCalls.ClickQuickButton(buttons)) return true;
  return ApplyWaitRules(buttons);
}

bool PressClickMap(int buttons) {
  // Quick buttons are tried only over a click map with no base image; either way the press is
  // used, whether or not a choice is confirmed.
  if (!gUiCalls.ClickMapHasBaseImage() && gUiCalls.ClickQuickButton(buttons)) return true;
  gUiCalls.ConfirmChoice(buttons);
  return true;
}

// Scenes 4, 5, 7, 9 and 10 take every press; scenes 6 and 8 and unlisted modes fall back to the
// wait rules.
bool PressScene(int buttons) {
  switch (gSceneMode) {
    case 1:
      return PressScriptScene(buttons);
    case 2:
      return gUiCalls.ClickQuickButton(buttons) || PressClickMap(buttons);
    case 3:
      return PressClickMap(buttons);
    case 4:
      gExtrasCalls.ClickBattle(buttons);
      return true;
    case 5:
      gExtrasCalls.HandleViewClick(buttons);
      return true;
    case 7:
      gExtrasCalls.HandleStaffRollClick(buttons);
      return true;
    case 9:
      gExtrasCalls.HandleSelTreeClick(buttons);
      return true;
    case 10:
      gExtrasCalls.ClickTitleScene(buttons);
      return true;
    default:
      return ApplyWaitRules(buttons);
  }
}

void MoveClickMap() {
  gUiCalls.HoverSystemPopup();
  gUiCalls.HitTestChoices();
  if (!gUiCalls.ClickMapHasBaseImage()) gUiCalls.HitTestQuickButtons();
}

void MoveScene() {
  switch (gSceneMode) {
    case 1:
      gUiCalls.HoverSystemPopup();
      gUiCalls.HitTestQuickButtons();
      break;
    case 2:
      gUiCalls.HoverSystemPopup();
      gUiCalls.HitTestQuickButtons();
      MoveClickMap();
      break;
    case 3:
      MoveClickMap();
      break;
    case 4:
      gUiCalls.HoverSystemPopup();
      gExtrasCalls.HoverBattleButtons();
      break;
    case 5:
      gUiCalls.HoverSystemPopup();
      gExtrasCalls.HandleViewHover();
      break;
    case 9:
      gExtrasCalls.HandleSelTreeHover();
      break;
    default:
      break;
  }
}

// The wheel in the script, choice and click-map scenes: down advances like a click, up (on a
// fully shown page) opens the backlog.
bool WheelMessage() {
  if (!PointerInGameScreen()) return false;
  // A negative delta is a turn down. The voice stops unless clicks are set to keep it, and the
  // turn is used even when no wait ended.
  if (gWheelDelta < 0) {
    if (gSettings[SettingClickKeepsVoice] == 0) gStageCalls.StopVoice();
    if (gWaitState == 1) {
      AdvancePage();
    } else if (gWaitState == 2) {
      gWaitState = 0;
    }
    return true;
  }
  // A turn up while the page is still being written is not used.
  if (gWheelDelta > 0 && gTextState == 0) {
    gUiCalls.CompleteMessageReveal();
    // The setting picks the backlog list over paging back.
    if (gSettings[SettingWheelBacklog] != 0) {
      gUiCalls.OpenBacklogList();
    } else {
      gUiCalls.EnterBacklogPageBack();
    }
    return true;
  }
  return false;
}

}  // namespace

bool PointerInGameScreen() {
  // Bounds are half open, and negative coordinates fall outside: on an 800-wide screen, x runs
  // from 0 to 799.
  return gMouseX >= 0 && gMouseY >= 0 && gMouseX < gScreenWidth && gMouseY < gScreenHeight;
}

bool HandleMousePress(int buttons) {
  // The system popup comes first in scenes 1 to 5, ahead of even a confirmation dialog, unless a
  // choice-cancel target is set.
  if (gSceneMode >= 1 && gSceneMode <= 5 && gChoiceCancelTarget == 0 &&
      gUiCalls.ClickSystemPopup(buttons)) {
    return true;
  }
  // A press above the game screen's top edge goes no further.
  if (gMouseY < 0) return false;
  // An open confirmation dialog takes every press, so nothing behind it reacts.
  if (gConfirmKind != 0) {
    gUiCalls.ClickConfirmDialog(buttons);
    return true;
  }
  // A press ends a running SLEEP unless the script forces its effects.
  if (gWaitTimer != 0 && gSystemVariables[SysForceEffects] == 0) gWaitTimer = 0;
  // These steps run before the overlays are asked, so they take effect even when an overlay or an
  // effect then takes the press.
  if (gSettings[SettingClickKeepsVoice] == 0 && (buttons & kLeft) != 0) gStageCalls.StopVoice();
  if (gClickTagState == 1) gClickTagState = 2;
  if (PressOverlay(buttons)) return true;
  // While the auto-speed cell is set, no press reaches effects or scenes; the overlays above were
  // already asked.
  if (gSystemVariables[SysAutoSpeed] != 0) return false;
  EffectPress effect = PressDuringEffect();
  // A running effect decides alone: a skipped animation gives false, a cut transition gives true,
  // and the scene never sees the press.
  if (effect != EffectPress::kNoEffect) return effect == EffectPress::kUsed;
  return PressScene(buttons);
}

bool HandleMouseRelease(int buttons) {
  // Overlays 2, 4 and 6 take a release; the others pass it to the scene.
  switch (gOverlayScreen) {
    case 2:
      gUiCalls.ReleaseBacklogList();
      return true;
    case 4:
      gUiCalls.ReleaseConfigScreen(buttons);
      return true;
    case 6:
      gExtrasCalls.ReleaseTitleOverlay();
      return true;
    default:
      break;
  }
  switch (gSceneMode) {
    // Scenes 1, 4 and 5 act on a release but leave it unused so the poll goes on; only scene 9
    // ends the poll.
    case 1:
      gUiCalls.IgnoreFrameHook();
      return false;
    case 4:
      gExtrasCalls.ReleaseBattleCharge();
      return false;
    case 5:
      gExtrasCalls.EndViewScroll();
      return false;
    case 9:
      gExtrasCalls.HandleSelTreeRelease();
      return true;
    default:
      return false;
  }
}

void HandleMouseMove() {
  // While a confirmation dialog is open, only the dialog follows the pointer.
  if (gConfirmKind != 0) {
    gUiCalls.HoverConfirmDialog();
    return;
  }
  switch (gOverlayScreen) {
    case 2:
      gUiCalls.HoverBacklogList();
      return;
    case 4:
      gUiCalls.HoverConfigScreen();
      return;
    case 5:
      gUiCalls.HoverSaveLoadScreen();
      return;
    case 6:
      gExtrasCalls.HoverTitleOverlay();
      return;
    default:
      MoveScene();
      return;
  }
}

bool HandleWheel() {
  // A running frame animation leaves the wheel unused, before a dialog is even asked.
  if (gAnimRate != 0) return false;
  if (gConfirmKind != 0) return true;
  // Scene 5 takes the wheel even outside play and over any overlay.
  if (gSceneMode == 5) {
    gExtrasCalls.HandleViewWheel();
    return true;
  }
  if (!InPlay()) return false;
  switch (gOverlayScreen) {
    // Overlays 1, 4 and 5 ignore the wheel, leaving it unused rather than passing it to the scene.
    case 1:
    case 4:
    case 5:
      return false;
    case 2:
      gUiCalls.WheelBacklogList();
      return true;
    case 3:
      gUiCalls.WheelBacklogPageBack();
      return true;
    case 6:
      gExtrasCalls.WheelTitleOverlay();
      return true;
    default:
      break;
  }
  switch (gSceneMode) {
    case 1:
    case 2:
    case 3:
      return WheelMessage();
    case 4:
      gExtrasCalls.WheelBattle();
      return true;
    default:
      return false;
  }
}
