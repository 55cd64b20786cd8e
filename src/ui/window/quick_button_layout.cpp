/*
 * Reads quick-button placement from the configuration record. Positions come from two runs of 16
 * cells, one for x and one for y, indexed by button number. The origin is the message window's
 * position unless the record places the buttons on the screen.
 */
#include "ui/window/quick_button_layout.h"

#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr int CfgQuickButtonsOnScreen = 52;
constexpr int CfgQuickButtonX = 53;  // 16 cells
constexpr int CfgQuickButtonY = 69;  // 16 cells
constexpr int kEndButton = 11;

}  // namespace

QuickButtonOrigin QuickButtonWindowOffset() {
  if (gConfig[CfgQuickButtonsOnScreen] != 0) return {};
  return {gSystemVariables[SysWindowX], gSystemVariables[SysWindowY]};
}

int32_t QuickButtonX(int n) {
  // Button 1 reads cell 53 and button 16 reads cell 68, so n must be 1..16 to stay in the x run.
  return gConfig[static_cast<size_t>(CfgQuickButtonX + n - 1)];
}

int32_t QuickButtonY(int n) {
  return gConfig[static_cast<size_t>(CfgQuickButtonY + n - 1)];
}

bool IsReplayHiddenButton(int n) {
  return n >= 5 && n <= 8;
}

bool IsHiddenInPlay(int n) {
  return n == kEndButton && gSystemVariables[SysPlayState] == 1;
}
