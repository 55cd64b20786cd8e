/*
 * Composes the whole-screen copy and a graph without alpha in one pass per clipped row, writing
 * every back-buffer pixel once.
 */
#include <algorithm>
#include <cstdint>

#include "platform/graphics/draw_internal.h"

void RasterGraphOverCopy(const ScreenCopy& under, int x, int y, int over, int top, int bottom) {
  const GraphRecord* above = FindGraph(over);
  if (!above) return;
  PixelSurface& screen = RasterTarget();
  for (int row = std::max(top, 0); row < std::min(bottom, screen.height); ++row) {
    CompositeRowOverCopy(screen.Row(row), under.Row(row), above->surface.Row(row - y) - x,
                         screen.width);
  }
}
