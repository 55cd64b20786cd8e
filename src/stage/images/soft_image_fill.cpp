/*
 * Fills or outlines rectangles by writing the pixel words of 32-bit soft images directly. Both
 * functions fetch the buffer and its size, then let SortAndLimit order and clamp the corners, so
 * every row and column used lies within the image. Rows are addressed as y * width.
 */
#include "stage/images/soft_image_fill.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/soft_image.h"

namespace {

struct PixelRect {
  int left, top, right, bottom;
};

// The corners sorted and limited to width x height.
PixelRect SortAndLimit(int x1, int y1, int x2, int y2, int width, int height) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clamping to width rather than width - 1 keeps right exclusive. For example, x1 = -5 and x2 =
  // 700 on a 640-wide image give [0, 640).
  return {std::clamp(x1, 0, width), std::clamp(y1, 0, height), std::clamp(x2, 0, width),
          std::clamp(y2, 0, height)};
}

void FillRow(uint32_t* row, int from, int to, uint32_t colour) {
  std::fill(row + from, row + to, colour);
}

}  // namespace

void FillSoftImageRect(int image, int x1, int y1, int x2, int y2, uint32_t colour) {
  int width = 0, height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return;
  PixelRect rect = SortAndLimit(x1, y1, x2, y2, width, height);
  for (int y = rect.top; y < rect.bottom; ++y) {
    FillRow(pixels + static_cast<size_t>(y) * width, rect.left, rect.right, colour);
  }
}

void DrawSoftImageFrame(int image, int x1, int y1, int x2, int y2, uint32_t colour) {
  int width = 0, height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return;
  PixelRect rect = SortAndLimit(x1, y1, x2, y2, width, height);
  // Without this return, the bottom - 1 and right - 1 indexes below would fall outside an empty
  // rectangle.
  if (rect.left == rect.right || rect.top == rect.bottom) return;
  auto row = [&](int y) { return pixels + static_cast<size_t>(y) * width; };
  FillRow(row(rect.top), rect.left, rect.right, colour);
  // For a one-row rectangle this writes the same row as the top line.
  FillRow(row(rect.bottom - 1), rect.left, rect.right, colour);
  // The sides skip the top and bottom rows, which are already filled. In a one-column rectangle,
  // left and right - 1 are the same pixel.
  for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
    row(y)[rect.left] = colour;
    row(y)[rect.right - 1] = colour;
  }
}
