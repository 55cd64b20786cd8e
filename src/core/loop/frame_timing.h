#pragma once

#include <cstdint>

// The timing mode for a refresh rate (at least 20 Hz): 0 at 120 Hz and more (a frame is stretched
// by sleeping), 1 at 61..119, 2 at 59..60, 3 at 29..58 (two logical frames per present), 4 at
// 24..28 (two, and three on every fourth), 5 below (as mode 0).
int32_t FrameModeForRate(int32_t rate);

// Reads the refresh rate of the window's display: SysRefreshRate := the rate as reported,
// gRefreshRate := the rate raised to at least 20, gFrameMode from it. A display that reports no
// rate (0 or 1) counts as the 60 Hz it is presented at.
void MeasureRefreshRate();
