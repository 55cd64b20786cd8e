#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a configuration record may ask of the screen, the save files and the save/load screen: a
// screen of at least a pixel each way, a thumbnail no larger than the screen (every save allocates
// and writes one), at most 20 pages, at most 200 slots on all pages together, and rings of the
// auto-save and quick-save pages within those 200 slots.
struct ConfigFault {
  std::vector<std::string_view> fields;  // the fields that together break the limit
  std::string message;                   // names them, their values and the range
};

// Every limit the record breaks, an unusable screen first; none when it keeps them all. Zeros in
// the slot layout count as the engine reads them.
std::vector<ConfigFault> FindConfigFaults(std::span<const uint8_t> record);

// What the record asks that the engine plays but that leads nowhere: a ring page past the pages
// of the save/load screen, whose saves no page shows (quick load still finds them).
std::vector<ConfigFault> FindConfigDeadEnds(std::span<const uint8_t> record);
