#pragma once

#include <filesystem>
#include <string_view>

// Files shipped with the engine itself (not with a title): data/<name> next to the executable,
// else in the source tree the engine was built from.
std::filesystem::path EngineDataPath(std::string_view name);
