#pragma once

#include <string_view>

// Whether a name taken from a script or a title's data may become part of a file path inside a
// folder: one that could climb out of it (a ".." component, an absolute path, a drive) never is.
// Shift-JIS aware: a 0x5C trail byte is no separator.
bool UsableInPath(std::string_view name);
