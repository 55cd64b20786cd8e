#pragma once

#include <string>
#include <string_view>
#include <vector>

// Writes a list of engine text lines to a file (an engine path) the way the component library's
// string list saves: each line's bytes as they stand, followed by CR LF, replacing the file.
// False when the file cannot be written.
bool SaveTextLines(std::string_view path, const std::vector<std::string>& lines);
