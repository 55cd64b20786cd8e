// Movies come from the title's folder archive: the MPEG program stream reader must end a damaged
// or hostile stream where it breaks, without reading out of bounds, hanging or growing without
// limit.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "memory_file.h"
#include "platform/graphics/graph_store.h"
#include "platform/movie/movie_reader.h"

namespace {

constexpr int64_t kLargestPicture = 1 << 20;  // pixels decoded here; larger ones are only opened
constexpr int kSteps = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  file.Set(std::span<const uint8_t>(data, size));
  std::unique_ptr<MovieReader> reader = MovieReader::Open(file.Path());
  if (!reader) return 0;
  if (int64_t{reader->Width()} * reader->Height() > kLargestPicture) return 0;
  PixelSurface surface;
  surface.width = reader->Width();
  surface.height = reader->Height();
  surface.pixels.assign(static_cast<size_t>(surface.width) * surface.height, 0);
  std::vector<int16_t> sound(2 * 4410);
  for (int step = 0; step < kSteps && reader->EndMs() < 0; ++step) {
    reader->ShowFrameAt(int64_t{step} * 100, surface);
    reader->ReadAudio(static_cast<uint64_t>(step) * 4410, 4410, sound.data());
  }
  return 0;
}
