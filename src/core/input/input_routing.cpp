/*
 * Routes each pointer event by reading the shared confirm, overlay, scene, wait and effect states,
 * then forwards it through the gUiCalls, gExtrasCalls and gStageCalls call tables. A press meets
 * the system popup, a confirmation dialog, an open overlay, a running effect and the scene in that
 * order, and any of them can take it. Releases and moves reach an overlay that has a handler
 * before the scene. The wheel is turned down during a frame animation and outside play, except
 * when a dialog is open or the view scene runs.
 */
#include "core/input/input_routing.h"

#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/input/input_globals.h"
#include "core/loop/frame_clock.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "script/choice_table.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Bit 0 of the buttons mask. Only this bit ends waits and stops the voice, so a right-only press
// reaches overlays and scene handlers alone.
constexpr int kLeft = 1;

// Any non-zero SysPlayState counts as play.
bool InPlay() {
  return gSystemVariables[SysPlayState] != 0;
}

// Overlay screens take a press whether or not their handler acts; false for none open.
bool PressOverlay(int buttons) {
  switch (gOverlayScreen) {
    // The hidden message window fades back in, and the press goes no further.
    case kOverlayWindowHidden:
      gUiCalls.StartWindowFadeIn(500);
      gOverlayScreen = kOverlayNone;
      return true;
    case kOverlayBacklogList:
      gUiCalls.ClickBacklogList(buttons);
      return true;
    case kOverlayBacklogPageBack:
      gUiCalls.ClickBacklogPageBack(buttons);
      return true;
    case kOverlaySettings:
      gUiCalls.ClickConfigScreen(buttons);
      return true;
    case kOverlaySaveLoad:
      gUiCalls.ClickSaveLoadScreen(buttons);
      return true;
    case kOverlayTitle:
      gExtrasCalls.ClickTitleOverlay(buttons);
      return true;
    // Any press closes the panic picture; volumes are refreshed before the picture is deleted.
    case kOverlayPanicPicture:
      gOverlayScreen = kOverlayNone;
      gStageCalls.RefreshVolumes();
      gUiCalls.DeletePanicPicture();
      return true;
    default:
      return false;
  }
}

// kNoEffect lets the press reach the scene; kNotUsed makes HandleMousePress return false so the
// poll goes on to releases, wheel and keys; kUsed makes it return true.
enum class EffectPress { kNoEffect, kNotUsed, kUsed };

// A press while an effect runs: a frame animation that may be skipped stops, and the poll goes on
// with later events; a transition is cut short and takes the press.
EffectPress PressDuringEffect() {
  // A frame animation stops only when gAnimRate is non-zero and SysAnimNoSkip is not 1. A
  // non-skippable one still keeps the press from the scene.
  if (gEffectRunning == 1) {
    if (gAnimRate != 0 && gSystemVariables[SysAnimNoSkip] != 1) {
      gStageCalls.DeleteAnimFrameGraph();
      gStageCalls.FadeOutSoundEffect();
      gAnimRate = 0;
      gEffectRunning = 0;
      gStageCalls.SettleEffectRunning();
      gUiCalls.UpdateMenuItemStates(0);
    }
    return EffectPress::kNotUsed;
  }
  if (gEffectRunning == 2) {
    // A transition sets SysTransitionCancelled before CancelTransition runs and resets the speed
    // to 0 afterwards.
    gSystemVariables[SysTransitionCancelled] = 1;
    gStageCalls.CancelTransition();
    gEffectRunning = 0;
    gSystemVariables[SysTransitionSpeed] = 0;
    gStageCalls.SettleEffectRunning();
    return EffectPress::kUsed;
  }
  return EffectPress::kNoEffect;
}

// The page shown in full, or the page ended so that the script goes on.
void AdvancePage() {
  // While gTextState is non-zero the press only reveals every glyph and leaves gWaitState as it
  // is, so a later press can end the page.
  if (gTextState != 0) {
    gUiCalls.RevealAllGlyphs();
  } else {
    gUiCalls.ClearMessage();
    gWaitState = kWaitNone;
  }
}

// A left press ends what the script waits for.
bool ApplyWaitRules(int buttons) {
  // A right-only press returns false here, and the poll goes on.
  if ((buttons & kLeft) == 0) return false;
  switch (gWaitState) {
    // With no wait, the press completes the reveal of the current message.
    case kWaitNone:
      gUiCalls.CompleteMessageReveal();
      return true;
    case kWaitPage:
      AdvancePage();
      return true;
    // Click, voice and sound-effect waits all end at once on a left press.
    case kWaitClick:
    case kWaitVoice:
    case kWaitSoundEffect:
    case kWaitVoiceAndSoundEffect:
      gWaitState = kWaitNone;
      return true;
    // A zoom wait takes the press without ending.
    case kWaitZoom:
      return true;
    default:
      return false;
  }
}

bool PressScriptScene(int buttons) {
  // A press on a letterbox bar or outside the window is not used by the script scene.
  if (!PointerInGameScreen()) return false;
  // During skip or auto the press only ends that mode and refreshes quick-button hover; it does
  // not advance the text.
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
  // Quick buttons come before the wait rules, so a press on one never advances the page.
  if (gUiCalls.ClickQuickButton(buttons)) return true;
  return ApplyWaitRules(buttons);
}

bool PressClickMap(int buttons) {
  // Quick buttons are live only when the click map has no base image. Otherwise, or when none is
  // hit, ConfirmChoice gets the press, and the press always counts as used.
  if (!gUiCalls.ClickMapHasBaseImage() && gUiCalls.ClickQuickButton(buttons)) return true;
  gUiCalls.ConfirmChoice(buttons);
  return true;
}

bool PressScene(int buttons) {
  switch (gSceneMode) {
    case kSceneScript:
      return PressScriptScene(buttons);
    case kSceneChoice:
      return gUiCalls.ClickQuickButton(buttons) || PressClickMap(buttons);
    case kSceneClickMap:
      return PressClickMap(buttons);
    case kSceneBattle:
      gExtrasCalls.ClickBattle(buttons);
      return true;
    case kSceneView:
      gExtrasCalls.HandleViewClick(buttons);
      return true;
    case kSceneStaffRoll:
      gExtrasCalls.HandleStaffRollClick(buttons);
      return true;
    case kSceneSelTree:
      gExtrasCalls.HandleSelTreeClick(buttons);
      return true;
    case kSceneTitle:
      gExtrasCalls.ClickTitleScene(buttons);
      return true;
    // Other scene modes use the wait rules alone, without the game-screen check or the skip and
    // auto handling.
    default:
      return ApplyWaitRules(buttons);
  }
}

void MoveClickMap() {
  gUiCalls.HoverSystemPopup();
  gUiCalls.HitTestChoices();
  // Hover follows PressClickMap: quick buttons are hit-tested only when there is no base image.
  if (!gUiCalls.ClickMapHasBaseImage()) gUiCalls.HitTestQuickButtons();
}

void MoveScene() {
  switch (gSceneMode) {
    case kSceneScript:
      gUiCalls.HoverSystemPopup();
      gUiCalls.HitTestQuickButtons();
      break;
    case kSceneChoice:
      gUiCalls.HoverSystemPopup();
      gUiCalls.HitTestQuickButtons();
      MoveClickMap();
      break;
    case kSceneClickMap:
      MoveClickMap();
      break;
    case kSceneBattle:
      gUiCalls.HoverSystemPopup();
      gExtrasCalls.HoverBattleButtons();
      break;
    case kSceneView:
      gUiCalls.HoverSystemPopup();
      gExtrasCalls.HandleViewHover();
      break;
    case kSceneSelTree:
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
  // Wheel down stops the voice unless SettingClickKeepsVoice is set, then ends a page or click
  // wait. Any other wait state still counts as used.
  if (gWheelDelta < 0) {
    if (gSettings[SettingClickKeepsVoice] == 0) gStageCalls.StopVoice();
    if (gWaitState == kWaitPage) {
      AdvancePage();
    } else if (gWaitState == kWaitClick) {
      gWaitState = kWaitNone;
    }
    return true;
  }
  // Wheel up acts only on a fully shown page. SettingWheelBacklog non-zero opens the list, zero
  // opens page-back. While glyphs still reveal, it returns false.
  if (gWheelDelta > 0 && gTextState == 0) {
    gUiCalls.CompleteMessageReveal();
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

// Bounds are half-open: with width 800, x 799 is inside and x 800 is outside.
bool PointerInGameScreen() {
  return gMouseX >= 0 && gMouseY >= 0 && gMouseX < gScreenWidth && gMouseY < gScreenHeight;
}

bool HandleMousePress(int buttons) {
  // The system popup gets the first chance in scene modes from kSceneScript to kSceneView, unless
  // a choice cancel target is set.
  if (gSceneMode >= kSceneScript && gSceneMode <= kSceneView && gChoiceCancelTarget == 0 &&
      gUiCalls.ClickSystemPopup(buttons)) {
    return true;
  }
  // A press above the game screen goes no further; one left of it still does.
  if (gMouseY < 0) return false;
  if (gConfirmKind != 0) {
    gUiCalls.ClickConfirmDialog(buttons);
    return true;
  }
  // A press cuts the wait timer short unless SysForceEffects is set.
  if (gWaitTimer != 0 && gSystemVariables[SysForceEffects] == 0) gWaitTimer = 0;
  if (gSettings[SettingClickKeepsVoice] == 0 && (buttons & kLeft) != 0) gStageCalls.StopVoice();
  // Click tag state 1 becomes 2 on any press, even one an overlay then takes.
  if (gClickTagState == 1) gClickTagState = 2;
  if (PressOverlay(buttons)) return true;
  // While SysAutoSpeed is non-zero, a press that no overlay took is left unused.
  if (gSystemVariables[SysAutoSpeed] != 0) return false;
  EffectPress effect = PressDuringEffect();
  if (effect != EffectPress::kNoEffect) return effect == EffectPress::kUsed;
  return PressScene(buttons);
}

bool HandleMouseRelease(int buttons) {
  // The save/load, page-back and hidden-window overlays have no release handler, so their releases
  // fall through to the scene.
  switch (gOverlayScreen) {
    case kOverlayBacklogList:
      gUiCalls.ReleaseBacklogList();
      return true;
    case kOverlaySettings:
      gUiCalls.ReleaseConfigScreen(buttons);
      return true;
    case kOverlayTitle:
      gExtrasCalls.ReleaseTitleOverlay();
      return true;
    default:
      break;
  }
  switch (gSceneMode) {
    // Script, battle and view releases act but return false, so the poll goes on to the wheel and
    // keys; only the sel-tree release is used.
    case kSceneScript:
      gUiCalls.IgnoreFrameHook();
      return false;
    case kSceneBattle:
      gExtrasCalls.ReleaseBattleCharge();
      return false;
    case kSceneView:
      gExtrasCalls.EndViewScroll();
      return false;
    case kSceneSelTree:
      gExtrasCalls.HandleSelTreeRelease();
      return true;
    default:
      return false;
  }
}

void HandleMouseMove() {
  // An open dialog gets the hover alone; page-back and the hidden window fall through to
  // MoveScene.
  if (gConfirmKind != 0) {
    gUiCalls.HoverConfirmDialog();
    return;
  }
  switch (gOverlayScreen) {
    case kOverlayBacklogList:
      gUiCalls.HoverBacklogList();
      return;
    case kOverlaySettings:
      gUiCalls.HoverConfigScreen();
      return;
    case kOverlaySaveLoad:
      gUiCalls.HoverSaveLoadScreen();
      return;
    case kOverlayTitle:
      gExtrasCalls.HoverTitleOverlay();
      return;
    default:
      MoveScene();
      return;
  }
}

bool HandleWheel() {
  // During a frame animation no screen gets the wheel.
  if (gAnimRate != 0) return false;
  // An open dialog takes the wheel without acting.
  if (gConfirmKind != 0) return true;
  if (gSceneMode == kSceneView) {
    gExtrasCalls.HandleViewWheel();
    return true;
  }
  if (!InPlay()) return false;
  switch (gOverlayScreen) {
    // These overlays leave the wheel unused, and the scene never sees it.
    case kOverlayWindowHidden:
    case kOverlaySettings:
    case kOverlaySaveLoad:
      return false;
    case kOverlayBacklogList:
      gUiCalls.WheelBacklogList();
      return true;
    case kOverlayBacklogPageBack:
      gUiCalls.WheelBacklogPageBack();
      return true;
    case kOverlayTitle:
      gExtrasCalls.WheelTitleOverlay();
      return true;
    default:
      break;
  }
  switch (gSceneMode) {
    case kSceneScript:
    case kSceneChoice:
    case kSceneClickMap:
      return WheelMessage();
    case kSceneBattle:
      gExtrasCalls.WheelBattle();
      return true;
    // Other scenes, title and staff roll among them, ignore the wheel.
    default:
      return false;
  }
}
