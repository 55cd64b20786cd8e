#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (as zlib and PNG compute it) of `bytes`, continuing from `crc`.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t length);
