/*
 * Each add appends to both parallel lists at once, so a lookup returns the path at the first index
 * whose upper-cased name matches.
 */
#include "script/compiler/script_sources.h"

#include <filesystem>

#include "common/sjis.h"

void AddScriptSource(std::string_view path) {
  gScriptSources.names.push_back(ToUpperAscii(std::filesystem::path(path).stem().string()));
  gScriptSources.paths.emplace_back(path);
}

std::string FindScriptSource(std::string_view name) {
  std::string upper = ToUpperAscii(name);
  for (size_t i = 0; i < gScriptSources.names.size(); ++i) {
    if (gScriptSources.names[i] == upper) return gScriptSources.paths[i];
  }
  return {};
}
