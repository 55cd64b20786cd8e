/*
 * Loads the sixteen quick buttons and tracks the pointer over them. HitTestQuickButtons runs from
 * ClickQuickButton and after each action. It resets lit and hovered states, relights skip and auto
 * from their modes, marks the first enabled button under the pointer as hovered, and plays the
 * hover sound when the hover moved. ClickQuickButton then runs that button's action. A button
 * whose normal picture fails to load stays absent and is ignored by hit testing.
 */
#include "ui/window/quick_buttons.h"

#include <cstdio>

#include "common/message_state.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "ui/choice/click_map.h"
#include "ui/window/quick_button_actions.h"
#include "ui/window/quick_button_layout.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int kHoverSound = 4;
constexpr int kSkipButton = 1;
constexpr int kAutoButton = 4;

int32_t S(int cell) {
  return gSystemVariables[cell];
}

// Scenes 1..3, a click map only without its base picture, take the quick buttons.
bool InQuickButtonScene() {
  switch (gSceneMode) {
    case kSceneScript:
    case kSceneChoice:
      return true;
    case kSceneClickMap:
      return !ClickMapHasBaseImage();
    default:
      return false;
  }
}

bool SavingOff() {
  // Saving needs save control 0 and play state 1; loading is off only at save control 2 or outside
  // play state 1.
  return S(SysSaveControl) != 0 || S(SysPlayState) != 1;
}

bool LoadingOff() {
  return S(SysSaveControl) == 2 || S(SysPlayState) != 1;
}

bool Enabled(int n) {
  // A nonzero SysAutoSpeed cell disables every button.
  if (S(SysAutoSpeed) != 0) return false;
  switch (n) {
    case 1:
      // Skip is enabled under any nonzero skip setting, or under setting 0 on a read line, which
      // is when ToggleSkip can turn it on.
      return gSettings[SettingSkipMode] != 0 || S(SysLastLineRead) != 0;
    case 5:
    case 7:
      return !SavingOff();
    case 6:
    case 8:
      return !LoadingOff();
    default:
      return true;
  }
}

// The first present button under the pointer; 0 for none.
int ButtonUnderPointer() {
  QuickButtonOrigin origin = QuickButtonWindowOffset();
  // The pointer is made relative to the origin, so it compares directly with the configured
  // positions.
  int64_t x = int64_t{gMouseX} - origin.x;
  int64_t y = int64_t{gMouseY} - origin.y;
  for (int n = 1; n <= kQuickButtonCount; ++n) {
    const QuickButton& button = QuickButtonAt(n);
    if (button.state == kQuickButtonAbsent || IsHiddenInPlay(n)) continue;
    if (S(SysPlayState) == kReplay && IsReplayHiddenButton(n)) continue;
    int64_t left = QuickButtonX(n);
    int64_t top = QuickButtonY(n);
    // The ranges are half-open: a 40-wide button at x 100 takes pointer x 100..139. Where buttons
    // overlap, the lower number wins.
    if (left <= x && x < left + button.width && top <= y && y < top + button.height) return n;
  }
  return 0;
}

void Light(int n) {
  QuickButton& button = QuickButtonAt(n);
  if (button.state != kQuickButtonAbsent) button.state = kQuickButtonOn;
}

void LoadButton(int n) {
  QuickButton& button = QuickButtonAt(n);
  char name[24];
  // Button 3 gives the stem SYS_QB03, so its pictures are SYS_QB03A, SYS_QB03B and SYS_QB03C.
  std::snprintf(name, sizeof name, "SYS_QB%02d", n);
  const std::string stem = name;
  // The old pictures are freed before the reset, which would otherwise drop their handles; the
  // reset also makes the button absent with zero zoom and size.
  for (ImagePair& picture : button.pictures) FreeImagePair(picture);
  button = {};
  // Without the A picture the button stays absent and loads nothing more.
  if (!LoadImagePair(button.pictures[kQuickButtonNormal], stem + "A", true)) return;
  button.state = kQuickButtonNormal;
  // Style 1 needs no B picture, since its hover is shown by the shared overlay.
  if (gQuickButtonType != 1) {
    LoadExpectedImagePair(button.pictures[kQuickButtonHovered], stem + "B", true);
  }
  LoadImagePair(button.pictures[kQuickButtonOn], stem + "C", true);
  // The hit area and the zoom use the A picture's size.
  GetSoftImageSize(button.pictures[kQuickButtonNormal].image, &button.width, &button.height);
}

}  // namespace

QuickButton& QuickButtonAt(int n) {
  return gQuickButtons.buttons[static_cast<size_t>(n - 1)];
}

void LoadQuickButtons() {
  for (int n = 1; n <= kQuickButtonCount; ++n) LoadButton(n);
  QuickButtons& buttons = gQuickButtons;
  buttons.hovered = 0;
  FreeImagePair(buttons.hover_overlay);
  FreeImagePair(buttons.hover_overlay_2);
  if (gQuickButtonType == 1) {
    LoadExpectedImagePair(buttons.hover_overlay, "SYS_QB_ON", true);
    // Only button 2 shows the second overlay.
    const bool second = QuickButtonAt(2).state != kQuickButtonAbsent;
    (second ? LoadExpectedImagePair : LoadImagePair)(buttons.hover_overlay_2, "SYS_QB_ON2", true);
  }
}

void RebuildQuickButtonGraphs() {
  for (QuickButton& button : gQuickButtons.buttons) {
    for (ImagePair& picture : button.pictures) RemakeGraph(picture);
  }
  RemakeGraph(gQuickButtons.hover_overlay);
  RemakeGraph(gQuickButtons.hover_overlay_2);
}

void HitTestQuickButtons() {
  QuickButtons& buttons = gQuickButtons;
  // From the backlog page-back overlay upward, or with the window hidden, the states and the hover
  // are left as they are.
  if (gOverlayScreen >= kOverlayBacklogPageBack || S(SysWindowVisible) == 0) return;
  for (QuickButton& button : buttons.buttons) {
    // Hovered and on states fall back to normal; absent (-1) stays absent.
    if (button.state > kQuickButtonNormal) button.state = kQuickButtonNormal;
  }
  if (gSkipMode != 0 || gReadSkip != 0) Light(kSkipButton);
  if (gAutoMode != 0) Light(kAutoButton);
  const int previous = buttons.hovered;
  buttons.hovered = 0;
  // Outside the button scenes or during an effect, the hover stays cleared but the mode lights
  // remain.
  if (!InQuickButtonScene() || gEffectRunning != 0) return;
  int hovered = ButtonUnderPointer();
  if (hovered == 0 || !Enabled(hovered)) return;
  buttons.hovered = hovered;
  QuickButtonAt(hovered).state = kQuickButtonHovered;
  // The sound plays only when a button becomes hovered, not on every call over the same one.
  if (hovered != previous) PlaySystemSound(kHoverSound);
}

bool ClickQuickButton(int) {
  if (!InQuickButtonScene() || gEffectRunning == 1 || S(SysWindowVisible) == 0) return false;
  HitTestQuickButtons();
  const int hovered = gQuickButtons.hovered;
  if (hovered == 0) return false;
  QuickButton& button = QuickButtonAt(hovered);
  // The pressed picture is shown when present; the hit test at the end of the action resets it
  // unless that test returns early.
  if (button.pictures[kQuickButtonOn].image != -1) button.state = kQuickButtonOn;
  RunQuickButtonAction(hovered);
  return true;
}
