/*
 * Checks how the helpers for the shared gSystemVariables and gSettings arrays treat each cell. A
 * new game zeroes the script cells and leaves settings alone, a restore copies a saved array
 * except the name-change flag, and a jump clears three cells only.
 */
#include "script/system_cells.h"

#include <gtest/gtest.h>

#include "script/variables.h"

namespace {

TEST(SystemCells, ANewGameClearsEveryScriptCellAndKeepsTheSettings) {
  gSystemVariables.fill(7);
  gSettings.fill(9);
  ClearSystemVariables();
  for (int32_t cell : gSystemVariables) EXPECT_EQ(cell, 0);
  for (int32_t cell : gSettings) EXPECT_EQ(cell, 9);
}

TEST(SystemCells, ALoadedGameKeepsThisRunsNameFlag) {
  std::array<int32_t, 1000> saved{};
  saved.fill(5);
  // The saved copy holds 0 here, so reading 1 afterwards shows the live flag was kept rather than
  // copied.
  saved[SysNamesChanged] = 0;
  gSystemVariables[SysNamesChanged] = 1;
  RestoreSystemVariables(saved);
  EXPECT_EQ(gSystemVariables[SysNamesChanged], 1);
  EXPECT_EQ(gSystemVariables[SysPlayState], 5);
  EXPECT_EQ(gSystemVariables[SysCall2Running], 5);
}

TEST(SystemCells, AJumpClearsTintNegativeAndScriptAutoModeOnly) {
  gSystemVariables.fill(3);
  ClearJumpScopedCells();
  EXPECT_EQ(gSystemVariables[SysImageTint], 0);
  EXPECT_EQ(gSystemVariables[SysNegativeFilter], 0);
  EXPECT_EQ(gSystemVariables[SysAutoSpeed], 0);
  EXPECT_EQ(gSystemVariables[SysWindowVisible], 3);
}

}  // namespace
