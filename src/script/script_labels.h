#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct ScriptSlot;

// The offset of a label of the slot's script, its name compared without regard to case.
std::optional<int32_t> FindLabel(const ScriptSlot& slot, std::string_view name);

// "ラベル:" + the name, glossed with the script that was searched.
void ReportMissingLabel(const ScriptSlot& slot, std::string_view name);
