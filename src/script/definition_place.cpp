/*
 * Names report places for strings of the definition file in slot 1. A string's stored 0-based
 * source line shows as line+1, and an index past the list, such as kNoDefinitionLine, leaves the
 * file name alone.
 */
#include "script/definition_place.h"

#include "common/script_error.h"
#include "script/script_slots.h"

namespace {
constexpr int kDefinitionSlot = 1;
}  // namespace

std::string DefinitionPlace(std::string_view file, size_t index) {
  const std::vector<uint32_t>& lines = gScriptSlots[kDefinitionSlot].string_lines;
  std::string place(file);
  if (index < lines.size()) place += ":" + std::to_string(uint64_t{lines[index]} + 1);
  return place;
}

void ReportDefinitionFault(std::string_view file, size_t index, std::string_view text,
                           std::string_view gloss) {
  ReportDefinitionError(DefinitionPlace(file, index), text, gloss);
}
