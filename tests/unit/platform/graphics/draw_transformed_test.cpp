/*
 * Tests stretched, turned and four-corner draws (DrawExtendGraph, DrawRotaGraph, DrawRotaGraph2,
 * DrawModiGraph) pixel by pixel against what the picture should put on a small back buffer. Each
 * test builds a graph from a colour function with MakeGraphOfPixels, paints the screen with
 * PaintScreen, draws, and reads the result with ScreenPixel, usually through ExpectScreen. Nearest
 * draws must match Tile exactly. Bilinear draws are checked against ReferenceBilinear, a
 * floating-point model, within one level. Where a draw lands whole source pixels on whole screen
 * pixels, both modes must give exact copies.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "draw_test_support.h"
#include "platform/draw.h"

namespace {

// Opaque colour that PaintScreen fills with and that ExpectScreen expects wherever its function
// returns 0.
constexpr uint32_t kBackground = 0xFF204060u;

// Gives each small coordinate its own opaque colour. Red rises 40 per column from 10, green rises
// 50 per row from 5, and blue mixes both, cut to a byte. Example: Tile(1, 2) has red 50 (0x32),
// green 105 (0x69) and blue (7 + 26) * 9 = 297 & 0xFF = 41 (0x29), giving 0xFF326929.
uint32_t Tile(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x * 40 + 10) << 16 |
         static_cast<uint32_t>(y * 50 + 5) << 8 |
         static_cast<uint32_t>((x * 7 + y * 13) * 9 & 0xFF);
}

// Expects the screen to hold expected(x, y), or the background where it returns 0.
void ExpectScreen(const std::function<uint32_t(int, int)>& expected, int tolerance = 0) {
  // ASSERT_TRUE returns from this helper at the first wrong pixel, so a bad draw reports one
  // coordinate instead of flooding the log.
  PixelView view = GetBackBufferView();
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      uint32_t want = expected(x, y);
      ASSERT_TRUE(PixelNear(ScreenPixel(x, y), want ? want : kBackground, tolerance))
          << "screen " << x << "," << y;
    }
  }
}

// Bilinear sample of a w x h picture at the continuous point (u, v), pixel centres at i + 0.5,
// edges repeated; colour weighted by alpha when weighByAlpha.
uint32_t ReferenceBilinear(const std::function<uint32_t(int, int)>& picture, int w, int h, double u,
                           double v, bool weighByAlpha) {
  // Moves pixel centres onto whole numbers: u = 1.5 gives su = 1.0, x0 = 1 and fx = 0, so pixel 1
  // alone is taken.
  double su = u - 0.5, sv = v - 0.5;
  double x0 = std::floor(su), y0 = std::floor(sv), fx = su - x0, fy = sv - y0;
  double alpha = 0, colour[3] = {0, 0, 0}, total = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      // Clamping repeats the edge pixels. Example: u = 0.2 gives su = -0.3, x0 = -1 and fx = 0.7;
      // both columns clamp to 0, so pixel 0 gets the full weight.
      int px = std::clamp(static_cast<int>(x0) + i, 0, w - 1);
      int py = std::clamp(static_cast<int>(y0) + j, 0, h - 1);
      double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      uint32_t p = picture(px, py);
      double a = ChannelOf(p, 24);
      // Alpha always sums the plain weights. With weighByAlpha, colour is also weighted by each
      // corner's alpha and divided by that total, so a fully transparent corner adds no colour.
      double share = weighByAlpha ? weight * a : weight;
      alpha += weight * a;
      total += share;
      for (int k = 0; k < 3; ++k) colour[k] += share * ChannelOf(p, 16 - 8 * k);
    }
  }
  uint32_t result = static_cast<uint32_t>(std::lround(alpha)) << 24;
  for (int k = 0; k < 3; ++k)
    result |= static_cast<uint32_t>(total > 0 ? std::lround(colour[k] / total) : 0) << (16 - 8 * k);
  return result;
}

}  // namespace

// The target rectangle (2,1)-(7,5) is exactly the 5x4 graph's size. Both sampling modes must
// therefore copy Tile with no tolerance.
TEST(DrawTransformed, OneToOneStretchIsAnExactCopyInBothModes) {
  int graph = MakeGraphOfPixels(5, 4, Tile);
  for (int mode : {DX_DRAWMODE_NEAREST, DX_DRAWMODE_BILINEAR}) {
    PaintScreen(9, 7, kBackground);
    SetDrawMode(mode);
    ASSERT_EQ(DrawExtendGraph(2, 1, 7, 5, graph, 0), 0);
    ExpectScreen(
        [](int x, int y) { return x >= 2 && x < 7 && y >= 1 && y < 5 ? Tile(x - 2, y - 1) : 0; });
  }
}

TEST(DrawTransformed, ExtendNearestAndReversedRectanglesMirror) {
  struct Case {
    int x1, y1, x2, y2;
    bool mirrorX, mirrorY;
  };
  // Swapping x1 and x2 or y1 and y2 mirrors the picture. With x1 = 5 and x2 = 1, screen column x
  // shows graph column 4 - x, so x = 1 shows column 3 and x = 4 shows column 0.
  const Case cases[] = {{1, 1, 5, 5, false, false},
                        {5, 1, 1, 5, true, false},
                        {1, 5, 5, 1, false, true},
                        {5, 5, 1, 1, true, true}};
  int graph = MakeGraphOfPixels(4, 4, Tile);
  for (const Case& c : cases) {
    PaintScreen(7, 7, kBackground);
    ASSERT_EQ(DrawExtendGraph(c.x1, c.y1, c.x2, c.y2, graph, 1), 0);
    ExpectScreen([&](int x, int y) -> uint32_t {
      if (x < 1 || x >= 5 || y < 1 || y >= 5) return 0;
      return Tile(c.mirrorX ? 4 - x : x - 1, c.mirrorY ? 4 - y : y - 1);
    });
  }
  // Stretching the 4x4 graph over 8x8 makes each graph pixel a 2x2 block, so screen (x, y) holds
  // Tile(x / 2, y / 2).
  PaintScreen(8, 8, kBackground);
  DrawExtendGraph(0, 0, 8, 8, graph, 1);
  ExpectScreen([](int x, int y) { return Tile(x / 2, y / 2); });
  // A zero-width rectangle and one reaching far past the screen are both still accepted with 0.
  EXPECT_EQ(DrawExtendGraph(3, 3, 3, 6, graph, 1), 0);
  EXPECT_EQ(DrawExtendGraph(-20, -20, 40, 40, graph, 1), 0);
}

TEST(DrawTransformed, BilinearSamplesFollowTheFloatReference) {
  auto picture = [](int x, int y) { return Tile(x * 2, y * 3); };
  int graph = MakeGraphOfPixels(3, 2, picture);
  SetDrawMode(DX_DRAWMODE_BILINEAR);
  PaintScreen(9, 6, kBackground);
  DrawExtendGraph(1, 1, 8, 6, graph, 0);
  ExpectScreen(
      [&](int x, int y) -> uint32_t {
        // The 3x2 picture stretched to 7x5 at (1, 1) ends at screen row 5, the screen's last row,
        // so only the right edge needs a bound.
        if (x < 1 || y < 1 || x >= 8) return 0;
        // The screen pixel centre is mapped back into the picture by the inverse scale, 3/7 across
        // and 2/5 down. Example: x = 1 gives u = 0.5 * 3 / 7 ≈ 0.214, which falls in the clamped
        // left edge.
        double u = (x + 0.5 - 1) * 3 / 7.0, v = (y + 0.5 - 1) * 2 / 5.0;
        return ReferenceBilinear(picture, 3, 2, u, v, false) | 0xFF000000u;
      },
      1);
}

TEST(DrawTransformed, BilinearWeighsColourByAlpha) {
  // A transparent red pixel next to opaque blue lends no red to the mix.
  auto picture = [](int x, int) { return x ? 0x00FF0000u : 0xFF0000FFu; };
  int graph = MakeGraphOfPixels(2, 1, picture);
  SetDrawMode(DX_DRAWMODE_BILINEAR);
  PaintScreen(8, 1, 0);
  DrawExtendGraph(0, 0, 8, 1, graph, 1);
  for (int x = 0; x < 8; ++x) {
    // The 2-pixel picture spans 8 columns, so u = (x + 0.5) / 4. Example: x = 3 gives u = 0.875,
    // su = 0.375 and fx = 0.375. Blue then has weight 0.625 and transparent red lends none, giving
    // alpha ≈ 159 and pure blue.
    uint32_t sample = ReferenceBilinear(picture, 2, 1, (x + 0.5) / 4, 0.5, true);
    // The sample is blended over the opaque black screen by its own alpha.
    uint32_t expected = ReferenceBlend(sample, 0xFF000000u, ChannelOf(sample, 24) / 255.0);
    EXPECT_TRUE(PixelNear(ScreenPixel(x, 0), expected, 1)) << x;
    // The red channel must stay exactly zero in every column, not just within tolerance.
    EXPECT_EQ((ScreenPixel(x, 0) >> 16) & 0xFF, 0u) << x;
  }
}

TEST(DrawTransformed, RotationByNinetyDegreesMovesEveryPixelExactly) {
  int graph = MakeGraphOfPixels(4, 2, Tile);
  for (int mode : {DX_DRAWMODE_NEAREST, DX_DRAWMODE_BILINEAR}) {
    SetDrawMode(mode);
    PaintScreen(14, 14, kBackground);
    ASSERT_EQ(DrawRotaGraph(10, 10, 1.0, std::numbers::pi / 2, graph, 1), 0);
    // Clockwise on screen: graph pixel (i, j) lands on (10 - j, 8 + i).
    ExpectScreen([](int x, int y) -> uint32_t {
      // This inverts the mapping in the comment above. Graph pixel (0, 0) lands on (10, 8), and
      // (3, 1) lands on (9, 11). A quarter turn puts every centre on a source centre, so both
      // modes must match exactly.
      int i = y - 8, j = 10 - x;
      return i >= 0 && i < 4 && j >= 0 && j < 2 ? Tile(i, j) : 0;
    });
  }
}

TEST(DrawTransformed, RotaScaleTurnAndCentrePoint) {
  int graph = MakeGraphOfPixels(4, 2, Tile);
  PaintScreen(12, 8, kBackground);
  // Scale 2 about centre (6, 4) makes the 4x2 graph cover 8x4 screen pixels from (2, 2) to (10,
  // 6).
  DrawRotaGraph(6, 4, 2.0, 0.0, graph, 1);
  ExpectScreen([](int x, int y) -> uint32_t {
    return x >= 2 && x < 10 && y >= 2 && y < 6 ? Tile((x - 2) / 2, (y - 2) / 2) : 0;
  });
  PaintScreen(12, 8, kBackground);
  // The extra argument 1 mirrors horizontally: screen x = 4 shows graph column 3.
  DrawRotaGraph(6, 4, 1.0, 0.0, graph, 1, 1);
  ExpectScreen([](int x, int y) -> uint32_t {
    return x >= 4 && x < 8 && y >= 3 && y < 5 ? Tile(7 - x, y - 3) : 0;
  });
  PaintScreen(12, 8, kBackground);
  // The graph point (1, 2) is placed at (5, 5), which puts the graph's top-left corner at (4, 3).
  DrawRotaGraph2(5, 5, 1, 2, 1.0, 0.0, graph, 1);
  ExpectScreen([](int x, int y) -> uint32_t {
    return x >= 4 && x < 8 && y >= 3 && y < 5 ? Tile(x - 4, y - 3) : 0;
  });
  PaintScreen(12, 8, kBackground);
  // Zero, negative and vanishing scales still return 0 but draw nothing, as the check of the
  // untouched screen below confirms.
  for (double scale : {0.0, -1.0, 1e-300})
    EXPECT_EQ(DrawRotaGraph(6, 4, scale, 0.5, graph, 1), 0) << scale;
  ExpectScreen([](int, int) { return 0u; });
  // A huge scale spreads the graph's centre pixels over the screen.
  EXPECT_EQ(DrawRotaGraph(6, 4, 1e300, 1.0, graph, 1), 0);
  EXPECT_NE(ScreenPixel(0, 0), kBackground);
}

TEST(DrawTransformed, ModiGraphOfTheGraphsOwnRectangleDrawsEachPixelOnce) {
  int graph = MakeGraphOfPixels(5, 3, Tile);
  // With half-alpha blending, any pixel drawn twice along the seam between the quad's two
  // triangles would come out darker than DrawGraph's single blend.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  PaintScreen(9, 6, kBackground);
  DrawGraph(2, 1, graph, 1);
  std::vector<uint32_t> expected(GetBackBufferView().width * GetBackBufferView().height);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) expected[y * 9 + x] = ScreenPixel(x, y);
  PaintScreen(9, 6, kBackground);
  // Corners in the order top-left, top-right, bottom-right, bottom-left, tracing the 5x3 graph's
  // own rectangle at (2, 1).
  ASSERT_EQ(DrawModiGraph(2, 1, 7, 1, 7, 4, 2, 4, graph, 1), 0);
  ExpectScreen([&](int x, int y) { return expected[y * 9 + x]; });
}

TEST(DrawTransformed, MirroredModiGraphsDraw) {
  struct Case {
    int corners[8];
    bool mirrorX, mirrorY;
  };
  // Each case lists the same rectangle's corners with left and right swapped, top and bottom
  // swapped, or both. The first case starts at (5, 1), which mirrors the picture horizontally.
  const Case cases[] = {{{5, 1, 1, 1, 1, 4, 5, 4}, true, false},
                        {{1, 4, 5, 4, 5, 1, 1, 1}, false, true},
                        {{5, 4, 1, 4, 1, 1, 5, 1}, true, true}};
  int graph = MakeGraphOfPixels(4, 3, Tile);
  for (const Case& c : cases) {
    PaintScreen(7, 6, kBackground);
    const int* p = c.corners;
    ASSERT_EQ(DrawModiGraph(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], graph, 1), 0);
    ExpectScreen([&](int x, int y) -> uint32_t {
      if (x < 1 || x >= 5 || y < 1 || y >= 4) return 0;
      // The graph has 3 rows, so a vertical mirror maps screen row y to graph row 3 - y.
      return Tile(c.mirrorX ? 4 - x : x - 1, c.mirrorY ? 3 - y : y - 1);
    });
  }
}

TEST(DrawTransformed, ModiGraphSplitsAlongTheTopLeftToBottomRightDiagonal) {
  int graph = MakeGraphOfPixels(4, 4, Tile);
  PaintScreen(6, 10, kBackground);
  // The top-right triangle keeps the picture's scale; the other half stretches to twice the
  // height along the left edge.
  DrawModiGraph(0, 0, 4, 0, 4, 4, 0, 8, graph, 1);
  // In the lower-left triangle, pixel centres map to graph x = sx and graph y = (sx + sy) / 2. So
  // (1.5, 5.5) samples (1.5, 3.5), which is Tile(1, 3), while (3, 6) lies past the edge x + y = 8
  // and stays background.
  EXPECT_EQ(ScreenPixel(3, 1), Tile(3, 1));
  EXPECT_EQ(ScreenPixel(2, 1), Tile(2, 1));
  EXPECT_EQ(ScreenPixel(1, 5), Tile(1, 3));
  EXPECT_EQ(ScreenPixel(0, 6), Tile(0, 3));
  EXPECT_EQ(ScreenPixel(3, 6), kBackground);
}

TEST(DrawTransformed, DegenerateModiGraphsDrawNothing) {
  // Quads whose corners all coincide, lie on one diagonal line or lie on one horizontal line have
  // no area. Each must return 0 and leave the whole screen background.
  const int quads[][8] = {{1, 1, 1, 1, 1, 1, 1, 1},
                          {0, 0, 2, 2, 4, 4, 6, 6},
                          {0, 3, 6, 3, 6, 3, 0, 3},
                          // Beyond the renderer's coordinate range: refused.
                          {0, 0, 1 << 30, 0, 1 << 30, 1 << 30, 0, 1 << 30}};
  int graph = MakeGraphOfPixels(4, 4, Tile);
  for (auto& q : quads) {
    PaintScreen(7, 7, kBackground);
    ASSERT_EQ(DrawModiGraph(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], graph, 1), 0);
    ExpectScreen([](int, int) { return 0u; });
  }
}

// Every output pixel's place in the picture is computed afresh: a two-pixel picture stretched
// across 1280 pixels changes colour exactly at the middle, and the bilinear ramp is symmetric.
TEST(DrawTransformed, LongStretchesLandEveryPixelInItsPlace) {
  // A red left pixel and a blue right pixel, so the stretched row is a mirror image of itself with
  // red and blue swapped.
  auto picture = [](int x, int) { return x ? 0xFF0000FFu : 0xFFFF0000u; };
  int graph = MakeGraphOfPixels(2, 1, picture);
  PaintScreen(1280, 1, kBackground);
  SetDrawMode(DX_DRAWMODE_NEAREST);
  DrawExtendGraph(0, 0, 1280, 1, graph, 1);
  // Nearest sampling gives each picture pixel 640 columns, so the colour must switch exactly
  // between columns 639 and 640.
  EXPECT_EQ(ScreenPixel(639, 0), 0xFFFF0000u);
  EXPECT_EQ(ScreenPixel(640, 0), 0xFF0000FFu);

  SetDrawMode(DX_DRAWMODE_BILINEAR);
  for (int transFlag : {0, 1}) {
    DrawExtendGraph(0, 0, 1280, 1, graph, transFlag);
    for (int x = 0; x < 640; ++x) {
      // Column x and column 1279 - x sit at mirrored distances from the picture's centre, so the
      // red of one must match the blue of the other within a level.
      uint32_t left = ScreenPixel(x, 0), right = ScreenPixel(1279 - x, 0);
      ASSERT_NEAR(left >> 16 & 0xFF, right & 0xFF, 1) << x << " trans " << transFlag;
      ASSERT_NEAR(left & 0xFF, right >> 16 & 0xFF, 1) << x << " trans " << transFlag;
    }
  }
}

// Drawn at its own size, a picture is copied whatever the call: the same pixels as DrawGraph.
TEST(DrawTransformed, OneToOneRotaAndModiDrawsAreCopies) {
  auto picture = [](int x, int y) {
    return static_cast<uint32_t>(x * 50 + y * 9) << 24 | Tile(x, y);
  };
  int graph = MakeGraphOfPixels(4, 6, picture);
  SetDrawMode(DX_DRAWMODE_BILINEAR);
  PaintScreen(12, 12, kBackground);
  DrawGraph(3, 2, graph, 1);
  std::vector<uint32_t> copied;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) copied.push_back(ScreenPixel(x, y));
  for (int call = 0; call < 3; ++call) {
    PaintScreen(12, 12, kBackground);
    // The 4x6 graph centred on (5, 5) starts at (3, 2), the same place DrawGraph drew it.
    if (call == 0) DrawRotaGraph(5, 5, 1.0, 0.0, graph, 1, 0);
    if (call == 1) DrawModiGraph(3, 2, 7, 2, 7, 8, 3, 8, graph, 1);
    // The rotated, four-corner and stretched draws must each reproduce DrawGraph bit for bit, even
    // in bilinear mode.
    if (call == 2) DrawExtendGraph(3, 2, 7, 8, graph, 1);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(ScreenPixel(x, y), copied[static_cast<size_t>(y * 12 + x)])
            << "call " << call << " at " << x << "," << y;
  }
}
