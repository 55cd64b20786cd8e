#pragma once

#include <cstdint>

// The character viewer's arithmetic: selector steps, the standing positions' spread as the
// controls fade, and the tall panel's offset.

// value + delta wrapped over count choices; a count of 0 (a locked character, "なし", an empty
// list) has nothing to step through, so the value stays.
int32_t WrapChoice(int32_t value, int32_t delta, int32_t count);

// The drawing x of a standing position whose slot is at x: half of x while the controls show
// (fade 0), x itself once they are hidden (fade 100).
int32_t SpreadX(int32_t x, int32_t fade, int32_t screen_w);

// The tall panel's offset while dragged: the pointer at the top shows the panel's bottom.
int32_t DraggedPanelOffset(int32_t pointer_y, int32_t screen_h, int32_t panel_h);
// One wheel notch: up shows 100 pixels more of the top, down of the bottom. A panel shorter
// than the screen does not move.
int32_t WheelPanelOffset(int32_t offset, bool up, int32_t screen_h, int32_t panel_h);
