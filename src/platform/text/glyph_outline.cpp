/*
 * Answers GDI-style glyph and text-metric queries from the FreeType rasterizer. Glyph bitmaps are
 * returned as gray levels 0 to 64, with each row padded to four bytes.
 */
#include "platform/glyph_outline.h"

#include <cstring>
#include <optional>

#include "platform/text/glyph_raster.h"

namespace {

constexpr int kGrayLevels = 64;

uint8_t GrayLevel(uint8_t coverage) {
  // Scales 0..255 coverage to 0..64 with rounding: 255 gives (16320 + 127) / 255 = 64, and 128
  // gives (8192 + 127) / 255 = 32.
  return static_cast<uint8_t>((coverage * kGrayLevels + 127) / 255);
}

}  // namespace

uint32_t GetGlyphOutlineA(const TFont& font, uint32_t code, GlyphMetrics* metrics,
                          uint32_t buffer_size, uint8_t* buffer) {
  std::optional<GlyphImage> glyph = RasterizeChar(ToFontRequest(font), code);
  if (!glyph) return kGdiError;
  *metrics = GlyphMetrics{static_cast<uint32_t>(glyph->width), static_cast<uint32_t>(glyph->height),
                          glyph->left, glyph->top, glyph->advance};
  // A glyph with no image, such as a space, still fills the metrics and reports a size of zero.
  if (!glyph->coverage) return 0;
  // Rows are rounded up to a multiple of four bytes, so a width of 13 gives 16 bytes a row.
  uint32_t row_bytes = (static_cast<uint32_t>(glyph->width) + 3) & ~3u;
  uint32_t size = row_bytes * static_cast<uint32_t>(glyph->height);
  // A null buffer asks only for the size, so a caller can query first and then allocate.
  if (!buffer) return size;
  if (buffer_size < size) return kGdiError;
  std::memset(buffer, 0, size);
  for (int row = 0; row < glyph->height; ++row) {
    const uint8_t* from = glyph->coverage + row * glyph->pitch;
    uint8_t* to = buffer + row * row_bytes;
    for (int column = 0; column < glyph->width; ++column) to[column] = GrayLevel(from[column]);
  }
  return size;
}

bool GetTextMetricsA(const TFont& font, TextMetrics* metrics) {
  std::optional<FaceMetrics> face = GetFaceMetrics(font.name, FontEmPixels(font.size));
  if (!face) return false;
  *metrics = TextMetrics{face->ascent + face->descent, face->ascent, face->descent};
  return true;
}
