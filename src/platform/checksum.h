#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (as zlib and PNG compute it) of `bytes`, continuing from `crc`.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t length);
// A fast 64-bit hash of bytes (XXH3): it tells stored bytes damaged for a fraction of a CRC's
// cost.
uint64_t FastHash(const uint8_t* bytes, size_t length);
