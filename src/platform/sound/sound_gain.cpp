/*
 * Turns the two volume scales into 16.16 gains, rounding to nearest; the 256 volume steps are
 * computed once, on first use.
 */
#include "platform/sound/sound_gain.h"

#include <array>
#include <cmath>

namespace {

uint32_t ToFixed(double gain) {
  return static_cast<uint32_t>(std::lround(gain * kUnityGain));
}

}  // namespace

uint32_t SoundVolumeGain(int volume) {
  static const std::array<uint32_t, 256> kTable = [] {
    std::array<uint32_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = ToFixed(std::pow(v / 255.0, 2.5));
    return table;
  }();
  return kTable[volume < 0 ? 0 : volume > 255 ? 255 : volume];
}

uint32_t DecibelGain(int32_t hundredths) {
  if (hundredths <= -10000) return 0;
  if (hundredths >= 0) return kUnityGain;
  // Example: -2000 gives 10^-1, and 0.1 × 65536 = 6553.6 rounds to 6554.
  return ToFixed(std::pow(10.0, hundredths / 2000.0));
}
