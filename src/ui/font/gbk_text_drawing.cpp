/*
 * Renders GB2312 text onto a scratch bitmap the size of a soft image, then folds its blue-channel
 * coverage into the image's pixels. Message text is tinted and gets a one-pixel outline as alpha.
 * Menu text is masked by a given colour and clipped to a width.
 */
#include "ui/font/gbk_text_drawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/config/registry_settings.h"
#include "platform/soft_image.h"
#include "platform/work_bitmap.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/font/glyph_render.h"

namespace {

// The darkest neighbour wins: the ink's coverage spread one pixel every way.
uint32_t OutlineAt(TBitmap& ink, int column, int row) {
  // This reads the blue byte of each 32-bit pixel, clamped at the bitmap's edges, so a corner
  // pixel looks at only four pixels.
  uint8_t most = 0;
  for (int y = std::max(row - 1, 0); y <= std::min(row + 1, ink.Height() - 1); ++y) {
    const uint8_t* line = ink.ScanLine(y);
    for (int x = std::max(column - 1, 0); x <= std::min(column + 1, ink.Width() - 1); ++x) {
      most = std::max(most, line[x * 4]);
    }
  }
  return most;
}

// The text's coverage on a bitmap the image's size, in the GB2312 character set.
void WriteGbkInk(TBitmap& ink, std::string_view text, int x, int y, int pixels) {
  TCanvas& canvas = ink.Canvas();
  canvas.font = MessageFont(pixels);
  canvas.font.charset = FontCharset::kGb2312;
  canvas.TextOut(x, y, text);
}

}  // namespace

void DrawGbkTextToSoftImage(std::string_view text, int x, int y, int image) {
  int width = 0;
  int height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return;
  TBitmap ink(width, height);
  WriteGbkInk(ink, text, x, y, gFontMetrics.base_size);
  // The message colour's top byte is dropped, because alpha comes from the outline instead.
  const uint32_t colour = static_cast<uint32_t>(gSystemVariables[SysMessageColour]) & 0xFFFFFF;
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = ink.ScanLine(row);
    uint32_t* out = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
    for (int column = 0; column < width; ++column) {
      uint32_t outline = OutlineAt(ink, column, row);
      // A pixel with no ink within one pixel is left as it was.
      if (outline == 0) continue;
      uint32_t grey = line[column * 4];
      // The result is OR-ed onto what is there. For example, grey 0x80 with colour 0xFF0000 gives
      // 0x800000, and the outline goes into the top byte.
      out[column] |= ((grey * 0x010101u) & colour) + (outline << 24);
    }
  }
}

void DrawGbkMenuText(std::string_view text, int x, int y, int image, uint32_t colour,
                     int max_width) {
  int width = 0;
  int height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return;
  TBitmap ink(width, height);
  WriteGbkInk(ink, text, x, y, kGbkMenuTextPixels);
  // Columns are clipped to the image and to max_width, and rows to the image's height.
  const int right = std::min(width, x + max_width);
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = ink.ScanLine(row);
    uint32_t* out = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
    for (int column = std::max(x, 0); column < right; ++column) {
      const uint32_t grey = line[column * 4];
      // The pixel is replaced, alpha included, and the colour's top byte masks that alpha; pixels
      // with zero grey keep their old value.
      if (grey != 0) out[column] = (grey * 0x01010101u) & colour;
    }
  }
}
