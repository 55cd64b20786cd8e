/*
 * Checks where a symbol's frame is drawn and how. ManpuFrameQuad is compared with a
 * double-precision reference that turns the frame's corners in the picture plane, about the
 * vertical axis and about the horizontal axis, then projects them by depth. The quad tests check
 * which corner lands in each drawing position and which frame's graph is used once the back shows.
 * DrawManpus is then run on a painted 64 x 48 screen to check layers, alpha, sub-sprite placement
 * and the loading of off-memory frames.
 */
#include "stage/manpu/manpu_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "../../platform/graphics/draw_test_support.h"
#include "common/screen_origin.h"
#include "manpu_fixture.h"
#include "stage/manpu/manpu_slots.h"

namespace {

struct Vector {
  double x, y, z;
};
using Matrix = std::array<std::array<double, 3>, 3>;

// Product of a 3 x 3 matrix with a column vector.
Vector Times(const Matrix& m, Vector v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The corner (top-left, top-right, bottom-right, bottom-left) of a w x h frame as the slot turns
// it: in the picture plane, then about the vertical axis, then about the horizontal axis, each
// a rotation matrix in double precision, then seen from the depth.
Vector Reference(const ManpuSlot& s, int corner, int w, int h) {
  // 256 angle units make a full turn, so 64 is a quarter turn and 128 a half.
  const double unit = std::numbers::pi / 128;
  const double a = s.angle * unit, b = s.turn * unit, c = s.tilt * unit;
  const Matrix plane = {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
  const Matrix turn = {{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
  const Matrix tilt = {{{1, 0, 0}, {0, std::cos(c), -std::sin(c)}, {0, std::sin(c), std::cos(c)}}};
  // The half sizes use integer arithmetic with zoom in thousandths before becoming doubles. A
  // 40-wide frame at zoom 1500 gives 40 * 1500 / 2000 = 30.
  const double hw = static_cast<double>(w * s.zoom / 2000);
  const double hh = static_cast<double>(h * s.zoom / 2000);
  const std::array<Vector, 4> corners = {{{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}}};
  Vector p = Times(tilt, Times(turn, Times(plane, corners[static_cast<size_t>(corner)])));
  // A positive depth scales each point by (depth + z) / depth, so at depth 500 a point with z = 50
  // grows by 1.1. A depth of 0 or below leaves the points flat.
  const double scale = s.depth > 0 ? (s.depth + p.z) / s.depth : 1.0;
  return {scale * p.x + gScreenOriginX + s.x_offset + s.anchor_x,
          scale * p.y + gScreenOriginY + s.y_offset + s.anchor_y, p.z};
}

// Corner indices in the order Reference takes them.
enum { kTL, kTR, kBR, kBL };

// One pose of the slot, the corner order the quad should come out in, and the 1-based frame whose
// graph it should map.
struct QuadCase {
  const char* what;
  int angle, turn, tilt, zoom, depth;
  bool next_frame;
  std::array<int, 4> order;  // the corners DrawModiGraph gets, in its order
  int frame;                 // whose graph is mapped
};

class ManpuQuadTest : public ::testing::TestWithParam<QuadCase> {};

// A 40 x 20 frame 1 (and a frame 2 unless told) around (100, 80), at a screen origin of (10, 5).
TEST_P(ManpuQuadTest, CornersFollowTheReferenceInTheirDrawingOrder) {
  const QuadCase& c = GetParam();
  ManpuSlot& s = gManpuSlots[0];
  s.state = kManpuRunning;
  s.frame_count = 2;
  s.frames[0] = {-1, MakeGraph(40, 20), 40, 20, ""};
  // Frame 2 gets a graph only when the case asks for one, which checks what happens when there is
  // no back frame.
  s.frames[1] = {-1, c.next_frame ? MakeGraph(40, 20) : -1, 40, 20, ""};
  s.current_frame = 1;
  s.anchor_x = 100;
  s.anchor_y = 80;
  s.x_offset = 3;
  s.y_offset = -2;
  s.angle = c.angle;
  s.turn = c.turn;
  s.tilt = c.tilt;
  s.zoom = c.zoom;
  s.depth = c.depth;
  gScreenOriginX = 10;
  gScreenOriginY = 5;
  const ManpuQuad quad = ManpuFrameQuad(s);
  for (size_t k = 0; k < 4; ++k) {
    const Vector want = Reference(s, c.order[k], 40, 20);
    // Each point is compared within one pixel of the reference corner named by the case's order.
    EXPECT_NEAR(quad.corners[k].x, want.x, 1.0) << c.what << ", point " << k;
    EXPECT_NEAR(quad.corners[k].y, want.y, 1.0) << c.what << ", point " << k;
  }
  EXPECT_EQ(quad.graph, s.frames[static_cast<size_t>(c.frame - 1)].graph) << c.what;
  // The screen origin is a shared global, so it is set back for later tests.
  gScreenOriginX = 0;
  gScreenOriginY = 0;
}

// A turn or tilt of 96 units shows the back. A turn swaps left and right, a tilt swaps top and
// bottom, and either one alone maps frame 2. Both together bring frame 1 back. With no graph for
// frame 2, the front frame and its order stay.
INSTANTIATE_TEST_SUITE_P(
    Turns, ManpuQuadTest,
    ::testing::Values(
        QuadCase{"upright", 0, 0, 0, 1000, 1000, true, {kTL, kTR, kBR, kBL}, 1},
        QuadCase{"turned a quarter: a line", 0, 64, 0, 1000, 1000, true, {kTL, kTR, kBR, kBL}, 1},
        QuadCase{"turned to its back", 0, 96, 0, 1000, 1000, true, {kTR, kTL, kBL, kBR}, 2},
        QuadCase{"tilted to its back", 0, 0, 96, 1000, 1000, true, {kBL, kBR, kTR, kTL}, 2},
        QuadCase{"turned and tilted", 0, 96, 96, 1000, 1000, true, {kBR, kBL, kTL, kTR}, 1},
        QuadCase{
            "turned without a next frame", 0, 96, 0, 1000, 1000, false, {kTL, kTR, kBR, kBL}, 1},
        QuadCase{
            "angled, zoomed, tilted near", 32, 0, 20, 1500, 500, true, {kTL, kTR, kBR, kBL}, 1},
        QuadCase{"no depth projects flat", 0, 40, 0, 1000, 0, true, {kTL, kTR, kBR, kBL}, 1}),
    [](const ::testing::TestParamInfo<QuadCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
      return name;
    });

TEST(ManpuQuad, AQuarterTurnIsAVerticalLine) {
  ManpuSlot& s = gManpuSlots[0];
  s.frame_count = 1;
  s.frames[0] = {-1, MakeGraph(40, 20), 40, 20, ""};
  s.current_frame = 1;
  s.anchor_x = 100;
  s.turn = 64;
  // A quarter turn of 64 units brings every corner's x onto the anchor at 100, so the quad
  // collapses to a vertical line.
  for (const ManpuQuad::Point& p : ManpuFrameQuad(s).corners) EXPECT_EQ(p.x, 100);
}

class ManpuDrawTest : public ManpuTest {
 protected:
  void SetUp() override {
    ManpuTest::SetUp();
    // Every drawing test starts from a black 64 x 48 screen.
    PaintScreen(64, 48, 0x000000);
  }
  // Marks the slot as running in the given layer, with its anchor at (20, 20).
  static void Show(ManpuSlot& s, int layer) {
    s.state = kManpuRunning;
    s.layer = layer;
    s.anchor_x = 20;
    s.anchor_y = 20;
  }
};

TEST_F(ManpuDrawTest, SymbolsDrawInTheirLayerWithTheirAlpha) {
  ManpuSlot& s = gManpuSlots[1];
  Show(s, 1);
  s.frame_count = 1;
  s.frames[0] = {-1, MakeGraphOfPixels(8, 8, [](int, int) { return 0xFFFF0000u; }), 8, 8, ""};
  s.current_frame = 1;
  s.alpha = 128;
  DrawManpus(0);
  EXPECT_EQ(ScreenPixel(20, 20) & 0xFFFFFF, 0x000000u) << "layer 1 is not drawn with layer 0";
  DrawManpus(1);
  // Red at alpha 128 over black blends to a red channel of about 0x80. The point (10, 10) lies
  // outside the 8 x 8 frame, which spans 16 to 23 around the anchor.
  EXPECT_TRUE(PixelNear(ScreenPixel(20, 20), 0xFF800000u, 1));
  EXPECT_EQ(ScreenPixel(10, 10) & 0xFFFFFF, 0x000000u);
}

TEST_F(ManpuDrawTest, SubSpritesSitAroundTheAnchorOrAtTheirOwnPoint) {
  ManpuSlot& s = gManpuSlots[0];
  Show(s, 0);
  s.frame_count = 1;
  s.frames[0] = {-1, MakeGraphOfPixels(4, 4, [](int, int) { return 0xFF00FF00u; }), 4, 4, ""};
  // The fields follow the order the # command gives them: frame, x, y, alpha, zoom, angle.
  s.sub_sprites[2] = {1, 10, 5, 255, 1000, 0};
  s.sub_sprites[3] = {2, 0, 0, 255, 1000, 0};  // past the frame count: nothing
  DrawManpus(0);
  // Relative placing centres the 4 x 4 frame on (30, 25), covering x 28 to 31 and y 23 to 26, so
  // (32, 27) stays black.
  EXPECT_EQ(ScreenPixel(28, 23) & 0xFFFFFF, 0x00FF00u) << "centred on anchor + (10, 5)";
  EXPECT_EQ(ScreenPixel(32, 27) & 0xFFFFFF, 0x000000u);
  PaintScreen(64, 48, 0x000000);
  s.absolute_sub_sprites = 1;
  DrawManpus(0);
  // Absolute placing puts the frame's top-left corner on the sub-sprite's own point.
  EXPECT_EQ(ScreenPixel(10, 5) & 0xFFFFFF, 0x00FF00u) << "top-left corner at (10, 5)";
  EXPECT_EQ(ScreenPixel(9, 5) & 0xFFFFFF, 0x000000u);
}

TEST_F(ManpuDrawTest, AnOffMemorySymbolHoldsTheShownFramesPictureOnly) {
  // No definition lines are needed, since only the archive pictures F1 and F2 are loaded by name
  // while drawing.
  Install({}, {Flat("F1", 6, 6), Flat("F2", 8, 8)});
  ManpuSlot& s = gManpuSlots[0];
  Show(s, 1);
  s.off_memory = 1;
  s.frame_count = 2;
  s.frames[0].file = "F1";
  s.frames[1].file = "F2";
  s.current_frame = 1;
  DrawManpus(1);
  // Drawing loads the shown frame's picture and records its number in loaded_frame.
  EXPECT_EQ(s.loaded_frame, 1);
  EXPECT_EQ(s.frames[0].width, 6);
  EXPECT_EQ(ScreenPixel(20, 20), 0xFF406080u);
  s.current_frame = 2;
  DrawManpus(1);
  EXPECT_EQ(s.loaded_frame, 2);
  // Moving to frame 2 frees frame 1's picture and graph, so only the shown frame's picture is
  // held.
  EXPECT_EQ(s.frames[0].image, -1);
  EXPECT_EQ(s.frames[0].graph, -1);
  EXPECT_NE(s.frames[1].graph, -1);
}

}  // namespace
