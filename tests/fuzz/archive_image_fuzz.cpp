// The archive image decoder on arbitrary pictures: header and stream as one input.
#include <cstdint>
#include <vector>

#include "core/archive/archive_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kArchiveImageHeaderSize) return 0;
  std::span<const uint8_t> input(data, size);
  ArchiveImageHeader header = ParseArchiveImageHeader(
      std::span<const uint8_t, kArchiveImageHeaderSize>(data, kArchiveImageHeaderSize));
  if (!ArchiveImageHeaderProblem(header).empty()) return 0;
  std::span<const uint8_t> stream = input.subspan(kArchiveImageHeaderSize);
  // As the loader does: exactly S bytes, refused when the file holds fewer.
  if (uint64_t(header.stored_size) > stream.size()) return 0;
  std::vector<uint8_t> pixels(header.PixelBytes());
  DecodeArchiveImagePixels(header, stream.first(size_t(header.stored_size)), pixels);
  return 0;
}
