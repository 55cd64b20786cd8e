/*
 * Rasterises the clear, whole and partial graph copies, and boxes onto the back buffer. Each is
 * clipped to the screen and to a band of rows set by LimitBlockRows. RasterGraph and
 * RasterRectGraph first clip the source rectangle to the graph; DrawBlock then clips it to the
 * screen and composes row by row. RasterBox tints its colour by the draw state's brightness and
 * fills through FillBlock, which blends with the state's alpha. The band lives in two file-level
 * variables and spans every row until LimitBlockRows narrows it.
 */
#include <algorithm>
#include <cstdint>

#include "platform/draw.h"
#include "platform/graphics/draw_internal.h"
#include "platform/graphics/pixel_kernels.h"

namespace {

// The row band: top inclusive, bottom exclusive.
int64_t gTopRow = 0;
int64_t gBottomRow = INT64_MAX;

// Draws the w x h block at (sx, sy) of the graph at (dx, dy); the block is already inside the
// graph, the back buffer clips here.
void DrawBlock(const GraphRecord& graph, int64_t dx, int64_t dy, int64_t sx, int64_t sy, int64_t w,
               int64_t h, bool trans) {
  PixelSurface& screen = RasterTarget();
  // Moves the left edge onto the screen: dx -3 gives sx + 3, w - 3 and dx 0.
  if (dx < 0) sx -= dx, w += dx, dx = 0;
  // Moves the top edge onto the band the same way.
  if (dy < gTopRow) sy += gTopRow - dy, h -= gTopRow - dy, dy = gTopRow;
  w = std::min(w, screen.width - dx);
  h = std::min(h, std::min<int64_t>(screen.height, gBottomRow) - dy);
  if (w <= 0 || h <= 0) return;
  SourceAlpha alpha = SourceAlphaOf(graph, trans);
  for (int64_t row = 0; row < h; ++row) {
    CompositeRow(screen.Row(static_cast<int>(dy + row)) + dx,
                 graph.surface.Row(static_cast<int>(sy + row)) + sx, static_cast<int>(w), alpha);
  }
}

void FillBlock(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
  PixelSurface& screen = RasterTarget();
  // Corners are half-open: x2 and y2 are not filled.
  x1 = std::max<int64_t>(x1, 0), y1 = std::max<int64_t>(y1, gTopRow);
  x2 = std::min<int64_t>(x2, screen.width);
  y2 = std::min<int64_t>({y2, screen.height, gBottomRow});
  if (x2 <= x1 || y2 <= y1) return;
  uint32_t weight = CurrentDrawState().alpha;
  for (int64_t y = y1; y < y2; ++y)
    FillRowBlend(screen.Row(static_cast<int>(y)) + x1, static_cast<int>(x2 - x1), colour, weight);
}

}  // namespace

int SetDrawScreen(int screen) {
  // Only the back screen is accepted, returning 0; any other returns -1.
  return screen == DX_SCREEN_BACK ? 0 : -1;
}

void LimitBlockRows(int top, int bottom) {
  // The bottom is not clamped, since every draw also clips to the screen height.
  gTopRow = std::max(top, 0);
  gBottomRow = bottom;
}

void RasterClear() {
  PixelSurface& screen = RasterTarget();
  const int64_t bottom = std::min<int64_t>(screen.height, gBottomRow);
  for (int64_t y = gTopRow; y < bottom; ++y)
    FillRow(screen.Row(static_cast<int>(y)), screen.width, 0xFF000000u);
}

void RasterGraph(int x, int y, int graph, bool trans) {
  const GraphRecord* record = FindGraph(graph);
  if (!record) return;
  DrawBlock(*record, x, y, 0, 0, record->surface.width, record->surface.height, trans);
}

void RasterRectGraph(int x, int y, int srcX, int srcY, int width, int height, int graph,
                     bool trans) {
  const GraphRecord* record = FindGraph(graph);
  if (!record) return;
  int64_t dx = x, dy = y, sx = srcX, sy = srcY, w = width, h = height;
  // A negative source origin moves the destination by the same amount, keeping pixels in place.
  if (sx < 0) dx -= sx, w += sx, sx = 0;
  if (sy < 0) dy -= sy, h += sy, sy = 0;
  w = std::min<int64_t>(w, record->surface.width - sx);
  h = std::min<int64_t>(h, record->surface.height - sy);
  if (w > 0 && h > 0) DrawBlock(*record, dx, dy, sx, sy, w, h, trans);
}

void RasterBox(int x1, int y1, int x2, int y2, uint32_t colour, bool fill) {
  const DrawState& state = CurrentDrawState();
  // The colour's own top byte is dropped; the fill is opaque before the state's alpha.
  uint32_t tinted = 0xFF000000u;
  for (int channel = 0; channel < 3; ++channel) {
    // Channel 0 is red in bits 16 to 23; value 200 with brightness 128 gives about 100.
    uint32_t value = (colour >> (16 - 8 * channel)) & 0xFFu;
    tinted |= Div255(value * state.bright[channel]) << (16 - 8 * channel);
  }
  int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  // Thin boxes are filled whole. Otherwise the side columns skip the corner rows so that no pixel
  // is blended twice.
  if (fill || right - left <= 2 || bottom - top <= 2) {
    FillBlock(left, top, right, bottom, tinted);
  } else {
    FillBlock(left, top, right, top + 1, tinted);
    FillBlock(left, bottom - 1, right, bottom, tinted);
    FillBlock(left, top + 1, left + 1, bottom - 1, tinted);
    FillBlock(right - 1, top + 1, right, bottom - 1, tinted);
  }
}
