#include "ui/screens/window_menu_states.h"

#include <string>

#include "common/routing.h"
#include "common/window_menu_names.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/input/window_menu_input.h"
#include "platform/window_menu.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/save/save_state.h"
#include "ui/screens/system_popup.h"
#include "ui/window/quick_buttons.h"

namespace {

constexpr int kPlaying = 1;
constexpr int kReplay = 2;

int gMenuContext = kMenuNormalPlay;  // the last context the items were set for
bool gMenuShowsHold = false;         // the items were last set while choices were dropped

void Enable(const std::string& item, bool on) {
  SetMenuItemEnable_Name(item, on);
}

void AddItems(const WindowMenuNames& items) {
  for (const std::string* item : {&items.end, &items.save, &items.load, &items.settings}) {
    AddMenuItem_Name("", *item);
  }
  AddMenuItem_Name(items.end, items.to_title);
  AddMenuItem_Name(items.end, items.end_game);
  if (gSystemVariables[SysPlayState] == kReplay)
    AddMenuItem_Name(items.end, items.end_recollection);
  gNormalSizeItemShown = gWindowScale != 1.0 ? 1 : 0;
  if (gNormalSizeItemShown != 0) AddMenuItem_Name("", items.normal_size);
  AddMenuItem_Name("", items.maximise);
}

void SetBuiltStates(const WindowMenuNames& items) {
  const int32_t control = gSystemVariables[SysSaveControl];
  if (gSystemVariables[SysPlayState] != kPlaying) {
    if (control == 2 || control == 3) Enable(items.load, false);
    Enable(items.save, false);
    return;
  }
  if (control >= 1) Enable(items.save, false);
  if (control >= 2) Enable(items.load, false);
  if (control == 3) {
    Enable(items.settings, false);
    Enable(items.end, false);
  }
}

// The staff roll draws no screen or dialog over itself, and one opened there would take the
// input and its closing fade would stop the roll: nothing that opens one is offered.
bool RollRuns() {
  return gSceneMode == kSceneStaffRoll;
}

void TurnOffForRoll(const WindowMenuNames& items) {
  for (const std::string* item : {&items.save, &items.load, &items.settings, &items.end}) {
    Enable(*item, false);
  }
}

// The whole menu, not only its items: the size items and the staff roll's hold on "最大化"
// come back as they were.
void EnableWholeMenu() {
  gMenuShowsHold = MenuChoicesDropped();
  SetMenuEnable(gOverlayScreen == kOverlayNone && !gMenuShowsHold);
}

}  // namespace

void RefreshMenuItemStates() {
  const WindowMenuNames& items = WindowMenuItemNames();
  const int32_t control = gSystemVariables[SysSaveControl];
  const int context = gMenuContext;
  const bool roll = RollRuns();
  const bool save = control == 0 && context == kMenuNormalPlay && !roll;
  const bool load = (control == 0 || control == 1) &&
                    (context == kMenuNormalPlay || context == kMenuSelectionTree) && !roll;
  const bool others = control != 3 && context != kMenuModal && !roll;
  Enable(items.save, save);
  Enable(items.load, load);
  for (const std::string* item : {&items.settings, &items.end, &items.to_title}) {
    Enable(*item, others);
  }
  EnableWholeMenu();
  gQuickSaveDisabled = save && gOverlayScreen == kOverlayNone ? 0 : 1;
}

void BuildWindowMenu(int build) {
  ClearMenu();
  gNormalSizeItemShown = 0;
  if (gScreenMode != kWindowMode || build != 1) return;
  const WindowMenuNames& items = WindowMenuItemNames();
  AddItems(items);
  SetBuiltStates(items);
  if (RollRuns()) TurnOffForRoll(items);
  // A screen that changes the mode stays in front of a menu built meanwhile.
  EnableWholeMenu();
}

void UpdateMenuItemStates(int context) {
  gMenuContext = context;
  RefreshMenuItemStates();
  gQuickButtons.hovered = 0;
}

void FollowMenuChoiceHold() {
  if (MenuChoicesDropped() == gMenuShowsHold) return;
  RefreshMenuItemStates();
  RepaintSystemPopup();
}
