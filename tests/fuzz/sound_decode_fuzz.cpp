// Sound files come from the title's folders and archives: the WAV reader and the MP3 glue must
// refuse anything malformed without reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (auto sound = DecodeWav(bytes)) {
    if (sound->samples.size() % sound->channels != 0) __builtin_trap();
  }
  DecodeMp3(bytes);
  return 0;
}
