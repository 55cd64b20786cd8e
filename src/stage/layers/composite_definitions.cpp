/*
 * Reads composite definitions from a list of lines. FindCompositeLines finds the first line
 * exactly equal to the name and collects the following non-empty lines, up to the limit, stopping
 * at the next "#" line. ParseCompositeLayer splits one of those lines into a file and offsets.
 */
#include "stage/layers/composite_definitions.h"

#include <algorithm>

#include "core/config/param_text.h"
#include "core/config/screen_extent.h"

std::optional<std::vector<std::string>> FindCompositeLines(const std::vector<std::string>& defs,
                                                           std::string_view name, size_t limit) {
  auto found = std::find(defs.begin(), defs.end(), name);
  if (found == defs.end()) return std::nullopt;
  std::vector<std::string> lines;
  // Only kept lines count toward the limit. For example, a limit of 2 over "a", "", "b", "c" gives
  // "a" and "b".
  for (auto line = found + 1; line != defs.end() && lines.size() < limit; ++line) {
    if (line->starts_with('#')) break;
    if (!line->empty()) lines.push_back(*line);
  }
  return lines;
}

CompositeLayer ParseCompositeLayer(std::string_view line) {
  return {GetParam(line, 0), GetParamOnScreen(line, 1), GetParamOnScreen(line, 2)};
}
