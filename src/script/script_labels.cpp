/*
 * Looks up a script's labels by name without regard to case, and reports a lookup that misses.
 */
#include "script/script_labels.h"

#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/script_slots.h"

std::optional<int32_t> FindLabel(const ScriptSlot& slot, std::string_view name) {
  std::string key = ToUpperAscii(name);
  // The walk stops at the shorter of the two lists, so a name with no offset never matches; among
  // duplicate names the first one wins.
  for (size_t i = 0; i < slot.label_names.size() && i < slot.label_offsets.size(); ++i) {
    if (ToUpperAscii(slot.label_names[i]) == key) return slot.label_offsets[i];
  }
  return std::nullopt;
}

void ReportMissingLabel(const ScriptSlot& slot, std::string_view name) {
  ReportScriptError(1, Sjis("ラベル:") + std::string(name),
                    "label " + std::string(name) + " not found in script " + slot.name);
}
