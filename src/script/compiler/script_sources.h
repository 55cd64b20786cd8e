#pragma once

#include <string>
#include <string_view>
#include <vector>

// The project's script sources: upper-cased names (the file name without its extension) and the
// paths of their files, as two parallel lists. Filled by the developer tooling.
struct ScriptSourceList {
  std::vector<std::string> names;
  std::vector<std::string> paths;
};
inline ScriptSourceList gScriptSources;

void AddScriptSource(std::string_view path);
// The path of the source with that name (upper-cased first); empty when it is not listed.
std::string FindScriptSource(std::string_view name);
