/*
 * Tests the renderer's basic draws with exact pixel checks on small back buffers: buffer size and
 * resizing, alpha weights against the float reference, the transparency flag, clipping in
 * DrawGraph, DrawRectGraph and DrawBox, argument checks of the state calls, and copying a screen
 * rectangle into a graph. Each check paints the screen a known colour, draws, and reads pixels
 * back.
 */
#include "platform/draw.h"

#include <gtest/gtest.h>

#include "draw_test_support.h"

namespace {

constexpr uint32_t kBackground = 0xFF204060u;

// Graph pixel (x, y) of the clipping tests: distinct per position, opaque.
uint32_t Tile(int x, int y) {
  // Red and green hold x + 1 and y + 1, so each position of a small graph gets its own colour and
  // none is black; alpha is opaque.
  return 0xFF000000u | static_cast<uint32_t>(x + 1) << 16 | static_cast<uint32_t>(y + 1) << 8 |
         0x99;
}

// Checks the whole screen against a graph of Tile pixels drawn with its top-left at (gx, gy),
// covering the graph's [sx, sx + w) x [sy, sy + h).
void ExpectTileAt(int gx, int gy, int sx, int sy, int w, int h) {
  PixelView view = GetBackBufferView();
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      // tx, ty are the graph pixel expected at screen (x, y).
      int tx = x - gx + sx, ty = y - gy + sy;
      bool covered = x >= gx && y >= gy && x < gx + w && y < gy + h;
      uint32_t expected = covered ? Tile(tx, ty) : kBackground;
      ASSERT_EQ(ScreenPixel(x, y), expected) << "screen " << x << "," << y;
    }
  }
}

}  // namespace

TEST(Draw, BackBufferDefaultsTo640x480AndResizesCleared) {
  PixelView view = GetBackBufferView();
  EXPECT_EQ(view.width, 640);
  EXPECT_EQ(view.height, 480);
  // Rows are packed: four bytes per pixel.
  EXPECT_EQ(view.pitch, 640 * 4);
  PaintScreen(4, 4, kBackground);
  ResizeBackBuffer(1280, 720);
  view = GetBackBufferView();
  EXPECT_EQ(view.width, 1280);
  EXPECT_EQ(view.height, 720);
  // The resized buffer reads opaque black.
  EXPECT_EQ(ScreenPixel(1279, 719), 0xFF000000u);
  // A zero width is ignored and the size stays.
  ResizeBackBuffer(0, 5);
  EXPECT_EQ(GetBackBufferView().width, 1280);
}

TEST(Draw, AlphaWeightsFollowTheFloatReference) {
  const uint32_t colours[] = {0x00FFFFFFu, 0x01FF8000u, 0x80C0A0E0u, 0xFE123456u, 0xFF7F00FFu};
  // 256 must act as 255, as the std::min in the weight below shows.
  const int params[] = {0, 1, 100, 255, 256};
  const int brights[] = {255, 128};
  for (uint32_t colour : colours) {
    int graph = MakeGraphOfPixels(1, 1, [&](int, int) { return colour; });
    for (int param : params) {
      for (int trans : {0, 1}) {
        for (int bright : brights) {
          PaintScreen(2, 1, kBackground);
          SetDrawBlendMode(DX_BLENDMODE_ALPHA, param);
          SetDrawBright(bright, 255, bright);
          ASSERT_EQ(DrawGraph(0, 0, graph, trans), 0);
          double sourceAlpha = trans ? (colour >> 24) : 255.0;
          // For example 0x80C0A0E0 at param 100 with the flag: 128 × 100 / 65025, about 0.197.
          double weight = sourceAlpha * std::min(param, 255) / (255.0 * 255.0);
          const double factors[3] = {double(bright), 255.0, double(bright)};
          uint32_t expected = ReferenceBlend(colour, kBackground, weight, factors);
          // Weights 0 and 1 must be exact; others may miss by one per channel.
          bool exact = weight == 0.0 || weight == 1.0;
          EXPECT_TRUE(PixelNear(ScreenPixel(0, 0), expected, exact ? 0 : 1))
              << std::hex << colour << std::dec << " param " << param << " trans " << trans
              << " bright " << bright;
          EXPECT_EQ(ScreenPixel(1, 0), kBackground);
        }
      }
    }
  }
}

TEST(Draw, TransparencyFlagZeroIgnoresAlphaAndOpaqueSourcesCopyExactly) {
  int graph = MakeGraphOfPixels(2, 1, [](int x, int) { return x ? 0x00ABCDEFu : 0xFF123456u; });
  PaintScreen(2, 1, kBackground);
  DrawGraph(0, 0, graph, 0);
  EXPECT_EQ(ScreenPixel(0, 0), 0xFF123456u);
  // Flag 0 copies the colour with alpha set to 255, even from alpha 0.
  EXPECT_EQ(ScreenPixel(1, 0), 0xFFABCDEFu);
  PaintScreen(2, 1, kBackground);
  DrawGraph(0, 0, graph, 1);
  EXPECT_EQ(ScreenPixel(0, 0), 0xFF123456u);
  EXPECT_EQ(ScreenPixel(1, 0), kBackground);
}

TEST(Draw, DrawGraphClipsAtEveryEdge) {
  // Partly off each edge and corner, just past each edge, and far off; every call still returns 0.
  const int positions[][2] = {{0, 0}, {-2, 1}, {5, 1}, {1, -3}, {1, 3}, {-3, -3},
                              {5, 3}, {-4, 0}, {8, 0}, {0, -4}, {0, 6}, {-100, -100}};
  int graph = MakeGraphOfPixels(4, 4, Tile);
  for (auto& p : positions) {
    PaintScreen(8, 6, kBackground);
    ASSERT_EQ(DrawGraph(p[0], p[1], graph, 1), 0);
    ExpectTileAt(p[0], p[1], 0, 0, 4, 4);
  }
}

TEST(Draw, DrawRectGraphClipsTheSourceRectangle) {
  struct Case {
    int x, y, srcX, srcY, w, h;
    int gx, gy, sx, sy, cw, ch;  // what lands: graph part [sx, sx + cw) x [sy, sy + ch) at gx, gy
  };
  // Source parts outside the graph are dropped and the screen position shifts by the dropped
  // amount; an empty width or height draws nothing yet returns 0.
  const Case cases[] = {
      {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2},
      {1, 1, -1, 0, 3, 1, 2, 1, 0, 0, 2, 1},  // source left of the graph: shifted right
      {0, 0, 2, 2, 9, 9, 0, 0, 2, 2, 2, 2},   // source past the graph's end
      {6, 4, 0, 0, 4, 4, 6, 4, 0, 0, 2, 2},   // screen edge
      {0, 0, 1, 1, 0, 3, 0, 0, 0, 0, 0, 0},   // width below 1
      {0, 0, 1, 1, 3, -1, 0, 0, 0, 0, 0, 0},
  };
  int graph = MakeGraphOfPixels(4, 4, Tile);
  for (const Case& c : cases) {
    PaintScreen(8, 6, kBackground);
    ASSERT_EQ(DrawRectGraph(c.x, c.y, c.srcX, c.srcY, c.w, c.h, graph, 1), 0);
    ExpectTileAt(c.gx, c.gy, c.sx, c.sy, c.cw, c.ch);
  }
}

TEST(Draw, DrawBoxIsHalfOpenInAnyCornerOrder) {
  PaintScreen(6, 6, kBackground);
  // Corners given in reverse still fill x 1..3, y 1..2, and the colour's zero alpha byte is drawn
  // opaque.
  DrawBox(4, 3, 1, 1, 0x00FF0000u, 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(ScreenPixel(x, y), x >= 1 && x < 4 && y >= 1 && y < 3 ? 0xFFFF0000u : kBackground)
          << x << "," << y;

  PaintScreen(6, 6, kBackground);
  // Fill 0 draws a one-pixel outline of the same half-open rectangle.
  DrawBox(0, 0, 5, 4, 0xFF0000FFu, 0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      bool edge = x < 5 && y < 4 && (x == 0 || x == 4 || y == 0 || y == 3);
      EXPECT_EQ(ScreenPixel(x, y), edge ? 0xFF0000FFu : kBackground) << x << "," << y;
    }
  }

  PaintScreen(2, 1, kBackground);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  SetDrawBright(255, 0, 255);
  // Clipped to screen pixel (0, 0): bright green 0 removes green and the weight is 128 / 255.
  DrawBox(-5, -5, 1, 9, 0xFFFFFFFFu, 1);
  const double factors[3] = {255, 0, 255};
  EXPECT_TRUE(PixelNear(ScreenPixel(0, 0),
                        ReferenceBlend(0xFFFFFFFFu, kBackground, 128 / 255.0, factors), 1));
  EXPECT_EQ(ScreenPixel(1, 0), kBackground);
}

TEST(Draw, StateCallsCheckTheirArguments) {
  EXPECT_EQ(SetDrawScreen(DX_SCREEN_BACK), 0);
  EXPECT_EQ(SetDrawScreen(0), -1);
  EXPECT_EQ(SetDrawBlendMode(7, 100), -1);
  EXPECT_EQ(SetDrawMode(5), -1);
  int graph = MakeGraphOfPixels(1, 1, [](int, int) { return 0xFFFFFFFFu; });
  PaintScreen(1, 1, 0);
  // A negative alpha draws nothing, like 0.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, -20);
  DrawGraph(0, 0, graph, 0);
  EXPECT_EQ(ScreenPixel(0, 0), 0xFF000000u);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  DrawGraph(0, 0, graph, 0);
  EXPECT_EQ(ScreenPixel(0, 0), 0xFFFFFFFFu);
  ClearDrawScreen();
  EXPECT_EQ(ScreenPixel(0, 0), 0xFF000000u);
}

TEST(Draw, CaptureCopiesTheScreenRectangle) {
  PaintScreen(8, 6, kBackground);
  int tiles = MakeGraphOfPixels(4, 4, Tile);
  DrawGraph(2, 1, tiles, 0);
  int capture = MakeGraph(4, 4);
  // The rectangle's right and bottom are exclusive: (2, 1)-(6, 5) is 4 x 4.
  ASSERT_EQ(GetDrawScreenGraph(2, 1, 6, 5, capture), 0);
  PaintScreen(8, 6, kBackground);
  DrawGraph(2, 1, capture, 1);
  ExpectTileAt(2, 1, 0, 0, 4, 4);

  // A rectangle starting off screen keeps its origin at the graph's (0, 0).
  ASSERT_EQ(GetDrawScreenGraph(-1, 0, 3, 4, capture), 0);
  PaintScreen(8, 6, kBackground);
  // Capture column 0 holds screen column -1 and is skipped; columns 1..3 return to screen columns
  // 0..2, so the tile shows at (2, 1) as before.
  DrawRectGraph(0, 0, 1, 0, 3, 4, capture, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(ScreenPixel(x, y), x >= 2 && y >= 1 ? Tile(x - 2, y - 1) : kBackground);

  // A rectangle starting at the right edge and an invalid handle are both refused.
  EXPECT_EQ(GetDrawScreenGraph(8, 0, 12, 4, capture), -1);
  EXPECT_EQ(GetDrawScreenGraph(0, 0, 4, 4, -1), -1);
}
