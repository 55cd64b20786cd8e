/*
 * Reads one back-buffer pixel for tests by copying four bytes at the row pitch and dropping the
 * top byte.
 */
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/back_buffer.h"

// The back buffer's pixel as 0xRRGGBB.
inline uint32_t ScreenPixelAt(int x, int y) {
  PixelView view = GetBackBufferView();
  uint32_t pixel;
  std::memcpy(&pixel, view.pixels + static_cast<size_t>(y) * view.pitch + x * 4, 4);
  return pixel & 0xFFFFFF;
}
