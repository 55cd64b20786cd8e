/*
 * Pins the exact arithmetic of the soft-image operations on small hand-made pictures. Blends
 * weight the source by its alpha a and the destination by 255 - a, then shift right by 8, so
 * opaque white becomes 254. The destination keeps its own alpha, and regions outside either image
 * are clipped. Fills and frames sort their corners and treat the second corner as exclusive.
 * Duplicates are opaque copies that outlive their source, and a bad handle makes each call fail or
 * change nothing. MakeImage, ReadImage and Pack move Pictures in and out of soft images.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/soft_image.h"
#include "soft_image_reference.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/images/soft_image_fill.h"

namespace {

Picture Flat(int width, int height, uint32_t colour) {
  // The size is multiplied in size_t, so large pictures do not overflow int.
  return Picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
}

TEST(SoftImageEdgeCases, BlendLeftOfTheEdgeStartsAtTheEleventhColumnAndStopsAtTheRowEnd) {
  Picture ramp = Flat(20, 1, 0);
  for (int i = 0; i < 20; ++i) ramp.At(i, 0) = Pack(i * 10, 0, 0, 255);
  int src = MakeImage(ramp);
  int dst = MakeImage(Flat(30, 1, 0x80000000u));
  // At -10, the first ten source columns fall off the left edge; at 25, only five of the twenty
  // columns fit before the row ends.
  ASSERT_EQ(BlendSoftImage(dst, -10, 0, src), 0);
  ASSERT_EQ(BlendSoftImage(dst, 25, 0, src), 0);
  Picture result = ReadImage(dst);
  for (int x = 0; x < 30; ++x) {
    // Column 0 shows source column 10, whose value is 100: 255 × 100 >> 8 = 99. Columns 10..24 are
    // left at 0.
    int expected = x < 10 ? (255 * (x + 10) * 10) >> 8 : x >= 25 ? (255 * (x - 25) * 10) >> 8 : 0;
    EXPECT_EQ(result.At(x, 0), Pack(expected, 0, 0, 0x80)) << "column " << x;
  }
}

TEST(SoftImageEdgeCases, OpaqueWhiteGivesTwoFiftyFourAndTransparentLeavesTheDestination) {
  const uint32_t destinations[] = {0xFF000000u, 0x00FFFFFFu, 0x7F336699u};
  for (uint32_t start : destinations) {
    int dst = MakeImage(Flat(2, 1, start));
    Picture source = Flat(2, 1, 0);
    source.At(0, 0) = 0xFFFFFFFFu;
    source.At(1, 0) = 0x00FFFFFFu;
    ASSERT_EQ(BlendSoftImage(dst, 0, 0, MakeImage(source)), 0);
    Picture result = ReadImage(dst);
    // (255 × 255) >> 8 = 254, which is FE, whatever the destination colour was; the destination's
    // alpha is kept.
    EXPECT_EQ(result.At(0, 0), (start & 0xFF000000u) | 0x00FEFEFEu) << std::hex << start;
    // A source alpha of 0 leaves the destination pixel exactly as it was.
    EXPECT_EQ(result.At(1, 0), start) << std::hex << start;
  }
}

TEST(SoftImageEdgeCases, MaskByteWeighsAllFourBytesAndZeroLeavesThePixel) {
  const uint32_t dstColour = Pack(200, 100, 50, 20), srcColour = Pack(10, 250, 90, 240);
  int dst = MakeImage(Flat(2, 1, dstColour));
  int src = MakeImage(Flat(2, 1, srcColour));
  Picture mask = Flat(2, 1, 0);
  mask.At(0, 0) = Pack(128, 0, 0, 0);
  // The mask's weight is its low byte, passed as Pack's first argument.
  mask.At(1, 0) = Pack(0, 255, 255, 255);  // only the blue byte counts
  BlendSoftImageByMask(dst, src, MakeImage(mask));
  Picture result = ReadImage(dst);
  // Weight 128 blends all four bytes, alpha included, as ((255 - 128) × d + 128 × s) >> 8.
  EXPECT_EQ(result.At(0, 0), Pack((127 * 200 + 128 * 10) >> 8, (127 * 100 + 128 * 250) >> 8,
                                  (127 * 50 + 128 * 90) >> 8, (127 * 20 + 128 * 240) >> 8));
  // A zero weight leaves the pixel exact, not 255 × d >> 8, which would turn 200 into 199.
  EXPECT_EQ(result.At(1, 0), dstColour);
}

TEST(SoftImageEdgeCases, FillSortsItsCornersAndStopsAtTheImageEdge) {
  int image = MakeImage(Flat(60, 50, 0));
  // The corners (50, 40) and (10, 20) are sorted into x 10..49 and y 20..39. The second fill, to x
  // 90, is clipped at the image's width of 60.
  FillSoftImageRect(image, 50, 40, 10, 20, 0xFF112233u);
  FillSoftImageRect(image, 55, 0, 90, 2, 0xFF445566u);
  Picture result = ReadImage(image);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) {
      uint32_t expected = x >= 10 && x < 50 && y >= 20 && y < 40 ? 0xFF112233u
                          : x >= 55 && y < 2                     ? 0xFF445566u
                                                                 : 0u;
      ASSERT_EQ(result.At(x, y), expected) << x << ", " << y;
    }
  }
}

TEST(SoftImageEdgeCases, FramesOfOneRowOneColumnAndNothing) {
  struct Case {
    Corners corners;
    int painted;
  };
  // A frame one row or one column thick paints 6 pixels; a zero width or height paints nothing.
  const Case cases[] = {{{2, 3, 8, 4}, 6},
                        {{4, 1, 5, 7}, 6},
                        {{2, 3, 8, 3}, 0},
                        {{4, 1, 4, 7}, 0},
                        {{0, 0, 0, 0}, 0}};
  for (const Case& c : cases) {
    int image = MakeImage(Flat(10, 8, 0));
    DrawSoftImageFrame(image, c.corners.x1, c.corners.y1, c.corners.x2, c.corners.y2, 0xFFFFFFFFu);
    Picture result = ReadImage(image);
    int painted = 0;
    for (uint32_t pixel : result.pixels) painted += pixel != 0 ? 1 : 0;
    EXPECT_EQ(painted, c.painted) << c.corners.x1 << "," << c.corners.y1 << " to " << c.corners.x2
                                  << "," << c.corners.y2;
  }
}

TEST(SoftImageEdgeCases, GreyCopyAveragesTheSourceAndKeepsTheDestinationAlpha) {
  int dst = MakeImage(Flat(1, 1, 0x40FFFFFFu));
  ASSERT_EQ(CopySoftImageGray(dst, 0, 0, MakeImage(Flat(1, 1, Pack(10, 20, 31, 0)))), 0);
  // (10 + 20 + 31) / 3 = 20 in integer division. The result goes into all three colour bytes, and
  // the destination keeps its alpha of 0x40.
  EXPECT_EQ(ReadImage(dst).At(0, 0), Pack(20, 20, 20, 0x40));
}

TEST(SoftImageEdgeCases, DuplicateIsAnOpaqueCopyOwnedByTheCaller) {
  Picture noise = RandomPicture(5, 3, 9);
  int src = MakeImage(noise);
  int copy = DuplicateSoftImage(src);
  ASSERT_NE(copy, -1);
  ASSERT_NE(copy, src);
  DeleteSoftImage(src);
  Picture result = ReadImage(copy);
  // The copy is opaque, so the expected picture has its alpha forced to FF.
  for (uint32_t& pixel : noise.pixels) pixel |= 0xFF000000u;
  EXPECT_EQ(result, noise);
  // A handle that has been deleted, and -1, both give -1.
  EXPECT_EQ(DuplicateSoftImage(src), -1);
  EXPECT_EQ(DuplicateSoftImage(-1), -1);
}

TEST(SoftImageEdgeCases, BadHandlesChangeNothing) {
  int dead = MakeARGB8ColorSoftImage(4, 4);
  DeleteSoftImage(dead);
  const int palette = MakePAL8ColorSoftImage(4, 4);
  // A never-valid handle, a deleted one, and an 8-bit palette image.
  const int bad[] = {-1, dead, palette};
  const Picture start = RandomPicture(4, 4, 5);
  for (int handle : bad) {
    SCOPED_TRACE(handle);
    int good = MakeImage(start);
    // The calls that return a status give 1 for a bad handle; the rest must simply leave the good
    // image as it was.
    EXPECT_EQ(BlendSoftImage(good, 0, 0, handle), 1);
    EXPECT_EQ(BlendSoftImage(handle, 0, 0, good), 1);
    EXPECT_EQ(CopySoftImageGray(good, 0, 0, handle), 1);
    EXPECT_EQ(CopySoftImageGray(handle, 0, 0, good), 1);
    AlphaBlendSoftImage(good, 0, 0, handle);
    AlphaBlendSoftImage(handle, 0, 0, good);
    AlphaBlendSoftImageRect(good, 0, 0, handle, 0, 0, 4, 4);
    AlphaBlendSoftImageRect(handle, 0, 0, good, 0, 0, 4, 4);
    BlendSoftImageByMask(good, good, handle);
    BlendSoftImageByMask(good, handle, good);
    BlendSoftImageByMask(handle, good, good);
    if (handle != palette) {  // the library's blit copies an 8-bit image's colours
      CopySoftImage(good, 0, 0, handle);
      CopySoftImageRect(good, 0, 0, handle, 0, 0, 4, 4);
    }
    CopySoftImage(handle, 0, 0, good);
    CopySoftImageRect(handle, 0, 0, good, 0, 0, 4, 4);
    FillSoftImageRect(handle, 0, 0, 4, 4, 0xFFFFFFFFu);
    DrawSoftImageFrame(handle, 0, 0, 4, 4, 0xFFFFFFFFu);
    EXPECT_EQ(ReadImage(good), start);
  }
  const auto* indices = static_cast<const uint8_t*>(GetImageAddressSoftImage(palette));
  // Nothing was written into the palette image: its sixteen index bytes are still 0.
  EXPECT_EQ(std::vector<uint8_t>(indices, indices + 16), std::vector<uint8_t>(16, 0));
}

}  // namespace
