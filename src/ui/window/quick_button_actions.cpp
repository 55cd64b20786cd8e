/*
 * Carries out the quick-button actions. RunQuickButtonAction refuses while anything in
 * ActionsBlocked holds the player's attention, plays the action sound, and dispatches the number
 * through RunAction. It then clears the hover and tests it again, so the lit states match the
 * pointer after the action changed modes or opened screens. Skip and auto share state: toggling
 * skip clears auto, and toggling auto clears skip. Several actions first complete the message
 * reveal, so the page is whole before a screen, save or load takes over.
 */
#include "ui/window/quick_button_actions.h"

#include <algorithm>
#include <cstdint>

#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/config/text_speed.h"
#include "core/extras_calls.h"
#include "core/ui_calls.h"
#include "platform/graph.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "sound/sound_update.h"
#include "ui/backlog/backlog_list.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_reveal.h"
#include "ui/save/save_rings.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/window/quick_buttons.h"
#include "ui/window/window_fade.h"

namespace {

constexpr int kActionSound = 9;
constexpr int kHideFadeMs = 1000;

int32_t& S(int cell) {
  return gSystemVariables[cell];
}

// Any open overlay, a scene mode outside the script..battle range, a nonzero gManpuHold or
// gAnimRate, a movie graph, or a pending confirm kind blocks every action.
bool ActionsBlocked() {
  return gOverlayScreen != kOverlayNone || gSceneMode < kSceneScript || gSceneMode > kSceneBattle ||
         gManpuHold != 0 || gAnimRate != 0 || gMovieGraph != -1 || gConfirmKind != 0;
}

// Keeps gSkipMode and the SysSkipCopy cell equal; every skip change in this file goes through
// here.
void SetSkip(int32_t on) {
  gSkipMode = on;
  S(SysSkipCopy) = on;
}

// By the skip setting: 0 skips only read text, 1 toggles read-skip, which stops at unread text,
// 2 skips everything.
void ToggleSkip() {
  gAutoMode = 0;
  const bool line_read = S(SysLastLineRead) != 0;
  // toggled is the opposite of the current skip mode: 1 when skip is off, 0 when it is on.
  const int32_t toggled = gSkipMode == 0 ? 1 : 0;
  switch (gSettings[SettingSkipMode]) {
    case 0:
      // With setting 0, skip can start only on an already read line; on an unread line a press
      // forces it off.
      SetSkip(line_read ? toggled : 0);
      gReadSkip = 0;
      break;
    case 1:
      if (line_read) {
        SetSkip(toggled);
        gReadSkip = toggled;
      } else {
        // On an unread line the press flips read-skip alone, and skip itself is set off.
        gReadSkip = gReadSkip == 0 ? 1 : 0;
        SetSkip(0);
      }
      break;
    default:
      SetSkip(toggled);
      gReadSkip = 0;
      break;
  }
  // Any skip left on stops the playing voice.
  if (gSkipMode != 0) StopVoice();
}

// 255 less the chosen speed: from the defined auto-speed options when there are any.
int32_t AutoSlowness() {
  const int64_t setting = gSettings[SettingAutoSpeed];
  const TextSpeedOptions& options = gAutoSpeedOptions;
  int64_t speed = setting;
  if (options.count > 0) {
    // Example: with options {10, 50, 200} and count 3, setting 7 clamps to index 2, so speed is
    // 200 and slowness is 55. Without options the setting itself is the speed, so setting 300
    // gives slowness 0.
    const int64_t last = std::min<int64_t>(options.count, options.values.size()) - 1;
    speed = options.values[static_cast<size_t>(std::clamp<int64_t>(setting, 0, last))];
  }
  return static_cast<int32_t>(std::clamp<int64_t>(255 - speed, 0, 255));
}

void ToggleAuto() {
  SetSkip(0);
  if (gAutoMode != 0) {
    gAutoWait = 0;
    gAutoMode = 0;
    if (gTextState != 0) gTextState = 2;
    return;
  }
  // Auto mode holds slowness / 16 + 1, which is 1..16; slowness 55 gives 4. When a wait is already
  // running, its auto wait is computed at once, so auto acts on the current wait.
  gAutoMode = AutoSlowness() / 16 + 1;
  if (gWaitState != kWaitNone) ComputeAutoWait(10);
}

// The panic picture hides the game and silences it; without the picture the overlay closes and
// the next sound update brings the volumes back.
void OpenPanicPicture() {
  CompleteMessageReveal();
  gOverlayScreen = kOverlayPanicPicture;
  // Volumes are refreshed after the overlay is set, so the refresh sees the panic overlay.
  RefreshVolumes();
  DeleteGraph(gPanicGraph);
  gPanicGraph = LoadGraph("PANIC.BMP");
  if (gPanicGraph == -1) gOverlayScreen = kOverlayNone;
}

void ConfirmEnd() {
  if (S(SysPlayState) == kReplay) {
    OpenConfirmDialog(gConfirmTexts[kConfirmKaiso], kDialogEndReplay);
  } else {
    OpenConfirmDialog(gConfirmTexts[kConfirmExit], kDialogEndGame);
  }
}

void RunAction(int n) {
  // Save control gates the file actions: quick save and the save screen need 0, quick load and the
  // load screen need at most 1, and settings need at most 2.
  const int32_t save_control = S(SysSaveControl);
  switch (n) {
    case kQuickSkip:
      ToggleSkip();
      break;
    case kQuickHideWindow:
      // Hiding needs a visible window; the overlay marks the window hidden while it fades out over
      // one second.
      if (S(SysWindowVisible) == 0) break;
      StartWindowFadeOut(kHideFadeMs);
      gOverlayScreen = kOverlayWindowHidden;
      break;
    case kQuickBacklog:
      CompleteMessageReveal();
      OpenBacklogList();
      break;
    case kQuickAuto:
      ToggleAuto();
      break;
    case kQuickSave:
      // Quick save also needs play state 1, and its toast opens only when QuickSave reports
      // success.
      if (save_control != 0 || S(SysPlayState) != 1) break;
      CompleteMessageReveal();
      if (QuickSave()) {
        OpenConfirmDialog(gConfirmTexts[kConfirmQuickSave], kDialogToast);
      }
      break;
    case kQuickLoad:
      if (save_control > 1) break;
      CompleteMessageReveal();
      QuickLoad();
      break;
    case kQuickSaveScreen:
      if (save_control == 0) OpenSaveLoadScreen(kSaveScreen, 0);
      break;
    case kQuickLoadScreen:
      // The reveal is completed even when save control then refuses the load screen.
      CompleteMessageReveal();
      if (save_control <= 1) OpenSaveLoadScreen(kLoadScreen, 0);
      break;
    case kQuickSettings:
      if (save_control <= 2) gUiCalls.OpenConfigScreen(1);
      break;
    case kQuickReplayVoice:
      PlayVoice(gLastVoice);
      break;
    case kQuickEnd:
    // Numbers 13 to 15 have no names of their own and act as the end button.
    case 13:
    case 14:
    case 15:
      ConfirmEnd();
      break;
    case kQuickTitleAction:
      CompleteMessageReveal();
      gExtrasCalls.RunTitleSystemAction();
      break;
    case kQuickPanic:
      OpenPanicPicture();
      break;
    default:
      break;
  }
}

}  // namespace

void RunQuickButtonAction(int n) {
  if (ActionsBlocked()) return;
  PlaySystemSound(kActionSound);
  RunAction(n);
  QuickButtons& buttons = gQuickButtons;
  // Only a hovered state is reset, so a button left on by the click keeps that state here.
  // Clearing the hover makes HitTestQuickButtons treat a button still under the pointer as newly
  // hovered and play the hover sound again.
  if (buttons.hovered != 0) {
    QuickButton& hovered = QuickButtonAt(buttons.hovered);
    if (hovered.state == kQuickButtonHovered) hovered.state = kQuickButtonNormal;
    buttons.hovered = 0;
  }
  HitTestQuickButtons();
}
