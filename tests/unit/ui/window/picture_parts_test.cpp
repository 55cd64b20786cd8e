#include "ui/window/picture_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "stage/images/soft_image_blend.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Every pixel different, alphas from clear to opaque; the rows above `opaque_rows` fully opaque,
// so that a part cut there is an opaque graph while the whole picture is not.
int Patterned(int width, int height, uint32_t seed, int opaque_rows) {
  const int image = MakeARGB8ColorSoftImage(width, height);
  uint32_t* pixels = GetSoftImagePixels(image, nullptr, nullptr);
  for (int i = 0; i < width * height; ++i) {
    pixels[i] = (static_cast<uint32_t>(i) + seed) * 2654435761u;
    if (i < opaque_rows * width) pixels[i] |= 0xFF000000u;
  }
  return image;
}

int CopyOf(int image) {
  int width = 0, height = 0;
  GetSoftImageSize(image, &width, &height);
  const int copy = MakeARGB8ColorSoftImage(width, height);
  BltSoftImage(0, 0, width, height, image, 0, 0, copy);
  return copy;
}

std::vector<uint8_t> Screen() {
  const PixelView view = GetBackBufferView();
  return {view.pixels, view.pixels + static_cast<size_t>(view.pitch) * view.height};
}

struct DrawCase {
  int x, y, src_x, src_y, width, height;
  int alpha;
};

// The rectangles a screen draws: two tabs, one in the opaque rows, a button partly left of and
// above the picture, one partly past its right and bottom, one outside it.
const std::vector<DefinedRect> kRects = {
    {4, 4, 24, 14}, {30, 20, 50, 32}, {-5, -3, 10, 8}, {80, 50, 120, 90}, {200, 200, 210, 210}};

// Each rectangle at its own place and moved, at full and partial alpha, a slider's left part of
// it, and drawn with its source cut at the picture's edges.
const std::vector<DrawCase> kDraws = {
    {4, 4, 4, 4, 20, 10, 255},     {7, 9, 4, 4, 20, 10, 200},     {30, 20, 30, 20, 20, 12, 150},
    {30, 20, 30, 20, 7, 12, 255},  {-5, -3, -5, -3, 15, 11, 255}, {12, 2, -5, -3, 15, 11, 128},
    {80, 50, 80, 50, 40, 40, 255}, {60, 30, 80, 50, 40, 40, 200}, {200, 200, 200, 200, 10, 10, 255},
    {4, 4, 4, 4, 0, 10, 255},
};

// Each draw made from the whole picture's graph and from the parts, over the same background.
void ExpectSameDraws(int whole, const PictureParts& parts,
                     const std::vector<DrawCase>& draws = kDraws) {
  const int under = Patterned(kWidth + 32, kHeight + 32, 7, 200);
  const int background = CreateGraphFromSoftImage(under);
  for (const DrawCase& c : draws) {
    auto draw = [&](bool from_parts) {
      SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
      DrawGraph(0, 0, background, 0);
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, c.alpha);
      if (from_parts) {
        DrawPicturePart(parts, c.x, c.y, c.src_x, c.src_y, c.width, c.height);
      } else {
        DrawRectGraph(c.x, c.y, c.src_x, c.src_y, c.width, c.height, whole, 1);
      }
      return Screen();
    };
    const std::vector<uint8_t> from_whole = draw(false);
    EXPECT_TRUE(draw(true) == from_whole)
        << c.x << ", " << c.y << " from " << c.src_x << ", " << c.src_y << " alpha " << c.alpha;
  }
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
  DeleteGraph(background);
  DeleteSoftImage(under);
}

class PicturePartsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResizeBackBuffer(kWidth + 32, kHeight + 32); }
};

TEST_F(PicturePartsTest, RectanglesDrawFromThePartsAsFromTheWholePicture) {
  const int picture = Patterned(kWidth, kHeight, 1, 16);
  const int images = LiveSoftImageCount();
  const int graphs = LiveGraphCount();
  PictureParts parts;
  CutPictureParts(parts, picture, kRects);
  RemakePartGraphs(parts);
  EXPECT_EQ(parts.pieces.size(), 4u) << "the rectangle outside the picture is left out";
  const int whole = CreateGraphFromSoftImage(picture);
  ExpectSameDraws(whole, parts);
  DeleteGraph(whole);
  FreePictureParts(parts);
  EXPECT_FALSE(parts.Present());
  EXPECT_EQ(LiveSoftImageCount(), images);
  EXPECT_EQ(LiveGraphCount(), graphs);
}

// Laid over a larger scene, the picture cut from is the scene's size: past the picture's edge the
// parts show the scene, opaque.
TEST_F(PicturePartsTest, OverAnUnderPictureThePartsAreThoseOfTheBlendOverItsOpaqueCopy) {
  const int picture = Patterned(kWidth - 20, kHeight - 10, 3, 16);
  const int scene = Patterned(kWidth + 16, kHeight + 8, 5, 0);
  PictureParts parts;
  CutPictureParts(parts, picture, kRects, scene);
  RemakePartGraphs(parts);
  EXPECT_EQ(parts.width, kWidth + 16);
  EXPECT_EQ(parts.height, kHeight + 8);
  ExpectSameDraws(CreateGraphFromSoftImage(BlendOverOpaque(CopyOf(picture), scene)), parts);

  CutPictureParts(parts, -1, kRects, scene);
  RemakePartGraphs(parts);
  EXPECT_TRUE(parts.Present()) << "without a picture, the scene alone";
  ExpectSameDraws(CreateGraphFromSoftImage(BlendOverOpaque(-1, scene)), parts);
}

TEST_F(PicturePartsTest, RectanglesCoveringMoreThanThePictureKeepItWhole) {
  const int picture = Patterned(kWidth, kHeight, 9, 16);
  PictureParts parts;
  CutPictureParts(parts, picture, {{0, 0, 60, kHeight}, {30, 0, kWidth, kHeight}, {4, 4, 24, 14}});
  ASSERT_EQ(parts.pieces.size(), 1u);
  const DefinedRect& whole = parts.pieces[0].rect;
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.top, 0);
  EXPECT_EQ(whole.right, kWidth);
  EXPECT_EQ(whole.bottom, kHeight);
  RemakePartGraphs(parts);
  ExpectSameDraws(CreateGraphFromSoftImage(picture), parts);

  CutPictureParts(parts, -1, kRects);
  EXPECT_FALSE(parts.Present()) << "no picture, no parts";
  EXPECT_TRUE(parts.pieces.empty());
}

TEST_F(PicturePartsTest, ARectangleInsideAnotherIsKeptOnce) {
  const int picture = Patterned(kWidth, kHeight, 11, 16);
  PictureParts parts;
  CutPictureParts(parts, picture,
                  {{4, 4, 24, 14}, {8, 6, 14, 12}, {30, 20, 50, 32}, {28, 18, 52, 34}});
  ASSERT_EQ(parts.pieces.size(), 2u);
  EXPECT_EQ(parts.pieces[0].rect.left, 4);
  EXPECT_EQ(parts.pieces[1].rect.left, 28);
  RemakePartGraphs(parts);
  ExpectSameDraws(CreateGraphFromSoftImage(picture), parts,
                  {{8, 6, 8, 6, 6, 6, 255},
                   {40, 30, 8, 6, 6, 6, 200},
                   {28, 18, 28, 18, 24, 16, 255},
                   {30, 20, 30, 20, 20, 12, 128}});
}

}  // namespace
