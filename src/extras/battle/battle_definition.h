#pragma once

#include <string>
#include <string_view>

// The battle definition file "mapctrl": the player section ":ORVANE" and one battle's section.

// Hundredths of a decimal text: "1.5" 150, "-0.5" -50, "2" 200, "" 0; digits after the second
// decimal place are dropped.
int32_t ParseBattleDecimal(std::string_view text);

// Loads "mapctrl" into script slot 1 and reads both sections into gBattleDefinition, which
// starts empty with the defaults of a battle. False, with nothing to play, when the file cannot
// be loaded, the battle's section is missing, an HP or the charge maximum is 0 or less, or more
// than ten blockers are given (each reported). Lines past the tables are reported and left out.
bool ReadBattleDefinition(const std::string& name);
