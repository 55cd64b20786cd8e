#pragma once

#include <cstdint>

// Drawing into the transition's pattern image (an 8-bit image, one byte per pixel), from which
// the built-in rule patterns are made. Corners come in any order, right and bottom are
// exclusive, and everything is clipped to the image; without a pattern image nothing is drawn.

// Every byte of [x1, x2) x [y1, y2) := value.
void FillMaskRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);

// A row (y1 = y2) from the smaller x to the larger, or a column (x1 = x2) from the smaller y to
// the larger, := value; a row or column outside the image, or any other line, draws nothing.
void DrawMaskLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
