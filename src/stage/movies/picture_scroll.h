#pragma once

#include <functional>
#include <string>

// SCROLL: pans the picture across the game screen in a loop of its own, one step a presented
// frame (direction 0 down from its bottom, 1 right from its right edge, 2 up from its top, 3 left
// from its left edge; speed 0..5 moves 1, 2, 4, 8, 16 or 32 pixels a frame), until it has
// travelled the picture's excess over the screen or a mouse button is held. The final view is
// the background from the start. Directions or speeds outside those ranges are reported and do
// nothing.
void ScrollImage(const std::string& name, int direction, int speed);
// Tests: takes the place of ScrollImage while set.
inline std::function<void(const std::string& name, int direction, int speed)> gScrollImageTestHook;
