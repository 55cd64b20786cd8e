/*
 * Draws or measures a line of bytes in a font's charset. CharAt splits the bytes into character
 * codes, RasterizeChar gives each one's glyph, and the pen moves by the glyph's advance.
 * DrawTextRun blends each glyph's coverage into the target's B, G and R bytes with Mix.
 */
#include "platform/text/text_run.h"

#include <algorithm>
#include <optional>

#include "common/sjis.h"

namespace {

struct TextChar {
  uint32_t code;
  size_t length;
};

TextChar CharAt(std::string_view text, size_t position, FontCharset charset) {
  auto byte = static_cast<uint8_t>(text[position]);
  bool lead = (charset == FontCharset::kShiftJis && IsLeadByte(byte)) ||
              (charset == FontCharset::kGb2312 && IsGbkLeadByte(byte));
  // A lead byte that is the last byte of the text is taken as a one-byte code.
  if (!lead || position + 1 >= text.size()) return TextChar{byte, 1};
  // The two bytes make one code, lead byte high: 0x82 followed by 0xA0 gives 0x82A0.
  return TextChar{(uint32_t{byte} << 8) | static_cast<uint8_t>(text[position + 1]), 2};
}

uint8_t Mix(uint8_t under, uint8_t over, uint8_t coverage) {
  // Rounded division: coverage 255 gives `over`, 0 gives `under`, and under 0, over 255, coverage
  // 128 give (32640 + 127) / 255 = 128.
  return static_cast<uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
}

// Positions are 64-bit: a caller's far-off coordinates must clip, not overflow.
void BlendGlyph(const PixelTarget& target, int64_t left, int64_t top, const GlyphImage& glyph,
                uint32_t rgb) {
  // Split in B, G, R order to match the target's byte order.
  const uint8_t colour[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb >> 16)};
  // These bounds clip the glyph to the target: with top = -3 drawing starts at glyph row 3; when a
  // range is empty its loop does not run.
  int64_t first_row = std::max<int64_t>(0, -top);
  int64_t last_row = std::min<int64_t>(glyph.height, target.height - top);
  int64_t first_column = std::max<int64_t>(0, -left);
  int64_t last_column = std::min<int64_t>(glyph.width, target.width - left);
  for (int64_t row = first_row; row < last_row; ++row) {
    const uint8_t* coverage = glyph.coverage + row * glyph.pitch;
    uint8_t* pixel = target.pixels + (top + row) * target.pitch;
    for (int64_t column = first_column; column < last_column; ++column) {
      uint8_t* bgr = pixel + (left + column) * 4;
      for (int channel = 0; channel < 3; ++channel)
        bgr[channel] = Mix(bgr[channel], colour[channel], coverage[column]);
    }
  }
}

}  // namespace

void DrawTextRun(const PixelTarget& target, int x, int y, std::string_view text,
                 const FontRequest& font, uint32_t rgb) {
  std::optional<FaceMetrics> metrics = GetFaceMetrics(font.name, font.em_pixels);
  // A line starting below the target cannot show, so nothing is rasterised.
  if (!metrics || y >= target.height) return;
  int64_t pen = x;
  // Advances are never negative: once the pen passes the right edge the rest is out of view.
  for (size_t i = 0; i < text.size() && pen < target.width;) {
    TextChar character = CharAt(text, i, font.charset);
    i += character.length;
    std::optional<GlyphImage> glyph = RasterizeChar(font, character.code);
    // A code the font cannot give is skipped and does not move the pen.
    if (!glyph) continue;
    // An inkless glyph such as a space draws nothing but still advances.
    if (glyph->coverage)
      BlendGlyph(target, pen + glyph->left, int64_t{y} + metrics->ascent - glyph->top, *glyph, rgb);
    pen += glyph->advance;
  }
}

int MeasureTextRun(std::string_view text, const FontRequest& font) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    TextChar character = CharAt(text, i, font.charset);
    i += character.length;
    // The same advances as DrawTextRun, but summed for the whole text with no right-edge stop.
    if (std::optional<GlyphImage> glyph = RasterizeChar(font, character.code))
      width += glyph->advance;
  }
  return width;
}
