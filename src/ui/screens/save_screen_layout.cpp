/*
 * Derives the save/load screen's counts and geometry from the configuration cells: how many pages,
 * which slot a panel shows, the rectangles of panels, tabs and buttons, which buttons are offered
 * and which pages are the quick-save and auto-save rings. Panels form a grid filled by rows or by
 * columns; tabs follow one another by a fixed step in x and y. AtLeastOne keeps every divisor
 * above zero.
 */
#include "ui/screens/save_screen_layout.h"

#include <algorithm>
#include <array>

#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/save/save_state.h"
#include "ui/screens/save_screen.h"

namespace {

constexpr int CfgPanelX = 114;
constexpr int CfgPanelY = 115;
constexpr int CfgPanelStepX = 116;
constexpr int CfgPanelStepY = 117;
constexpr int CfgTabWidth = 120;
constexpr int CfgTabHeight = 121;
constexpr int CfgTabX = 122;
constexpr int CfgTabY = 123;
constexpr int CfgTabStepX = 124;
constexpr int CfgTabStepY = 125;
constexpr int CfgPanelsByColumn = 174;

// The first of each button's four cells (left, top, right, bottom), buttons 21..28.
constexpr std::array<int, 8> kButtonCells = {135, 131, 147, 151, 139, 143, 155, 159};

// Valid only for buttons 21..28, which index the 8-entry table.
int FirstCell(int32_t button) {
  return kButtonCells[static_cast<size_t>(button - kButtonDelete)];
}

int32_t AtLeastOne(int32_t value) {
  return std::max(value, 1);
}

}  // namespace

int32_t SavePageCount() {
  // Slots per page are computed first so the division below uses the current value.
  ComputeSlotsPerPage();
  const int32_t fitting = kMaxSaveSlot / AtLeastOne(gSlotsPerPage);
  // E.g. 12 slots per page gives fitting = 200 / 12 = 16, so a configured 30 pages is cut to 16; a
  // configured 0 still gives 1.
  return AtLeastOne(std::min({gConfig[CfgSavePages], kMaxSavePages, fitting}));
}

bool SavePagesLimited() {
  return gConfig[CfgSavePages] > SavePageCount();
}

int SlotOfPanel(int32_t page, int panel) {
  // Computed in 64 bits so a large page cannot overflow; page 2, 12 per page, panel 3 is slot 28,
  // and any slot past the last is 0.
  const int64_t slot = int64_t{page} * gSlotsPerPage + panel + 1;
  return slot <= kMaxSaveSlot ? static_cast<int>(slot) : 0;
}

int PanelCount() {
  ComputeSlotsPerPage();
  return gSlotsPerPage;
}

ScreenRect PanelRect(int panel) {
  int32_t column = 0;
  int32_t row = 0;
  // Filled by rows: panel 5 with 4 columns is column 1, row 1; by columns with 3 rows it is row 2,
  // column 1.
  if (gConfig[CfgPanelsByColumn] == 0) {
    column = panel % AtLeastOne(gConfig[CfgSaveColumns]);
    row = panel / AtLeastOne(gConfig[CfgSaveColumns]);
  } else {
    row = panel % AtLeastOne(gConfig[CfgSaveRows]);
    column = panel / AtLeastOne(gConfig[CfgSaveRows]);
  }
  const int32_t x = gConfig[CfgPanelX] + column * gConfig[CfgPanelStepX];
  const int32_t y = gConfig[CfgPanelY] + row * gConfig[CfgPanelStepY];
  return {x, y, x + gConfig[CfgSavePanelWidth], y + gConfig[CfgSavePanelHeight]};
}

ScreenRect TabRect(int tab) {
  // Each tab steps in both x and y, so tabs can run along a row, a column or a slant.
  const int32_t x = gConfig[CfgTabX] + tab * gConfig[CfgTabStepX];
  const int32_t y = gConfig[CfgTabY] + tab * gConfig[CfgTabStepY];
  return {x, y, x + gConfig[CfgTabWidth], y + gConfig[CfgTabHeight]};
}

ScreenRect ButtonRect(int32_t button) {
  const int first = FirstCell(button);
  // Each button has four consecutive cells: left, top, right and bottom.
  return {gConfig[first], gConfig[first + 1], gConfig[first + 2], gConfig[first + 3]};
}

bool ButtonOffered(int32_t button) {
  switch (button) {
    case kButtonDelete:
    case kButtonClose:
      return true;
    case kButtonNextPage:
      // Next page is offered by the previous-page cell, so the two arrows come and go together.
      return gConfig[FirstCell(kButtonPreviousPage)] > 0;
    case kButtonSaveScreen:
      // The save-mode button is also withheld while the saving-control variable is not 0.
      return gConfig[FirstCell(button)] > 0 && gSystemVariables[SysSaveControl] == 0;
    default:
      return gConfig[FirstCell(button)] > 0;
  }
}

bool IsRingPage(int32_t page) {
  // The page cells are 1-based; a cell of 0 gives -1, which matches no page.
  return page == gConfig[CfgQuickSavePage] - 1 || page == gConfig[CfgAutoSavePage] - 1;
}
