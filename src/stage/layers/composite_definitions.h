#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Composite pictures as the set definitions describe them (gSpriteDefs, gBackgroundDefs): a name
// line "#NAME", then one line per layer until the next "#" line.

// The layer lines of the composite whose name line equals name, at most limit of them, empty
// lines skipped; nullopt when no name line matches.
std::optional<std::vector<std::string>> FindCompositeLines(const std::vector<std::string>& defs,
                                                           std::string_view name, size_t limit);

// One layer line: a file, optionally followed by "," x "," y (0, 0 when absent; held to what a
// screen can show).
struct CompositeLayer {
  std::string file;
  int32_t x = 0;
  int32_t y = 0;
};
CompositeLayer ParseCompositeLayer(std::string_view line);
