/*
 * Lists or clears the slots a table collected as they were constructed, in declaration order.
 */
#include "common/late_call.h"

std::vector<std::string> LateCallTable::UnboundSlots() const {
  std::vector<std::string> names;
  for (const LateCallSlot* slot : slots_) {
    if (!slot->IsBound()) names.push_back(std::string(name_) + "." + slot->Name());
  }
  return names;
}

void LateCallTable::UnbindAll() {
  for (LateCallSlot* slot : slots_) slot->Unbind();
}
