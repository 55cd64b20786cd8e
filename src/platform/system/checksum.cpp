/*
 * Thin wrappers: zlib's CRC-32 continued from crc, and the 64-bit XXH3 hash.
 */
#include "platform/checksum.h"

#include <xxhash.h>
#include <zlib.h>

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t length) {
  return static_cast<uint32_t>(crc32_z(crc, bytes, length));
}

uint64_t FastHash(const uint8_t* bytes, size_t length) {
  return XXH3_64bits(bytes, length);
}
