#pragma once

#include <cstdint>

// Filled and outlined rectangles in 32-bit soft images. Corners come in any order; right and
// bottom are exclusive; colours are 0xAARRGGBB words stored as they are. A -1, deleted or 8-bit
// handle, or a rectangle outside the image, changes nothing.

// Every pixel of [x1, x2) x [y1, y2), limited to the image, := colour.
void FillSoftImageRect(int image, int x1, int y1, int x2, int y2, uint32_t colour);

// The one-pixel outline of [x1, x2) x [y1, y2) := colour, the corners first limited to the image
// (so a rectangle reaching past an edge is outlined along that edge). Nothing for a rectangle of
// zero width or height.
void DrawSoftImageFrame(int image, int x1, int y1, int x2, int y2, uint32_t colour);
