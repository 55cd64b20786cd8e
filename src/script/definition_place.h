#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where string `index` of the definition file in slot 1 came from, for reports: "file:LINE" with
// its 1-based source line, or the file alone when the compiled record does not say.
std::string DefinitionPlace(std::string_view file, size_t index);
