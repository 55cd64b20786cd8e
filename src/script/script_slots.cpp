#include "script/script_slots.h"

std::array<ScriptSlot, kScriptSlotCount> gScriptSlots;
int32_t gWorkingPc = 0;
int32_t gReadFlagBase = 0;
