/*
 * Reads the window menu's choices once per poll and follows the player's resizing of the window.
 * PollWindowMenu asks for one item at a time in a fixed order and returns at the first item it
 * uses. gWindowScale and gNormalSizeItemShown are shared by the resize path and the normal-size
 * item: a kept factor other than 1.0 adds the item once, and choosing the item removes it and sets
 * the factor back to 1.0.
 */
#include "core/input/window_menu_input.h"

#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/window_menu_names.h"
#include "core/config/game_config.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/loop/screen_mode.h"
#include "core/ui_calls.h"
#include "platform/window.h"
#include "platform/window_menu.h"

namespace {

// An item counts as chosen only when the menu reports exactly 1 for it.
bool Chosen(const std::string& item) {
  return CheckMenuItemSelect_Name(item) == 1;
}

// Only these six items are read here; the end-game, end-replay and back-to-title items are left
// unread while choices are dropped.
void DropChoices() {
  const WindowMenuNames& items = WindowMenuItemNames();
  for (const std::string* item : {&items.save, &items.load, &items.settings, &items.end,
                                  &items.normal_size, &items.maximise}) {
    Chosen(*item);
  }
}

void OpenConfirm(int text, int kind) {
  gUiCalls.OpenConfirmDialog(gConfirmTexts[static_cast<size_t>(text)], kind);
}

// Removes the item and clears its flag so that KeepWindowScale can add it again, then scales the
// window back to 1.0.
void BackToNormalSize() {
  DeleteMenuItem_Name(WindowMenuItemNames().normal_size);
  gNormalSizeItemShown = 0;
  gWindowScale = 1.0;
  SetWindowSizeExtendRate(1.0, -1.0);
}

void KeepWindowScale(double scale) {
  // The flag keeps a second resize away from 1.0 from adding the item twice.
  if (scale != 1.0 && gNormalSizeItemShown == 0) {
    AddMenuItem_Name("", WindowMenuItemNames().normal_size);
    gNormalSizeItemShown = 1;
  }
  gWindowScale = scale;
}

}  // namespace

bool MenuChoicesDropped() {
  return gManpuHold != 0 || gMovieGraph != -1 || gAnimRate != 0;
}

bool PollWindowMenu() {
  if (MenuChoicesDropped()) {
    DropChoices();
    return false;
  }
  const WindowMenuNames& items = WindowMenuItemNames();
  if (Chosen(items.save)) {
    gUiCalls.OpenSaveLoadScreen(1, 1);
    return true;
  }
  if (Chosen(items.load)) {
    gUiCalls.OpenSaveLoadScreen(0, 1);
    gMouseButtons = 0;
    return true;
  }
  if (Chosen(items.settings)) {
    gUiCalls.OpenConfigScreen(1);
    return true;
  }
  // With ||, end_game is read only when end was not chosen; both open the same exit confirmation.
  if (Chosen(items.end) || Chosen(items.end_game)) {
    OpenConfirm(kConfirmExit, kDialogEndGame);
    return true;
  }
  if (Chosen(items.end_recollection)) {
    OpenConfirm(kConfirmKaiso, kDialogEndReplay);
    return true;
  }
  if (Chosen(items.to_title)) {
    OpenConfirm(kConfirmTitle, kDialogBackToTitle);
    return true;
  }
  // Going back to normal size does not end the poll: the maximise item is still read, and false
  // follows unless maximise was chosen.
  if (Chosen(items.normal_size)) BackToNormalSize();
  if (Chosen(items.maximise)) {
    SetScreenMode(kMaximisedMode);
    return true;
  }
  return false;
}

void FollowWindowResize() {
  double scale = GetWindowSizeExtendRate();
  // An unchanged factor means nothing was resized since the last call.
  if (scale == gWindowScale) return;
  // A maximised window that is dragged to another size becomes a plain window first.
  if (gScreenMode == kMaximisedMode) SetScreenMode(kWindowMode);
  int rule = gConfig[CfgWindowSizing];
  // Rule 1 undoes every resize and rule 2 undoes only a shrink. At rule 2, a drag to 0.8 is set
  // back to gWindowScale, while a drag to 1.5 is kept and offers the normal-size item.
  if (rule == 1 || (rule == 2 && scale < 1.0)) {
    SetWindowSizeExtendRate(gWindowScale, -1.0);
  } else {
    KeepWindowScale(scale);
  }
}
