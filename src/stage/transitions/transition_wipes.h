#pragma once

#include <cstdint>

// The transitions' shape draws: what is left of the old picture (a screen-size graph) drawn at the
// screen origin as opaque spans.

// 32-pixel columns at wipe position e: column c keeps min(32 - e + c, 32) pixels, from its left
// edge, or from its right edge counted from the right of the screen when from_right is set.
void DrawColumnWipe(int old_picture, int32_t e, bool from_right);

// 24-pixel rows from the top at wipe position e: row r keeps min(24 - e + r, 24) pixels.
void DrawRowWipe(int old_picture, int32_t e);

// The old picture outside a circle of radius r about the screen's centre (the circle opens).
void DrawOutsideCircle(int old_picture, int32_t r);

// The old picture inside a circle of radius r about the screen's centre (the circle closes).
void DrawInsideCircle(int old_picture, int32_t r);
