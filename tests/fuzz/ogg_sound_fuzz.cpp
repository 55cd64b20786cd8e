// Voices and sound effects are Ogg Vorbis files from the title's folders and archives: loaded as
// the engine loads them (told apart by their first bytes, then streamed through the file layer),
// a damaged or hostile stream is refused or decodes to at most two channels at a usable rate,
// without reading out of bounds or growing without limit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "memory_file.h"
#include "platform/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  file.Set(std::span<const uint8_t>(data, size));
  std::optional<DecodedSound> sound = LoadSoundFile(file.Path());
  if (!sound) return 0;
  if (sound->channels < 1 || sound->channels > 2 || sound->rate < kMinSoundRate ||
      sound->rate > kMaxSoundRate || sound->samples.size() % sound->channels != 0 ||
      sound->samples.size() > kMaxSoundSamples)
    __builtin_trap();
  return 0;
}
