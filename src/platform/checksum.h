#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The standard CRC-32 (as zlib and PNG compute it) of `bytes`, continuing from `crc`.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t length);
// A fast 64-bit hash of bytes given in pieces (XXH3): it tells a large file damaged for a fraction
// of a CRC's cost.
class FastHash {
 public:
  FastHash();
  ~FastHash();
  FastHash(const FastHash&) = delete;
  FastHash& operator=(const FastHash&) = delete;

  void Add(const uint8_t* bytes, size_t length);
  uint64_t Value() const;

 private:
  void* state_;
};

// The FastHash of `length` bytes of the file at `path` (an engine path) from `offset`, read through
// a small buffer, so that hashing a large file leaves none of it resident. Nothing when the file
// cannot be read or ends before them.
std::optional<uint64_t> FileFastHash(std::string_view path, uint64_t offset, uint64_t length);
