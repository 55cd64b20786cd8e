// Picture files (PNG, JPEG, BMP) from arbitrary bytes: decoded or refused, never a crash.
#include <cstdint>
#include <span>

#include "platform/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto decoded = DecodeImageFile(std::span<const uint8_t>(data, size));
  if (decoded && decoded->pixels.size() != static_cast<size_t>(decoded->width) * decoded->height)
    __builtin_trap();
  return 0;
}
