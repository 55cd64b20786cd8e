#pragma once

#include <cstdint>

// The screen shake of SHAKE and the emotion symbols.
struct ShakeState {
  int32_t mode = 0;       // 0 off, 1 horizontal, 2 vertical, 3 both, 4 background jitter
  int32_t amplitude = 0;  // negative mirrors the shake
  int32_t count = 0;      // steps left; the shake runs while it is not 0
  int32_t phase = 0;      // frames since the last step, 0..2
  int32_t divisor = 0;    // the count at the start
};

inline ShakeState gShake;

struct ShakeOffset {
  int32_t x = 0;
  int32_t y = 0;
};
// Added to the background, characters, script objects and overlay.
inline ShakeOffset gShakeOffset;
// Added to the still background and its parts only (the jitter of mode 4).
inline ShakeOffset gBackgroundShakeOffset;

// The start of each stage draw: the offsets of this frame, then the count goes down a step every
// third frame. Modes 1..3 fade out with the count; a count or divisor of 0 or less in those modes
// ends the shake at once. Its end leaves gEffectRunning to the effects still running.
void UpdateShake();
