#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The system data file's size, and where its seen-picture bits and global flags lie.
constexpr size_t kSystemDataSize = 78629;
constexpr size_t kSeenFlagsAt = 65540;
constexpr size_t kGlobalFlagsAt = 68100;

// The set bits of a flag block of the file, up to `bits`.
inline std::vector<int> SetBits(const std::string& file, size_t at, int bits) {
  std::vector<int> set;
  for (int i = 0; i < bits; ++i) {
    if (static_cast<uint8_t>(file[at + static_cast<size_t>(i / 8)]) >> (i % 8) & 1)
      set.push_back(i);
  }
  return set;
}
