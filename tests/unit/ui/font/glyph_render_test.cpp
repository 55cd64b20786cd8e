/*
 * Tests the glyph renderer: sized glyphs drawn into two planes, the blur and the grey scaling used
 * on a plane, heart sampling, and how the atlas draws the heart picture and gaiji pictures. The
 * sized planes hold two planes of SizedGlyphWidth x SizedGlyphHeight bytes, and the second one is
 * the outline. The atlas tests build the atlas and read slots through SlotOf, then find the ink
 * with InkBox.
 */
#include "ui/font/glyph_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "../message_font_fixture.h"
#include "core/config/game_config.h"
#include "core/pictures/glyph_canvas.h"
#include "core/pictures/heart_picture.h"
#include "platform/soft_image.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/gaiji.h"

namespace {

constexpr uint16_t kKan = 0x8ABF;      // 漢
constexpr uint16_t kDiamond = 0x819F;  // ◆

// The planes are copied because the next RenderGlyph writes over the same buffer.
std::vector<uint8_t> SizedPlanes(uint16_t code, int size) {
  RenderGlyph(code, size);
  const uint8_t* planes = SizedGlyphPlanes();
  size_t bytes = static_cast<size_t>(SizedGlyphWidth(size)) * SizedGlyphHeight(size) * 2;
  return std::vector<uint8_t>(planes, planes + bytes);
}

// A 64 x 64 heart picture of one blue level.
void UseFlatHeart(uint8_t blue) {
  gHeartPicture.width = 64;
  gHeartPicture.height = 64;
  gHeartPicture.pixels.assign(64 * 64 * 3, 0);
  // Only the first byte of each three-byte pixel is set.
  for (size_t i = 0; i < gHeartPicture.pixels.size(); i += 3) gHeartPicture.pixels[i] = blue;
}

// The bounding box of the ink of a grey plane: left, top, right, bottom (inclusive).
std::array<int, 4> InkBox(const std::vector<uint8_t>& planes, int width, int height) {
  // It starts from an inverted box, so a plane without ink returns left = width and right = -1;
  // only the first plane is read.
  std::array<int, 4> box{width, height, -1, -1};
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      if (planes[static_cast<size_t>(row) * width + column] == 0) continue;
      box = {std::min(box[0], column), std::min(box[1], row), std::max(box[2], column),
             std::max(box[3], row)};
    }
  }
  return box;
}

}  // namespace

TEST(GlyphRender, BlurOfAHandWorkedPlane) {
  const std::array<uint8_t, 25> source = {
      0, 0, 0,   0,   0,    //
      0, 0, 0,   0,   0,    //
      0, 0, 100, 0,   0,    //
      0, 0, 0,   255, 255,  //
      0, 0, 0,   255, 255,
  };
  std::array<uint8_t, 25> destination;
  destination.fill(7);
  // At (2, 2): 100 doubled plus the corner 255 halved is 327, and 327 x 512 >> 11 = 81; at (1, 1)
  // only the corner 100 halved counts, 50 x 512 >> 11 = 12.
  BlurGlyphPlane(source.data(), destination.data(), 5, 512, 5);
  // Sums of the 3 x 3 weights (corners halved, centre doubled) x 512 >> 11; (3, 3) sums 1197,
  // past 0x80000 once scaled, and saturates. The border keeps what was there.
  const std::array<uint8_t, 25> expected = {
      7, 7,  7,   7,   7,  //
      7, 12, 25,  12,  7,  //
      7, 25, 81,  120, 7,  //
      7, 12, 120, 255, 7,  //
      7, 7,  7,   7,   7,
  };
  EXPECT_EQ(destination, expected);
  BlurGlyphPlane(source.data(), destination.data(), 5, 384, 5);
  EXPECT_EQ(destination[2 * 5 + 2], 61);  // 327 x 384 >> 11
}

TEST(GlyphRender, GreyLevelsBecomePlaneValues) {
  const struct {
    int level;
    uint8_t value;
  } cases[] = {{0, 0}, {1, 4}, {63, 252}, {64, 255}, {200, 255}};
  // A level is multiplied by four and capped at 255: 63 gives 252, and 64 would give 256, so it
  // gives 255.
  for (const auto& c : cases) EXPECT_EQ(PlaneGrey(c.level), c.value) << c.level;
}

TEST(GlyphRender, HeartSamplingReadsNothingPastThePicture) {
  UseFlatHeart(200);
  const struct {
    int column, row;
    int value;
  } cases[] = {
      {10, 10, 200},  // inside: the three neighbours are 200
      {99, 0, 170},   // fx 633: P(63, 0) x 17 + P(64, 0) x 3, P(64, 0) = 0
      {0, 99, 170},   // fy 633: P(0, 63) x 17 + P(0, 64) x 3
      {99, 99, 140},  // both: P(63, 63) x 14
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SampleHeart(c.column, c.row, 100, 100), c.value) << c.column << "," << c.row;
  }
  // A zero width samples nothing and gives 0.
  EXPECT_EQ(SampleHeart(0, 0, 0, 10), 0);
}

using GlyphRenderTest = MessageFontTest;

TEST_F(GlyphRenderTest, SizedGlyphsFitTheirPlanesAtAnySize) {
  for (int size : {10, 24, 200}) {
    std::vector<uint8_t> planes = SizedPlanes(kKan, size);
    int width = SizedGlyphWidth(size);
    int height = SizedGlyphHeight(size);
    std::array<int, 4> box = InkBox(planes, width, height);
    EXPECT_GT(box[2] - box[0], size / 2) << size;
    EXPECT_GT(box[3] - box[1], size / 2) << size;
    // Across sizes 10, 24 and 200, the ink spans more than half the size on both axes.
    EXPECT_GE(box[0], 2) << size;  // sized glyphs sit two pixels right
  }
}

TEST_F(GlyphRenderTest, AnOutlineNeverDependsOnTheGlyphBefore) {
  std::vector<uint8_t> alone = SizedPlanes('A', 30);
  // A much larger glyph drawn in between must leave nothing behind in the next render.
  SizedPlanes(kKan, 200);
  EXPECT_EQ(SizedPlanes('A', 30), alone);
  size_t plane = alone.size() / 2;
  // The second plane, the outline, has ink for 'A'.
  EXPECT_TRUE(std::any_of(alone.begin() + static_cast<long>(plane), alone.end(),
                          [](uint8_t v) { return v != 0; }));
}

TEST_F(GlyphRenderTest, BlanksAndBadSizesComeOutEmpty) {
  std::vector<uint8_t> space = SizedPlanes(0x8140, 20);
  EXPECT_TRUE(std::all_of(space.begin(), space.end(), [](uint8_t v) { return v == 0; }));
  SizedPlanes(kKan, 20);
  // Drawing the space right after 漢 must clear the planes, not leave the kanji in them.
  RenderGlyph(0x8140, 20);
  EXPECT_TRUE(std::all_of(SizedGlyphPlanes(), SizedGlyphPlanes() + space.size(),
                          [](uint8_t v) { return v == 0; }));
  RenderGlyph(kKan, -5);  // nothing to render into
}

TEST_F(GlyphRenderTest, RenderingKeepsTheCanvasFont) {
  CreateWorkBitmap();
  TCanvas& canvas = gWorkBitmap->Canvas();
  canvas.font.name = "Debug";
  canvas.font.size = 9;
  canvas.brush_color = 0x123456;
  // In both primitive modes the canvas's font and brush are put back after rendering.
  for (int primitive : {0, 1}) {
    gFontSettings.primitive = primitive;
    RenderGlyph(kKan, 30);
    EXPECT_EQ(canvas.font.name, "Debug");
    EXPECT_EQ(canvas.font.size, 9);
    EXPECT_EQ(canvas.brush_color, 0x123456u);
  }
}

TEST_F(GlyphRenderTest, PrimitiveModeTakesTheCanvasOutputFourPixelsDown) {
  gFontSettings.primitive = 1;
  BuildFontAtlas();
  std::vector<uint8_t> planes = SlotOf('A');
  std::array<int, 4> box = InkBox(planes, gFontMetrics.cell_width, gFontMetrics.cell_height);
  // Primitive mode draws the ink no higher than row 4.
  EXPECT_GE(box[1], 4);
  EXPECT_GT(box[3] - box[1], 10);
}

TEST_F(GlyphRenderTest, HeartPictureReplacesTheDiamond) {
  BuildFontAtlas();
  std::vector<uint8_t> diamond = SlotOf(kDiamond);
  gConfig[190] = 1;
  UseFlatHeart(200);
  BuildFontAtlas();
  std::vector<uint8_t> heart = SlotOf(kDiamond);
  int width = gFontMetrics.cell_width;
  std::array<int, 4> box = InkBox(heart, width, gFontMetrics.cell_height);
  // The heart's ink starts on row 4 of the cell.
  EXPECT_EQ(box[1], 4);
  // A flat picture fills the diamond's whole box.
  int area = (box[2] - box[0] + 1) * (box[3] - box[1] + 1);
  EXPECT_EQ(Inked(heart), area);
  // The diamond's own glyph does not fill its box, so a flat heart can be told from it.
  EXPECT_LT(Inked(diamond), area);
  EXPECT_EQ(heart[static_cast<size_t>(box[1]) * width + box[0]], 255);
}

TEST_F(GlyphRenderTest, GaijiPictureFillsTheCellLessEightByTenFourPixelsDown) {
  // A 2 x 3 picture: the left column fully blue, the right column with no blue.
  int picture = MakeARGB8ColorSoftImage(2, 3);
  uint32_t* pixels = GetSoftImagePixels(picture, nullptr, nullptr);
  // Left column full blue, right column none: the nearest pixel splits the box in half.
  for (int row = 0; row < 3; ++row) {
    pixels[row * 2] = 0xFF0000FF;
    pixels[row * 2 + 1] = 0xFFFFFF00;
  }
  const uint16_t user_code = 0xF040;  // a user-defined character the font has no glyph for
  BuildFontAtlas();
  // With no gaiji picture, this user-defined code draws nothing.
  ASSERT_EQ(Inked(SlotOf(user_code)), 0);
  // The second gaiji is the raw two bytes of that code, added to the Shift-JIS ☆.
  gGaiji.characters = Sjis("☆") + "\xF0\x40";
  gGaiji.pictures = {picture, picture};
  BuildFontAtlas();
  int width = gFontMetrics.cell_width;
  int height = gFontMetrics.cell_height;
  int box_width = width - 8;
  for (uint16_t code : {uint16_t{0x8199}, user_code}) {
    std::vector<uint8_t> planes = SlotOf(code);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        // The box starts at column 0 and row 4, and is width - 8 wide and height - 10 high; the
        // nearest pixel inks only its left half, fully.
        bool inside = row >= 4 && row < 4 + height - 10 && column < box_width / 2;
        ASSERT_EQ(planes[static_cast<size_t>(row) * width + column], inside ? 255 : 0)
            << code << " " << column << "," << row;
      }
    }
  }
}
