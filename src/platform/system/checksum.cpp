#include "platform/checksum.h"

#include <zlib.h>

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t length) {
  return static_cast<uint32_t>(crc32_z(crc, bytes, length));
}
