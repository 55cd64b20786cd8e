/*
 * Turns key presses into pointer events and quick-button actions. Esc and Enter become right and
 * left presses, and the arrow keys become two wheel notches. Letter keys run quick actions, gated
 * by gKeyDisable and SysPlayState. Ctrl starts skipping and its release ends it. A true answer
 * ends the poll's key loop, so later keys wait for the next frame.
 */
#include "core/input/key_routing.h"

#include "common/confirm_kinds.h"
#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/input/input_routing.h"
#include "core/loop/screen_mode.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/key_codes.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// gKeyDisable entries.
enum : size_t {
  // Indices into gKeyDisable; a non-zero entry turns its keys off.
  kDisableWindowKey,
  kDisableSaveLoadKeys,
  kDisableAutoKey,
  kDisableReplayKey,
  kDisableArrowKeys,
  kDisablePageKeys,
};

// Quick-button actions the keys run.
enum : int {
  kActionHideWindow = 2,
  kActionBacklog = 3,
  kActionAuto = 4,
  kActionQuickSave = 5,
  kActionQuickLoad = 6,
  kActionReplayVoice = 10,
};

bool Enabled(size_t entry) {
  return gKeyDisable[entry] == 0;
}

int32_t PlayState() {
  return gSystemVariables[SysPlayState];
}

bool IsCtrl(int key) {
  return key == kKeyLeftControl || key == kKeyRightControl;
}

// A refused action leaves the key unused, so the key loop goes on to higher key codes.
bool QuickAction(bool allowed, int action) {
  if (!allowed) return false;
  gUiCalls.RunQuickButtonAction(action);
  return true;
}

// Sets gWheelDelta itself, so the wheel handlers see two notches. The key counts as used even when
// HandleWheel does nothing.
bool Wheel(bool allowed, int delta) {
  if (!allowed) return false;
  gWheelDelta = delta;
  HandleWheel();
  return true;
}

// The voice stops before skip starts, and SysSkipCopy mirrors gSkipMode.
void StartCtrlSkip() {
  gStageCalls.StopVoice();
  gSkipMode = 1;
  gSkipKeyHeld = 1;
  gSystemVariables[SysSkipCopy] = 1;
}

// Space brings back a hidden window or hides a visible one. With neither, nothing happens, yet the
// key still counts as used.
void SpaceKey() {
  if (gOverlayScreen == kOverlayWindowHidden) {
    gUiCalls.StartWindowFadeIn(500);
    gOverlayScreen = kOverlayNone;
  } else if (gSystemVariables[SysWindowVisible] != 0) {
    gUiCalls.RunQuickButtonAction(kActionHideWindow);
  }
}

void PageUpKey() {
  if (gOverlayScreen == kOverlayBacklogPageBack) {
    // Page Up scrolls page-back as two wheel notches up, and Page Down below as two down.
    gWheelDelta = 2;
    gUiCalls.WheelBacklogPageBack();
  } else if (gSceneMode >= kSceneScript && gSceneMode <= kSceneClickMap && gAnimRate == 0) {
    // As for the wheel: a frame animation draws over page-back, which would take clicks unseen.
    gUiCalls.EnterBacklogPageBack();
  }
}

void PageDownKey() {
  if (gOverlayScreen != kOverlayBacklogPageBack) return;
  gWheelDelta = -2;
  gUiCalls.WheelBacklogPageBack();
}

}  // namespace

bool HandleKeyPress(int key) {
  // While the name-entry dialog is open, every key press is taken and does nothing here.
  if (gConfirmKind == kDialogNameEntry) return true;
  switch (key) {
    case kKeyEscape:
      // Esc acts as a right press and counts as used whatever that press did.
      HandleMousePress(2);
      return true;
    case kKeyBackspace:
      return QuickAction(PlayState() != 0, kActionBacklog);
    case kKeyW:
      if (!Enabled(kDisableWindowKey)) return false;
      // W toggles between the maximised borderless window and a window; from full screen it goes
      // to maximised.
      SetScreenMode(gScreenMode == kMaximisedMode ? kWindowMode : kMaximisedMode);
      return true;
    case kKeyR:
      return QuickAction(Enabled(kDisableReplayKey) && PlayState() != 0, kActionReplayVoice);
    case kKeyReturn:
    case kKeyPadEnter:
      HandleMousePress(1);
      return true;
    case kKeyLeftControl:
    case kKeyRightControl:
      StartCtrlSkip();
      return true;
    case kKeyA:
      return QuickAction(Enabled(kDisableAutoKey) && PlayState() != 0, kActionAuto);
    case kKeyS:
      // Quick save needs SysPlayState exactly 1, while quick load works even outside play.
      return QuickAction(Enabled(kDisableSaveLoadKeys) && PlayState() == 1, kActionQuickSave);
    case kKeyL:
      return QuickAction(Enabled(kDisableSaveLoadKeys), kActionQuickLoad);
    case kKeySpace:
      if (PlayState() == 0) return false;
      SpaceKey();
      return true;
    case kKeyUp:
      return Wheel(Enabled(kDisableArrowKeys) && PlayState() != 0, 2);
    case kKeyDown:
      return Wheel(Enabled(kDisableArrowKeys) && PlayState() != 0, -2);
    case kKeyPageUp:
      if (!Enabled(kDisablePageKeys)) return false;
      PageUpKey();
      return true;
    case kKeyPageDown:
      if (!Enabled(kDisablePageKeys)) return false;
      PageDownKey();
      return true;
    default:
      return false;
  }
}

bool HandleKeyRelease(int key) {
  // The release of either Ctrl key ends skip, even while the other Ctrl is still held.
  if (!IsCtrl(key)) return false;
  gSkipMode = 0;
  gSkipKeyHeld = 0;
  gSystemVariables[SysSkipCopy] = 0;
  return true;
}
