/*
 * Tests the rule-graph fade by drawing a white graph over a black 256 x 1 screen through a rule
 * graph whose value at column x is x, so the grey left at each column is the weight given to that
 * rule value. Hard thresholds, soft bands against the float reference, the extreme borders,
 * weighting by draw and graph alpha, and clipping and refused ranges are covered.
 */
#include <gtest/gtest.h>

#include "draw_test_support.h"
#include "platform/draw.h"

namespace {

// A 256 x 1 rule graph whose rule value at x is x, made from a grey-palette PAL8 image as the
// transitions make theirs.
int MakeRuleRamp() {
  int image = MakePAL8ColorSoftImage(256, 1);
  uint8_t* indices = static_cast<uint8_t*>(GetImageAddressSoftImage(image));
  for (int i = 0; i < 256; ++i) {
    SetPaletteSoftImage(image, i, i, i, i, 0);
    indices[i] = static_cast<uint8_t>(i);
  }
  int rule = CreateBlendGraphFromSoftImage(image);
  DeleteSoftImage(image);
  return rule;
}

// The old picture (white) drawn over black through the ramp; returns the grey level per x.
std::vector<int> FadeRow(int border, int range) {
  int white = MakeGraphOfPixels(256, 1, [](int, int) { return 0xFFFFFFFFu; });
  int rule = MakeRuleRamp();
  PaintScreen(256, 1, 0);
  EXPECT_EQ(DrawBlendGraph(0, 0, white, 0, rule, border, range), 0);
  std::vector<int> levels;
  // White over black leaves equal channels, so the blue byte alone gives the level.
  for (int x = 0; x < 256; ++x) levels.push_back(static_cast<int>(ScreenPixel(x, 0) & 0xFF));
  DeleteGraph(white);
  DeleteGraph(rule);
  return levels;
}

}  // namespace

TEST(DrawBlendGraph, HardThresholdDrawsWhereTheRuleReachesTheBorder) {
  for (int border : {0, 1, 100, 254, 255}) {
    std::vector<int> row = FadeRow(border, 1);
    for (int x = 0; x < 256; ++x) {
      // Border 255 blanks even column 255, where the rule value reaches it.
      bool drawn = x >= border && border < 255;
      ASSERT_EQ(row[x], drawn ? 255 : 0) << "border " << border << " x " << x;
    }
  }
  EXPECT_EQ(FadeRow(50, 0), FadeRow(50, 1));
}

TEST(DrawBlendGraph, SoftBandOfRange64) {
  for (int border : {0, 32, 128, 200, 255}) {
    std::vector<int> row = FadeRow(border, 64);
    int partial = 0;
    for (int x = 0; x < 256; ++x) {
      double expected = ReferenceBandWeight(x, border, 64) * 255;
      ASSERT_NEAR(row[x], expected, 1.0) << "border " << border << " x " << x;
      if (x > 0) {
        ASSERT_GE(row[x], row[x - 1]);
      }
      if (row[x] > 0 && row[x] < 255) ++partial;
    }
    EXPECT_LE(partial, 64) << border;
    if (border == 128) {
      EXPECT_GE(partial, 60);
      // The band spans rule values 1.25 border - 64 .. 1.25 border: the old picture is gone
      // below it and whole above it.
      EXPECT_EQ(row[95], 0);
      EXPECT_GT(row[97], 0);
      EXPECT_LT(row[159], 255);
      EXPECT_EQ(row[161], 255);
    }
  }
}

TEST(DrawBlendGraph, BorderZeroKeepsTheOldPictureAndBorder255DrawsNothing) {
  for (int range : {1, 64, 128, 255}) {
    // At border 0, range 64 gives weight 4 (x + 64) / 255, already over 1 at column 0.
    EXPECT_EQ(FadeRow(0, range), std::vector<int>(256, 255)) << range;
    EXPECT_EQ(FadeRow(255, range), std::vector<int>(256, 0)) << range;
  }
  for (int range : {128, 255}) {
    std::vector<int> row = FadeRow(128, range);
    for (int x = 0; x < 256; ++x)
      ASSERT_NEAR(row[x], ReferenceBandWeight(x, 128, range) * 255, 1.0) << range << " x " << x;
  }
}

TEST(DrawBlendGraph, WeightTimesDrawAlphaAndGraphAlpha) {
  int rule = MakeRuleRamp();
  int half = MakeGraphOfPixels(256, 1, [](int, int) { return 0x80FFFFFFu; });
  PaintScreen(256, 1, 0);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 200);
  // Weight is graph alpha 128 times draw alpha 200 over 255 squared, about 0.39; column 9's rule
  // value is below border 10, so it stays black.
  DrawBlendGraph(0, 0, half, 1, rule, 10, 1);
  EXPECT_EQ(ScreenPixel(9, 0), 0xFF000000u);
  EXPECT_TRUE(PixelNear(ScreenPixel(10, 0),
                        ReferenceBlend(0xFFFFFFFFu, 0xFF000000u, 128 * 200 / 65025.0), 1));
  PaintScreen(256, 1, 0);
  // Flag 0 ignores the graph alpha, leaving weight 200 / 255.
  DrawBlendGraph(0, 0, half, 0, rule, 10, 1);
  EXPECT_TRUE(
      PixelNear(ScreenPixel(10, 0), ReferenceBlend(0xFFFFFFFFu, 0xFF000000u, 200 / 255.0), 1));
}

TEST(DrawBlendGraph, DrawIsLimitedToTheRuleGraphAndRangesAreChecked) {
  int rule = MakeRuleRamp();
  int tall = MakeGraphOfPixels(300, 2, [](int, int) { return 0xFFFFFFFFu; });
  PaintScreen(300, 2, 0);
  // Only the rule graph's 256 x 1 area is drawn; column 256 and row 1 stay black.
  ASSERT_EQ(DrawBlendGraph(0, 0, tall, 0, rule, 0, 1), 0);
  EXPECT_EQ(ScreenPixel(255, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ScreenPixel(256, 0), 0xFF000000u);
  EXPECT_EQ(ScreenPixel(0, 1), 0xFF000000u);
  EXPECT_EQ(DrawBlendGraph(0, 0, tall, 0, rule, 0, 100), -1);
  // Moved 250 left, the rule area's last column lands on screen column 5 of row 1, at full weight
  // for border 0.
  ASSERT_EQ(DrawBlendGraph(-250, 1, tall, 0, rule, 0, 64), 0);
  EXPECT_EQ(ScreenPixel(5, 1), 0xFFFFFFFFu);
  EXPECT_EQ(ScreenPixel(6, 1), 0xFF000000u);
}
