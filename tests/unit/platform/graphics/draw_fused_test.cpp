/*
 * Checks that a fade frame's copy and blend, composed in one pass, give the same pixels as when an
 * empty box forces two passes. Each case clears the screen, copies an under graph covering it,
 * then blends a covering graph at a draw alpha and bright, directly or through a rule graph; the
 * screens of the two runs must match exactly.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "draw_test_support.h"
#include "platform/draw.h"

namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 5;
// Marks a case drawn with DrawGraph instead of DrawBlendGraph.
constexpr int kNoRule = -1;

// alphaBits 0xFF000000 makes every pixel opaque; 0 keeps the random alpha.
int RandomGraph(int width, int height, unsigned seed, uint32_t alphaBits) {
  std::mt19937 random(seed);
  return MakeGraphOfPixels(width, height,
                           [&random, alphaBits](int, int) { return random() | alphaBits; });
}

std::vector<uint32_t> Screen() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(ScreenPixel(x, y));
  return pixels;
}

}  // namespace

// A fade's frame, a copy over the screen and a blend of another picture over it at one alpha or
// through a rule graph, is composed in one pass; a draw that writes nothing between the two keeps
// them two passes, and both give the same pixels.
TEST(DrawFused, ACopyAndABlendOverTheScreenGiveThePixelsOfTwoPasses) {
  ResizeBackBuffer(kWidth, kHeight);
  // Under graphs are a row taller, drawn at y -1, and the translucent one two columns wider, drawn
  // at x -2 or -1, so each covers the whole 37 x 5 screen.
  const int opaqueUnder = RandomGraph(kWidth, kHeight + 1, 1, 0xFF000000u);
  const int translucentUnder = RandomGraph(kWidth + 2, kHeight + 1, 2, 0);
  // At (-3, -2) the 40 x 7 over and rule graphs cover the screen exactly as well.
  const int over = RandomGraph(kWidth + 3, kHeight + 2, 3, 0);
  const int rule = RandomGraph(kWidth + 3, kHeight + 2, 4, 0xFF000000u);
  struct Case {
    int under, underX;
    int alpha;
    int red, green, blue;
    int border, range;
  };
  const Case cases[] = {
      {opaqueUnder, 0, 0, 255, 255, 255, kNoRule, 0},
      {opaqueUnder, 0, 1, 255, 255, 255, kNoRule, 0},
      {opaqueUnder, 0, 128, 255, 255, 255, kNoRule, 0},
      {opaqueUnder, 0, 254, 255, 255, 255, kNoRule, 0},
      {opaqueUnder, 0, 255, 255, 255, 255, kNoRule, 0},
      {translucentUnder, -2, 0, 255, 255, 255, kNoRule, 0},
      {translucentUnder, -2, 77, 255, 255, 255, kNoRule, 0},
      {translucentUnder, -1, 200, 255, 255, 255, kNoRule, 0},
      {opaqueUnder, 0, 0, 200, 100, 0, kNoRule, 0},
      {opaqueUnder, 0, 128, 200, 100, 0, kNoRule, 0},
      {translucentUnder, -2, 255, 10, 255, 90, kNoRule, 0},
      {translucentUnder, -2, 33, 10, 255, 90, kNoRule, 0},
      {opaqueUnder, 0, 255, 255, 255, 255, 0, 64},
      {opaqueUnder, 0, 255, 255, 255, 255, 128, 64},
      {opaqueUnder, 0, 255, 255, 255, 255, 255, 64},
      {translucentUnder, -2, 255, 255, 255, 255, 100, 1},
      {translucentUnder, -2, 255, 255, 255, 255, 200, 255},
      {opaqueUnder, 0, 0, 255, 255, 255, 60, 128},
      {opaqueUnder, 0, 90, 200, 100, 0, 60, 128},
      {translucentUnder, -1, 255, 10, 255, 90, 180, 64},
  };
  for (const Case& c : cases) {
    auto draw = [&c, over, rule](bool apart) {
      ClearDrawScreen();
      DrawGraph(c.underX, -1, c.under, 0);
      // A zero-size box writes no pixel but stands between the copy and the blend.
      if (apart) DrawBox(0, 0, 0, 0, 0xFFFFFF, 1);
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, c.alpha);
      SetDrawBright(c.red, c.green, c.blue);
      if (c.border == kNoRule) {
        DrawGraph(-3, -2, over, 0);
      } else {
        DrawBlendGraph(-3, -2, over, 0, rule, c.border, c.range);
      }
      // Bright and blend mode return to 255 and no blend so each case starts alike.
      SetDrawBright(255, 255, 255);
      SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
      return Screen();
    };
    const std::vector<uint32_t> twoPasses = draw(true);
    EXPECT_EQ(draw(false), twoPasses)
        << c.alpha << " " << c.red << " " << c.underX << " " << c.border << " " << c.range;
  }
}
