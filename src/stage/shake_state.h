#pragma once

#include <cstdint>

// The screen shake of SHAKE and the emotion symbols.
struct ShakeState {
  int32_t mode = 0;  // 0 off, 1 horizontal, 2 vertical, 3 both, 4 background jitter
  int32_t amplitude = 0;
  int32_t count = 0;    // steps left; the shake runs while it is not 0
  int32_t phase = 0;    // frames since the last step, 0..2
  int32_t divisor = 0;  // the count at the start
};

inline ShakeState gShake;
