#include <algorithm>
#include <cstdint>

#include "platform/graphics/draw_internal.h"

void RasterGraphOverCopy(int underX, int underY, int under, int x, int y, int over, int top,
                         int bottom) {
  const GraphRecord* below = FindGraph(under);
  const GraphRecord* above = FindGraph(over);
  if (!below || !above) return;
  PixelSurface& screen = RasterTarget();
  for (int row = std::max(top, 0); row < std::min(bottom, screen.height); ++row) {
    CompositeRowOverCopy(screen.Row(row), below->surface.Row(row - underY) - underX,
                         above->surface.Row(row - y) - x, screen.width);
  }
}
