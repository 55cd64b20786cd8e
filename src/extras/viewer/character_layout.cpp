/*
 * Integer arithmetic for the viewer's selector steps, standing-position spread and tall panel
 * offset.
 */
#include "extras/viewer/character_layout.h"

#include <algorithm>

int32_t WrapChoice(int32_t value, int32_t delta, int32_t count) {
  if (count <= 0) return value;
  // Adding count before the second modulo keeps negative sums in range: value 0, delta -1, count 5
  // gives 4.
  return ((value + delta) % count + count) % count;
}

int32_t SpreadX(int32_t x, int32_t fade, int32_t screen_w) {
  return (x - screen_w / 2) * (fade + 100) / 200 + screen_w / 2 - screen_w * (100 - fade) / 400;
}

int32_t DraggedPanelOffset(int32_t pointer_y, int32_t screen_h, int32_t panel_h) {
  int32_t y = std::clamp(pointer_y, 0, screen_h);
  // Screen 600, panel 1800, pointer 300: 500 per mille of -1200, so -600.
  return static_cast<int32_t>(int64_t{screen_h - y} * 1000 / screen_h * (screen_h - panel_h) /
                              1000);
}

int32_t WheelPanelOffset(int32_t offset, bool up, int32_t screen_h, int32_t panel_h) {
  if (panel_h < screen_h) return offset;
  return up ? std::min(offset + 100, 0) : std::max(offset - 100, screen_h - panel_h);
}
