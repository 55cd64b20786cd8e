/*
 * Runs the right-click popup and the full-screen menu bar from one shared state, gSystemPopup,
 * with gPopupKind saying which one is live. OpenSystemPopup frees any earlier picture and sets the
 * menu to modal. It then works out each item's enabled flag from the save control and the skip
 * state, makes a soft image of the popup's or the bar's size, and paints it. HoverSystemPopup
 * repaints only when the lit item changes. ClickSystemPopup first stops skip or auto on a right
 * press; otherwise it runs the right-click setting or hands the press to the open popup or bar,
 * which closes before its item runs.
 */
#include "ui/screens/system_popup.h"

#include <algorithm>
#include <string>

#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/gbk_texts.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/input/window_menu_input.h"
#include "core/loop/screen_mode.h"
#include "core/pictures/debug_font.h"
#include "platform/draw.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/soft_image_fill.h"
#include "ui/font/gbk_text_drawing.h"
#include "ui/save/save_rings.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/system_menu_texts.h"
#include "ui/screens/window_menu_states.h"
#include "ui/settings/config_screen.h"
#include "ui/window/quick_button_actions.h"
#include "ui/window/system_picture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPopupLit = 0xFF3030FF;
constexpr uint32_t kBarLit = 0xFF3030C0;
constexpr int kPopupTextWidth = 118;
constexpr int kBarTextWidth = 90;
constexpr int kBarFirstItemX = 16;
// The last pixel column of bar item 6 is 6 × 120 − 1 = 719; a mouse past it is outside the bar.
constexpr int kBarLastX = kPopupItemCount * kMenuBarItemWidth - 1;
constexpr int kFirstBarText = 6;  // gMenuTexts index of bar item 1

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kReplayPlayState = 2;

// Items of the popup and of the bar (1-based).
enum PopupItem : int {
  kItemHideWindow = 1,
  kItemSkip,
  kItemAuto,
  kItemLog,
  kItemQuickSave,
  kItemQuickLoad,
};
enum BarItem : int {
  kBarEnd = 1,
  kBarTitle,
  kBarSave,
  kBarLoad,
  kBarSettings,
  kBarWindow,
};

// The rows plus two pixels for the frame lines: 6 rows give 122 and 4 rows give 82. The lit row of
// item 1 starts at y 1, below the top line.
int32_t PopupHeight(const SystemPopupState& popup) {
  return kPopupRowHeight * popup.rows + 2;
}

// Off while choices are dropped, whatever the item's own state.
bool ItemEnabled(const SystemPopupState& popup, int item) {
  // Item 0, meaning nothing is hovered, is out of range and so always off, and RepaintSystemPopup
  // relies on this. The range check also keeps the index inside the six flags.
  return item >= 1 && item <= kPopupItemCount && popup.enabled[static_cast<size_t>(item - 1)] &&
         !MenuChoicesDropped();
}

void Disable(SystemPopupState& popup, int item) {
  popup.enabled[static_cast<size_t>(item - 1)] = false;
}

// Saving control S0 turns off the quick save and load items, or the bar's save, load and settings.
void ApplySaveControl(SystemPopupState& popup, int kind) {
  // Save control 1 turns off saving only, 2 turns off saving and loading, and 3 also turns off the
  // bar's settings; 0 or any other value leaves every item on. For example, control 2 on the bar
  // disables items 3 and 4 but keeps item 5.
  const int32_t control = gSystemVariables[SysSaveControl];
  const bool saving_off = control >= 1 && control <= 3;
  const bool loading_off = control == 2 || control == 3;
  if (kind == kPopupMenuBar) {
    if (saving_off) Disable(popup, kBarSave);
    if (loading_off) Disable(popup, kBarLoad);
    if (control == 3) Disable(popup, kBarSettings);
  } else {
    if (saving_off) Disable(popup, kItemQuickSave);
    if (loading_off) Disable(popup, kItemQuickLoad);
  }
}

// The bar's Chinese labels go through the GBK route; the debug font knows Shift-JIS only.
void WriteLabel(const std::string& text, int x, int y, int image, uint32_t colour, int width) {
  if (IsBuiltInGbkText(text)) {
    DrawGbkMenuText(text, x, y, image, colour, width);
  } else {
    DrawDebugText(text, x, y, image, colour, width);
  }
}

uint32_t LabelColour(const SystemPopupState& popup, int item) {
  if (item == popup.hovered) return kWhite;
  return ItemEnabled(popup, item) ? kBlack : kGrey;
}

// The background, the lit row and the labels; the graph is made again.
void Paint(SystemPopupState& popup) {
  const int image = popup.picture.image;
  FillSoftImage(image, 192, 192, 192, 192);
  const int i = popup.hovered - 1;
  if (gPopupKind == kPopupRightClick) {
    DrawSoftImageFrame(image, 0, 0, kPopupWidth, PopupHeight(popup), kBlack);
    if (popup.hovered != 0) {
      // The lit row stays one pixel inside the frame: hovered item 3 fills y 41 to 61.
      FillSoftImageRect(image, 1, kPopupRowHeight * i + 1, kPopupWidth - 1,
                        kPopupRowHeight * i + 21, kPopupLit);
    }
    // Rows map to texts 0..rows-1. With 4 rows the quick save and quick load labels are never
    // drawn, and the hit test, which also stops at the last row, never reaches them.
    for (int row = 0; row < popup.rows; ++row) {
      WriteLabel(gMenuTexts[static_cast<size_t>(row)], 8, kPopupRowHeight * row + 4, image,
                 LabelColour(popup, row + 1), kPopupTextWidth);
    }
  } else {
    if (popup.hovered != 0) {
      FillSoftImageRect(image, kMenuBarItemWidth * i, 0, kMenuBarItemWidth * (i + 1),
                        kMenuBarHeight, kBarLit);
    }
    for (int item = 0; item < kPopupItemCount; ++item) {
      // Bar item n's label sits 16 pixels into its column and takes text 6 + n: item 0 is at x 16
      // with text 6, and item 5 is at x 616 with text 11.
      WriteLabel(gMenuTexts[static_cast<size_t>(kFirstBarText + item)],
                 kMenuBarItemWidth * item + kBarFirstItemX, 4, image, LabelColour(popup, item + 1),
                 kBarTextWidth);
    }
  }
  RemakeGraph(popup.picture);
}

// The popup at the mouse, kept inside the screen.
void PlacePopup(SystemPopupState& popup) {
  // Clamped so the whole popup stays on screen: on an 800-wide screen a mouse at x 780 places it
  // at 720. When the screen is smaller than the popup, max puts it at 0.
  popup.x = std::max(0, std::min(gMouseX, gScreenWidth - kPopupWidth));
  popup.y = std::max(0, std::min(gMouseY, gScreenHeight - PopupHeight(popup)));
}

int PopupItemUnderMouse(const SystemPopupState& popup) {
  if (gMouseX < popup.x || gMouseX >= popup.x + kPopupWidth || gMouseY < popup.y ||
      gMouseY >= popup.y + kPopupRowHeight * popup.rows) {
    return 0;
  }
  // The row comes from the mouse's offset inside the popup: 45 pixels down gives item 3. A
  // disabled item reads as 0, so it is neither lit nor run.
  const int item = 1 + (gMouseY - popup.y) / kPopupRowHeight;
  return ItemEnabled(popup, item) ? item : 0;
}

// -1 where the bar's hover stays as it was.
int BarItemUnderMouse(const SystemPopupState& popup) {
  // The bar is drawn at the screen origin, so the raw mouse is shifted into bar coordinates. Left
  // of 16 or past 719 gives -1, which keeps the old hover; otherwise x 250 gives item 3, or 0 when
  // that item is off.
  const int x = gRawMouseX - gScreenOriginX;
  if (x < kBarFirstItemX || x > kBarLastX) return -1;
  const int item = 1 + x / kMenuBarItemWidth;
  return ItemEnabled(popup, item) ? item : 0;
}

bool HoldsThePlayer() {
  return MenuChoicesDropped() || gConfirmKind != kDialogNone;
}

void OpenConfirm(int text, int kind) {
  OpenConfirmDialog(gConfirmTexts[static_cast<size_t>(text)], kind);
}

// What the right-click setting G66 asks for when no popup is open; false for an unknown setting.
bool RunRightClickSetting() {
  switch (gSettings[SettingRightClick]) {
    case 0:
      OpenSystemPopup(kPopupRightClick);
      return true;
    case 1:
      RunQuickButtonAction(kQuickHideWindow);
      return true;
    case 2:
      RunQuickButtonAction(kQuickSkip);
      return true;
    case 3:
      // Setting 3 acts by gRightClickVariant; a variant outside 0..2 runs nothing, yet the press
      // still counts as used.
      if (gRightClickVariant == 0) RunQuickButtonAction(kQuickSettings);
      if (gRightClickVariant == 1) RunQuickButtonAction(kQuickPanic);
      if (gRightClickVariant == 2) RunQuickButtonAction(kQuickAuto);
      return true;
    case 4:
      RunQuickButtonAction(kQuickPanic);
      return true;
    default:
      return false;
  }
}

void RunPopupItem(int item) {
  switch (item) {
    case kItemHideWindow:
      return RunQuickButtonAction(kQuickHideWindow);
    case kItemSkip:
      return RunQuickButtonAction(kQuickSkip);
    case kItemAuto:
      return RunQuickButtonAction(kQuickAuto);
    case kItemLog:
      return RunQuickButtonAction(kQuickBacklog);
    case kItemQuickSave:
      if (QuickSave()) OpenConfirm(kConfirmQuickSave, kDialogToast);
      return;
    case kItemQuickLoad:
      return QuickLoad();
    default:
      return;
  }
}

void RunBarItem(int item) {
  switch (item) {
    case kBarEnd:
      return OpenConfirm(kConfirmExit, kDialogEndGame);
    case kBarTitle:
      if (gSystemVariables[SysPlayState] == kReplayPlayState) {
        return OpenConfirm(kConfirmKaiso, kDialogEndReplay);
      }
      return OpenConfirm(kConfirmTitle, kDialogBackToTitle);
    case kBarSave:
      return OpenSaveLoadScreen(kSaveScreen, 0);
    case kBarLoad:
      return OpenSaveLoadScreen(kLoadScreen, 0);
    case kBarSettings:
      return OpenConfigScreen(0);
    case kBarWindow:
      SetScreenMode(kWindowMode);
      return;
    default:
      return;
  }
}

bool ClickOpenPopup(int buttons) {
  SystemPopupState& popup = gSystemPopup;
  // The item is read only for a left press. Any press closes the popup. A right press is then used
  // without running anything, and a left press off an enabled item returns false so the scene can
  // take it.
  const int item = (buttons & kLeftButton) != 0 ? PopupItemUnderMouse(popup) : 0;
  CloseSystemPopup();
  if ((buttons & kRightButton) != 0) return true;
  if (item == 0) return false;
  RunPopupItem(item);
  return true;
}

bool ClickOpenBar(int buttons) {
  if ((buttons & kLeftButton) == 0) return false;
  const int item = BarItemUnderMouse(gSystemPopup);
  if (item <= 0) return false;
  // The bar closes before the item runs because CloseSystemPopup sets the menu back to normal
  // play. Closing afterwards would undo the modal state that a settings screen sets when it opens.
  CloseSystemPopup();
  RunBarItem(item);
  return true;
}

}  // namespace

void OpenSystemPopup(int kind) {
  SystemPopupState& popup = gSystemPopup;
  FreeImagePair(popup.picture);
  gPopupKind = kind;
  // The modal context turns the window menu's save, load and other items off while the popup or
  // bar is open; CloseSystemPopup restores normal play.
  UpdateMenuItemStates(kMenuModal);
  popup.enabled.fill(true);
  ApplySaveControl(popup, kind);
  if (kind == kPopupRightClick && gSystemVariables[SysLastLineRead] == 0 &&
      gSettings[SettingSkipMode] < 2) {
    Disable(popup, kItemSkip);
  }
  SetMenuTitleText();
  popup.hovered = 0;
  if (kind == kPopupRightClick) {
    popup.rows = gConfig[CfgQuickSavePage] != 0 ? 6 : 4;
    popup.picture.image = MakeARGB8ColorSoftImage(kPopupWidth, PopupHeight(popup));
    PlacePopup(popup);
  } else {
    popup.picture.image = MakeARGB8ColorSoftImage(gScreenWidth, kMenuBarHeight);
  }
  Paint(popup);
}

void CloseSystemPopup() {
  FreeImagePair(gSystemPopup.picture);
  UpdateMenuItemStates(kMenuNormalPlay);
  gPopupKind = kPopupNone;
}

void DrawSystemPopup() {
  const SystemPopupState& popup = gSystemPopup;
  if (popup.picture.graph == -1) return;
  if (gPopupKind == kPopupRightClick) {
    DrawGraph(gScreenOriginX + popup.x, gScreenOriginY + popup.y, popup.picture.graph, 0);
  } else if (gPopupKind == kPopupMenuBar) {
    DrawGraph(gScreenOriginX, 0, popup.picture.graph, 0);
  }
}

void HoverSystemPopup() {
  SystemPopupState& popup = gSystemPopup;
  int item = 0;
  switch (gPopupKind) {
    case kPopupNone:
      if (gRawMouseY < kMenuBarHeight && gScreenMode != kWindowMode) {
        OpenSystemPopup(kPopupMenuBar);
      }
      return;
    case kPopupRightClick:
      item = PopupItemUnderMouse(popup);
      break;
    case kPopupMenuBar:
      if (gRawMouseY >= kMenuBarHeight) return CloseSystemPopup();
      item = BarItemUnderMouse(popup);
      if (item < 0) return;
      break;
    default:
      return;
  }
  if (item == popup.hovered) return;
  popup.hovered = item;
  Paint(popup);
}

bool ClickSystemPopup(int buttons) {
  if (HoldsThePlayer()) return false;
  // A right press while skip or auto runs only stops one of them, skip first: with both on, the
  // first press ends skip and a second press ends auto.
  if ((buttons & kRightButton) != 0 && (gSkipMode != 0 || gAutoMode != 0)) {
    if (gSkipMode != 0) {
      gSkipMode = 0;
    } else {
      gAutoMode = 0;
    }
    return true;
  }
  switch (gPopupKind) {
    case kPopupNone:
      // With nothing open, only a right press counts, and not in battle, at play state 0, or over
      // an overlay screen.
      if (gSceneMode == kSceneBattle || gSystemVariables[SysPlayState] == 0 ||
          (buttons & kRightButton) == 0 || gOverlayScreen != kOverlayNone) {
        return false;
      }
      return RunRightClickSetting();
    case kPopupRightClick:
      return ClickOpenPopup(buttons);
    case kPopupMenuBar:
      return ClickOpenBar(buttons);
    default:
      return false;
  }
}

void RepaintSystemPopup() {
  if (gPopupKind == kPopupNone) return;
  SystemPopupState& popup = gSystemPopup;
  // An item that went off while lit loses its hover, so it is drawn grey rather than white.
  if (!ItemEnabled(popup, popup.hovered)) popup.hovered = 0;
  Paint(popup);
}
