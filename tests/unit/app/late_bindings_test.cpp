/*
 * Checks that BindLateCalls binds every slot of the stage, UI and extras call tables except those
 * named in unbound_slots.txt. Each table is unbound first, so bindings left over from earlier code
 * cannot hide a slot that BindLateCalls misses. Both lists are sorted before they are compared, so
 * the order of lines in the file does not matter.
 */
#include "app/late_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/extras_calls.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"

namespace {

// The checked-in list: one "table.Slot" a line, for the slots whose provider is not built yet.
std::vector<std::string> ReadNames(std::ifstream& file) {
  std::vector<std::string> names;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) names.push_back(line);
  }
  // Duplicates are kept, so a name listed twice makes the comparison fail.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(LateBindings, TheExecutableLeavesUnboundOnlyTheSlotsListedAsNotBuilt) {
  const std::vector<LateCallTable*> tables = {&gStageCalls, &gUiCalls, &gExtrasCalls};
  // Starts every slot unbound, so only what BindLateCalls binds counts.
  for (LateCallTable* table : tables) table->UnbindAll();
  BindLateCalls();
  std::vector<std::string> unbound;
  for (const LateCallTable* table : tables) {
    std::vector<std::string> names = table->UnboundSlots();
    unbound.insert(unbound.end(), names.begin(), names.end());
  }
  std::sort(unbound.begin(), unbound.end());
  // ZOLT_SOURCE_DIR is a string literal, so the path is joined at compile time by literal
  // concatenation.
  std::ifstream expected(ZOLT_SOURCE_DIR "/tests/unit/app/unbound_slots.txt");
  ASSERT_TRUE(expected.is_open());
  EXPECT_EQ(unbound, ReadNames(expected));
}
