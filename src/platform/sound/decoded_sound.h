#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A sound decoded to 16-bit PCM at its own rate: what a sound handle plays.
struct DecodedSound {
  uint32_t rate = 0;
  uint16_t channels = 0;         // 1 or 2
  std::vector<int16_t> samples;  // interleaved, left first

  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Limits on what a file may decode to: anything beyond them is refused, not truncated, so a
// hostile header cannot make a loader allocate without bound.
inline constexpr uint32_t kMinSoundRate = 1000;
inline constexpr uint32_t kMaxSoundRate = 192000;
inline constexpr size_t kMaxSoundSamples = size_t{1} << 27;  // 256 MB of PCM
