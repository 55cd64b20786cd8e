#pragma once

#include <cstdint>

// Builds the transition's pattern image (a screen-size PAL8 image with a grey palette) for pattern
// 0..9, replacing the previous one: 0 rows ramping from the top and bottom alternately, 1 the same
// with columns, 2 random pixels, 3..5 random blocks of 4, 16 and 64 pixels, 6 and 7 random rows,
// 8 diagonal bands of 40-pixel tiles, 9 a left-to-right ramp in strips. Other patterns leave the
// image at 0.
void MakeTransitionMask(int32_t pattern);
