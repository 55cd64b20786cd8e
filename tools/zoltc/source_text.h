#pragma once

#include <string>
#include <utility>
#include <vector>

// Sources are Shift-JIS. A source saved as UTF-8 often still reads as Shift-JIS, its Japanese
// garbled: a file that reads whole as UTF-8 with bytes beyond ASCII is named at its first such
// line; otherwise every line that is not Shift-JIS is named. Lines are 0-based.
std::vector<std::pair<int, std::string>> SourceTextFaults(const std::vector<std::string>& lines);
