#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a configuration record may ask of the save files and the save/load screen: a thumbnail no
// larger than the screen (every save allocates and writes one), at most 20 pages and at most 200
// slots on all pages together.
struct ConfigFault {
  std::vector<std::string_view> fields;  // the fields that together break the limit
  std::string message;                   // names them, their values and the range
};

// The first limit the record breaks; nothing when it keeps them all. Zeros in the slot layout
// count as the engine reads them.
std::optional<ConfigFault> FindConfigFault(std::span<const uint8_t> record);
