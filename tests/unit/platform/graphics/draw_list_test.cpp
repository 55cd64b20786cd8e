#include "platform/graphics/draw_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "draw_test_support.h"
#include "platform/draw.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// The sample title's frame in small: a clear, then a graph.
void DrawFrame(int graph) {
  ClearDrawScreen();
  DrawGraph(2, 2, graph, 1);
}

class DrawList : public ::testing::Test {
 protected:
  void SetUp() override {
    ResizeBackBuffer(8, 8);
    red_ = MakeGraphOfPixels(2, 2, [](int, int) { return kRed; });
  }
  int red_ = -1;
};

TEST_F(DrawList, AFrameEqualToTheLastIsNotComposedAgain) {
  DrawFrame(red_);
  EXPECT_EQ(ScreenPixel(2, 2), kRed);
  const uint64_t composed = BackBufferGeneration();
  DrawFrame(red_);
  EXPECT_EQ(ScreenPixel(2, 2), kRed);
  EXPECT_EQ(BackBufferGeneration(), composed);
  DrawFrame(red_);
  DrawGraph(5, 5, red_, 1);  // one more draw: composed
  EXPECT_EQ(ScreenPixel(5, 5), kRed);
  EXPECT_NE(BackBufferGeneration(), composed);
}

// Whatever lies under the draws, the graphs they name or the state they were made with: a
// change of any of them between two otherwise equal frames draws the frame again.
TEST_F(DrawList, AChangedGraphOrStateOrBackBufferIsComposedAgain) {
  DrawFrame(red_);
  EXPECT_EQ(ScreenPixel(2, 2), kRed);
  // The graph takes the black corner of the screen: same handle, new pixels.
  ASSERT_EQ(GetDrawScreenGraph(0, 0, 2, 2, red_), 0);
  DrawFrame(red_);
  EXPECT_EQ(ScreenPixel(2, 2), 0xFF000000u);

  const int blue = MakeGraphOfPixels(2, 2, [](int, int) { return kBlue; });
  DrawFrame(blue);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 0);
  DrawFrame(blue);
  EXPECT_EQ(ScreenPixel(2, 2), 0xFF000000u);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);

  DrawFrame(blue);
  EXPECT_EQ(ScreenPixel(2, 2), kBlue);
  BackBufferSurface().Row(2)[2] = kRed;
  DrawFrame(blue);
  EXPECT_EQ(ScreenPixel(2, 2), kBlue);
}

// Without a clear first a frame lays itself over the last picture, so equal draws still change it.
TEST_F(DrawList, DrawsOverTheLastPictureAreAlwaysComposed) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  ClearDrawScreen();
  DrawBox(0, 0, 8, 8, 0xFFFFFF, 1);
  const uint32_t once = ScreenPixel(0, 0);
  DrawBox(0, 0, 8, 8, 0xFFFFFF, 1);
  const uint32_t twice = ScreenPixel(0, 0);
  DrawBox(0, 0, 8, 8, 0xFFFFFF, 1);
  EXPECT_LT(once, twice);
  EXPECT_LT(twice, ScreenPixel(0, 0));
}

// A draw keeps the state and the graph of its call: a later state change or the graph's deletion
// before the picture is read does not reach it.
TEST_F(DrawList, ADrawIsComposedAsItWasCalled) {
  ClearDrawScreen();
  DrawGraph(0, 0, red_, 1);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 0);
  SetDrawBright(0, 0, 0);
  DrawGraph(4, 4, red_, 1);
  ASSERT_EQ(DeleteGraph(red_), 0);
  EXPECT_EQ(DrawGraph(6, 6, red_, 1), -1);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  SetDrawBright(255, 255, 255);
  EXPECT_EQ(ScreenPixel(0, 0), kRed);
  EXPECT_EQ(ScreenPixel(4, 4), 0xFF000000u);
  EXPECT_EQ(ScreenPixel(6, 6), 0xFF000000u);
}

// A draw that replaces the whole screen hides what was drawn before it; any other lets it show.
// Each frame is drawn over a green screen after a clear, and again over a black screen painted
// directly, which no draw can hide: the two must agree everywhere.
TEST_F(DrawList, OnlyAnOpaqueCopyOverTheWholeScreenHidesTheDrawsBeforeIt) {
  struct Case {
    int x, y, size;
    uint32_t pixel;
    int trans, blend;
  };
  const Case cases[] = {{0, 0, 8, kBlue, 1, 255},       {-1, -1, 10, kBlue, 1, 255},
                        {1, 0, 8, kBlue, 1, 255},       {0, 0, 7, kBlue, 1, 255},
                        {0, 0, 8, 0x800000FFu, 1, 255}, {0, 0, 8, 0x800000FFu, 0, 255},
                        {0, 0, 8, kBlue, 1, 128}};
  auto screen = [] {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pixels.push_back(ScreenPixel(x, y));
    return pixels;
  };
  for (const Case& c : cases) {
    const int cover = MakeGraphOfPixels(c.size, c.size, [&c](int, int) { return c.pixel; });
    auto drawFrame = [&] {
      DrawGraph(0, 0, red_, 1);
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, c.blend);
      DrawGraph(c.x, c.y, cover, c.trans);
      SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
      DrawGraph(6, 6, red_, 1);
    };
    PaintScreen(8, 8, 0xFF000000u);
    drawFrame();
    const std::vector<uint32_t> expected = screen();
    PaintScreen(8, 8, 0xFF00FF00u);
    ClearDrawScreen();
    drawFrame();
    EXPECT_EQ(screen(), expected) << c.x << " " << c.size << " " << c.pixel << " " << c.blend;
  }
}

// A frame that changes some draws of the last one is composed again only in the rows they write,
// before and now; the picture is the one composing the whole frame gives.
TEST_F(DrawList, AFrameThatChangesSomeDrawsGivesThePictureOfTheWholeFrame) {
  ResizeBackBuffer(8, 12);
  const int blue = MakeGraphOfPixels(8, 12, [](int x, int y) { return kBlue | (x * 20 + y) << 8; });
  const int glyph = MakeGraphOfPixels(2, 2, [](int x, int y) { return (x + y + 1) * 0x40FF0000u; });
  struct Frame {
    int glyph_x;
    int glyph_y;
    int alpha;
    int box_y;
  };
  const Frame first = {1, 1, 255, 8};
  const Frame changes[] = {
      {1, 1, 128, 8},   // a faded glyph
      {3, 6, 255, 8},   // a glyph moved down: its old rows come back
      {1, 1, 255, 10},  // a box moved
      {-1, -1, 0, 0},   // both at the top edge
  };
  auto draw = [&](const Frame& frame) {
    ClearDrawScreen();
    DrawGraph(0, 0, blue, 1);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, frame.alpha);
    DrawGraph(frame.glyph_x, frame.glyph_y, glyph, 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawBox(2, frame.box_y, 6, frame.box_y + 1, 0x00FF00, 1);
  };
  auto picture = [] {
    PixelView view = GetBackBufferView();
    return std::vector<uint8_t>(view.pixels, view.pixels + view.pitch * view.height);
  };
  for (const Frame& change : changes) {
    draw(first);
    picture();
    draw(change);
    const std::vector<uint8_t> changed = picture();
    BackBufferSurface();  // written outside the draws: the next frame is composed whole
    draw(change);
    EXPECT_EQ(changed, picture()) << change.glyph_x << "," << change.glyph_y << " " << change.alpha;
  }
  // The glyph's own pixels changing is a change of its draw as well.
  draw(first);
  picture();
  ASSERT_EQ(GetDrawScreenGraph(4, 4, 6, 6, glyph), 0);
  draw(first);
  EXPECT_EQ(ScreenPixel(1, 1), kBlue | (4 * 20 + 4) << 8);
}

TEST_F(DrawList, RefusedCallsReturnAtOnceAndDrawNothing) {
  EXPECT_EQ(DrawGraph(0, 0, 12345, 1), -1);
  EXPECT_EQ(DrawRotaGraph(0, 0, 1.0, 0.0, 12345, 1), -1);
  EXPECT_EQ(DrawBlendGraph(0, 0, red_, 1, red_, 0, 7), -1);
  EXPECT_EQ(DrawBlendGraph(0, 0, red_, 1, 12345, 0, 64), -1);
  const uint64_t before = BackBufferGeneration();
  GetBackBufferView();
  EXPECT_EQ(BackBufferGeneration(), before);
}

}  // namespace
