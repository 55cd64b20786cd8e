/*
 * Whole-array resets of the S cells, and the clearing of the cells that last only until the next
 * script jump.
 */
#include "script/system_cells.h"

#include "script/variables.h"

void ClearSystemVariables() {
  gSystemVariables.fill(0);
}

void RestoreSystemVariables(const std::array<int32_t, 1000>& saved) {
  // Read before the copy, which would otherwise overwrite it.
  int32_t names_changed = gSystemVariables[SysNamesChanged];
  gSystemVariables = saved;
  gSystemVariables[SysNamesChanged] = names_changed;
}

void ClearJumpScopedCells() {
  gSystemVariables[SysNegativeFilter] = 0;
  gSystemVariables[SysImageTint] = 0;
  gSystemVariables[SysAutoSpeed] = 0;
}
