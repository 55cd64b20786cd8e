// "_CONFIG.ZLK" ships with a title: any record decodes or is refused with its
// values kept in their ranges, never a read outside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/config/game_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> record(kConfigRecordSize, 0);  // a short input fills the rest with zeros
  std::copy_n(data, std::min(size, kConfigRecordSize), record.begin());
  DecodeGameConfig(record.data());
  return 0;
}
