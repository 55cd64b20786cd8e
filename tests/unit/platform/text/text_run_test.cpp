/*
 * Checks the width and placement of a run of text drawn with one face. Measured widths must equal
 * the sum of each character's advance, with double-byte characters split according to the
 * request's charset. Drawn ink must hang below the given top edge and stay within the face's
 * ascent plus descent.
 */
#include "platform/text/text_run.h"

#include <gtest/gtest.h>

#include "common/sjis.h"

TEST(TextRun, WidthIsTheSumOfAdvancesWithCharactersSplitByCharset) {
  const std::string gothic = Sjis("ＭＳ ゴシック");
  struct Case {
    std::string text;
    FontCharset charset;
    int ems_times_2;  // expected width in half ems
  };
  const Case cases[] = {
      {Sjis("漢字"), FontCharset::kShiftJis, 4},        {"AB", FontCharset::kShiftJis, 2},
      {Sjis("ｱ"), FontCharset::kShiftJis, 1},            // single-byte katakana
      {Sjis("漢") + "\x81", FontCharset::kShiftJis, 2},  // a lone lead byte draws nothing
      {Gbk("中文"), FontCharset::kGb2312, 4},           {"", FontCharset::kShiftJis, 0},
  };
  for (const Case& c : cases) {
    FontRequest font{gothic, 32, false, c.charset};
    // At 32 pixels a half em is 16, so "漢字" expects 4 × 16 = 64, and the stray trailing 0x81 adds
    // nothing to 漢's 32.
    EXPECT_EQ(MeasureTextRun(c.text, font), c.ems_times_2 * 16) << c.text;
  }
}

TEST(TextRun, LinesHangFromTheirTopAndStayInsideTheirHeight) {
  const std::string mincho = Sjis("ＭＳ 明朝");
  FontRequest font{mincho, 32, false, FontCharset::kShiftJis};
  std::optional<FaceMetrics> metrics = GetFaceMetrics(mincho, 32);
  ASSERT_TRUE(metrics.has_value());
  std::vector<uint8_t> pixels(128 * 128 * 4, 0);
  PixelTarget target{pixels.data(), 128, 128, 128 * 4};
  DrawTextRun(target, 10, 40, Sjis("漢字"), font, 0xFFFFFF);
  int top = 128, bottom = -1, left = 128, right = -1;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      if (pixels[(y * 128 + x) * 4] == 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  // The run was drawn with its top at y = 40 and its left at x = 10, and two 32-pixel characters
  // span at most 64 columns.
  EXPECT_GE(top, 40);
  EXPECT_LT(bottom, 40 + metrics->ascent + metrics->descent);
  EXPECT_GE(left, 10);
  EXPECT_LT(right, 10 + 64);
  EXPECT_GT(right - left, 40);  // two characters side by side
}
