/*
 * Checks GetGlyphOutlineA and GetTextMetricsA, which render one character of a TFont into a grey
 * bitmap and report glyph and line metrics. The bitmap has black_box_y rows of grey levels from 0
 * to 64. Each row is padded with zeros to a multiple of four bytes, and the return value is the
 * byte count. Codes that are no character in the font's charset, sizes of zero or below, and
 * buffers that are too small give kGdiError. A call with size 0 and no buffer returns the size
 * needed. Point sizes become pixels at 96 dpi.
 */
#include "platform/glyph_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/sjis.h"

namespace {

// Large enough for any glyph rendered here, up to 48 points.
constexpr uint32_t kBufferSize = 65536;

TFont Gothic(int size, bool bold = false) {
  TFont font;
  font.name = Sjis("ＭＳ ゴシック");
  font.size = size;
  font.bold = bold;
  return font;
}

// Packs the bytes high first, so a two-byte character b1 b2 becomes b1 << 8 | b2 and a single byte
// stays as it is.
uint32_t CodeOf(const std::string& character) {
  uint32_t code = 0;
  for (char byte : character) code = (code << 8) | static_cast<uint8_t>(byte);
  return code;
}

struct Outline {
  uint32_t result;
  GlyphMetrics metrics;
  std::vector<uint8_t> pixels;
};

Outline Render(const TFont& font, uint32_t code) {
  // The buffer is filled with 0xEE first, so any byte the call writes outside the bitmap stands
  // out.
  Outline outline{0, {}, std::vector<uint8_t>(kBufferSize, 0xEE)};
  outline.result =
      GetGlyphOutlineA(font, code, &outline.metrics, kBufferSize, outline.pixels.data());
  return outline;
}

}  // namespace

TEST(GlyphOutline, KanaAndKanjiRenderWithSaneMetricsAtEachSize) {
  for (const char* character : {"あ", "漢"}) {
    for (int points : {12, 24, 48}) {
      SCOPED_TRACE(std::string(character) + " at " + std::to_string(points));
      TFont font = Gothic(points);
      int em = FontEmPixels(points);
      TextMetrics text;
      ASSERT_TRUE(GetTextMetricsA(font, &text));
      Outline glyph = Render(font, CodeOf(Sjis(character)));
      ASSERT_NE(glyph.result, kGdiError);
      const GlyphMetrics& m = glyph.metrics;
      // Rows round up to four bytes; for example, a black box 21 wide takes 24 bytes per row.
      uint32_t row_bytes = (m.black_box_x + 3) / 4 * 4;
      EXPECT_EQ(glyph.result, row_bytes * m.black_box_y);
      // Full-width characters fill most of the em square and stay inside the line.
      EXPECT_GE(m.black_box_x * 2, static_cast<uint32_t>(em));
      EXPECT_LE(m.black_box_x, static_cast<uint32_t>(em));
      EXPECT_GE(m.black_box_y * 2, static_cast<uint32_t>(em));
      EXPECT_LE(m.black_box_y, static_cast<uint32_t>(em));
      EXPECT_GE(m.origin_x, 0);
      EXPECT_GT(m.origin_y, 0);
      EXPECT_LE(m.origin_y, text.ascent);
      EXPECT_EQ(m.cell_inc_x, em);
      EXPECT_GT(text.ascent, em / 2);
      EXPECT_LE(text.ascent, em * 3 / 2);
      EXPECT_EQ(text.height, text.ascent + text.descent);
      // Padding bytes are zero and nothing is written past the bitmap.
      for (uint32_t row = 0; row < m.black_box_y; ++row) {
        for (uint32_t column = m.black_box_x; column < row_bytes; ++column)
          EXPECT_EQ(glyph.pixels[row * row_bytes + column], 0);
      }
      // The byte just past the bitmap must still hold the fill value.
      EXPECT_EQ(glyph.pixels[glyph.result], 0xEE);
    }
  }
}

TEST(GlyphOutline, GrayLevelsSpanZeroToSixtyFour) {
  Outline glyph = Render(Gothic(24), CodeOf(Sjis("漢")));
  ASSERT_GT(glyph.result, 0u);
  ASSERT_NE(glyph.result, kGdiError);
  std::vector<uint8_t> levels(glyph.pixels.begin(), glyph.pixels.begin() + glyph.result);
  EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), 0);
  EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 64);
  // Levels reach both 0 and 64 and include values in between.
  EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](uint8_t v) { return v > 0 && v < 64; }));
}

TEST(GlyphOutline, BlanksAreEmptyButStillAdvance) {
  for (uint32_t code : {uint32_t{' '}, CodeOf(Sjis("　"))}) {
    Outline glyph = Render(Gothic(24), code);
    // Blanks produce a zero-byte bitmap but still move the pen forward.
    EXPECT_EQ(glyph.result, 0u) << code;
    EXPECT_GT(glyph.metrics.cell_inc_x, 0) << code;
  }
}

TEST(GlyphOutline, CodesThatAreNoCharacterFail) {
  // 0x80 and 0x8540 are unassigned in code page 932; "AB" as one code is two characters.
  for (uint32_t code : {0x80u, 0x8540u, 0x4142u, 0x12345u}) {
    Outline glyph = Render(Gothic(24), code);
    EXPECT_EQ(glyph.result, kGdiError) << code;
    // A failing call writes nothing into the buffer.
    EXPECT_EQ(glyph.pixels[0], 0xEE) << code;
  }
}

TEST(GlyphOutline, BoldIsWiderThanRegular) {
  for (int points : {12, 24, 48}) {
    for (const char* character : {"あ", "漢", "l"}) {
      Outline regular = Render(Gothic(points), CodeOf(Sjis(character)));
      Outline bold = Render(Gothic(points, true), CodeOf(Sjis(character)));
      EXPECT_GT(bold.metrics.black_box_x, regular.metrics.black_box_x) << character << points;
      EXPECT_GT(bold.metrics.cell_inc_x, regular.metrics.cell_inc_x) << character << points;
      // Bold widens the ink and the advance but keeps the height.
      EXPECT_EQ(bold.metrics.black_box_y, regular.metrics.black_box_y) << character << points;
    }
  }
}

TEST(GlyphOutline, SizeQueryAndTooSmallBuffer) {
  TFont font = Gothic(24);
  GlyphMetrics metrics;
  // A zero size with no buffer only asks how many bytes the bitmap needs.
  uint32_t needed = GetGlyphOutlineA(font, CodeOf(Sjis("漢")), &metrics, 0, nullptr);
  ASSERT_GT(needed, 0u);
  ASSERT_NE(needed, kGdiError);
  std::vector<uint8_t> buffer(needed);
  // A buffer one byte short fails instead of being filled in part.
  EXPECT_EQ(GetGlyphOutlineA(font, CodeOf(Sjis("漢")), &metrics, needed - 1, buffer.data()),
            kGdiError);
  EXPECT_EQ(GetGlyphOutlineA(font, CodeOf(Sjis("漢")), &metrics, needed, buffer.data()), needed);
}

TEST(GlyphOutline, UnusableSizesFail) {
  GlyphMetrics metrics;
  TextMetrics text;
  for (int points : {0, -5}) {
    EXPECT_EQ(GetGlyphOutlineA(Gothic(points), 'A', &metrics, 0, nullptr), kGdiError) << points;
    EXPECT_FALSE(GetTextMetricsA(Gothic(points), &text)) << points;
  }
}

TEST(GlyphOutline, CodesAreReadInTheFontsCharset) {
  // D6 D0 is "中" in GBK; in code page 932 D6 is a single-byte katakana, so it is no character.
  TFont font = Gothic(24);
  uint32_t code = CodeOf(Gbk("中"));
  GlyphMetrics metrics;
  // The default charset is Shift-JIS, where this code fails; it succeeds once the charset is
  // GB2312.
  EXPECT_EQ(GetGlyphOutlineA(font, code, &metrics, 0, nullptr), kGdiError);
  font.charset = FontCharset::kGb2312;
  uint32_t gbk = GetGlyphOutlineA(font, code, &metrics, 0, nullptr);
  EXPECT_GT(gbk, 0u);
  EXPECT_NE(gbk, kGdiError);
}

TEST(GlyphOutline, PointSizesBecomePixelsAtNinetySixDpi) {
  EXPECT_EQ(GetDeviceCaps(LOGPIXELSX), 96);
  struct Case {
    int points;
    int pixels;
  };
  // Pixels are points * 96 / 72 rounded to nearest: 10 gives 13.33, so 13; 11 gives 14.67, so 15.
  // Sizes of zero or below give 0.
  for (Case c : {Case{12, 16}, {24, 32}, {48, 64}, {9, 12}, {10, 13}, {11, 15}, {0, 0}, {-3, 0}})
    EXPECT_EQ(FontEmPixels(c.points), c.pixels) << c.points;
}
