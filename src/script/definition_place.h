#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Where string `index` of the definition file in slot 1 came from, for reports: "file:LINE" with
// its 1-based source line, or the file alone when the compiled record does not say.
std::string DefinitionPlace(std::string_view file, size_t index);

// No line of the file: the report names the file alone.
inline constexpr size_t kNoDefinitionLine = SIZE_MAX;

// Reports a fault of string `index` of that file at its own place (ReportDefinitionError).
void ReportDefinitionFault(std::string_view file, size_t index, std::string_view text,
                           std::string_view gloss);
