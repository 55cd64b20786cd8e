/*
 * Checks the soft-image operations against reference functions run on plain Pictures. The
 * positions tested lie at, across and beyond every edge of a 20 × 15 destination with a 7 × 5
 * source, along with a set of source rectangles, mask sizes, and fill and frame corners.
 * ExpectSameAsReference runs an operation on real images and its reference on a copy of the
 * starting picture, then compares the two destinations and checks that the source is unchanged.
 * Further tests cover long rows, a row blended onto itself, BlendOverOpaque, and whether graphs
 * keep sharing pixels after their picture is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graph.h"
#include "platform/graphics/graph_store.h"
#include "platform/soft_image.h"
#include "soft_image_reference.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/images/soft_image_fill.h"

namespace {

// A 20 x 15 destination and a 7 x 5 source: positions at, across and beyond every edge.
constexpr int kDstWidth = 20, kDstHeight = 15, kSrcWidth = 7, kSrcHeight = 5;
// -7 and 20 put the source just outside; -6 and 19 leave one column inside; 13 sits flush with the
// right edge and 14 one past it.
const int kXs[] = {-30, -10, -7, -6, -1, 0, 1, 12, 13, 14, 19, 20, 40};
// The same for rows: -5 and 15 are just outside, -4 and 14 leave one row inside, and 10 is flush
// with the bottom.
const int kYs[] = {-12, -5, -4, -1, 0, 1, 10, 11, 14, 15, 30};

struct SourceRect {
  int x, y, w, h;
};
// Includes rectangles starting off the source, one reaching past it, a zero width, a negative
// width, one larger than the source on every side, and a single pixel.
const SourceRect kSourceRects[] = {{0, 0, 7, 5},       {2, 1, 3, 3}, {-2, -1, 4, 4}, {5, 3, 10, 10},
                                   {7, 0, 2, 2},       {0, 5, 3, 3}, {0, 0, 0, 3},   {1, 1, -2, 3},
                                   {-10, -10, 30, 30}, {6, 4, 1, 1}, {-3, 2, 2, 2}};

std::string Where(int x, int y) {
  return "at " + std::to_string(x) + ", " + std::to_string(y);
}

// Runs the operation on soft images made from the two pictures and checks the destination
// against the reference run on the pictures.
template <typename Operation, typename Reference>
void ExpectSameAsReference(const Picture& dstStart, const Picture& src, Operation operation,
                           Reference reference) {
  int dst = MakeImage(dstStart), source = MakeImage(src);
  operation(dst, source);
  Picture expected = dstStart;
  reference(expected, src);
  EXPECT_EQ(ReadImage(dst), expected);
  // Every operation must leave its source untouched.
  EXPECT_EQ(ReadImage(source), src) << "the source changed";
  // Both images are deleted, since each test makes thousands of them.
  DeleteSoftImage(dst);
  DeleteSoftImage(source);
}

class SoftImageOps : public ::testing::Test {
 protected:
  // Fixed seeds, so a failure repeats on every run.
  Picture dst = RandomPicture(kDstWidth, kDstHeight, 1);
  Picture src = RandomPicture(kSrcWidth, kSrcHeight, 2);
};

TEST_F(SoftImageOps, WholeImageOperationsMatchTheReferenceAtEveryPosition) {
  for (int x : kXs) {
    for (int y : kYs) {
      SCOPED_TRACE(Where(x, y));
      // BlendSoftImage and AlphaBlendSoftImage must both equal this one reference.
      auto alphaBlend = [&](Picture& d, const Picture& s) {
        ReferenceAlphaBlend(d, x, y, s, 0, 0, s.width, s.height);
      };
      ExpectSameAsReference(
          dst, src, [&](int d, int s) { EXPECT_EQ(BlendSoftImage(d, x, y, s), 0); }, alphaBlend);
      ExpectSameAsReference(
          dst, src, [&](int d, int s) { AlphaBlendSoftImage(d, x, y, s); }, alphaBlend);
      ExpectSameAsReference(
          dst, src, [&](int d, int s) { EXPECT_EQ(CopySoftImageGray(d, x, y, s), 0); },
          [&](Picture& d, const Picture& s) { ReferenceGray(d, x, y, s); });
      ExpectSameAsReference(
          dst, src, [&](int d, int s) { CopySoftImage(d, x, y, s); },
          [&](Picture& d, const Picture& s) {
            ReferenceCopy(d, x, y, s, 0, 0, s.width, s.height);
          });
    }
  }
}

TEST_F(SoftImageOps, RectangleOperationsMatchTheReference) {
  for (const SourceRect& r : kSourceRects) {
    for (int x : {-8, -1, 0, 3, 15, 19, 20}) {
      for (int y : {-6, 0, 2, 12, 14, 15}) {
        SCOPED_TRACE(Where(x, y) + " from " + Where(r.x, r.y) + " size " + Where(r.w, r.h));
        ExpectSameAsReference(
            dst, src,
            [&](int d, int s) { AlphaBlendSoftImageRect(d, x, y, s, r.x, r.y, r.w, r.h); },
            [&](Picture& d, const Picture& s) {
              ReferenceAlphaBlend(d, x, y, s, r.x, r.y, r.w, r.h);
            });
        ExpectSameAsReference(
            dst, src,
            [&](int d, int s) { CopySoftImageRect(d, x, y, s, r.x, r.y, r.x + r.w, r.y + r.h); },
            [&](Picture& d, const Picture& s) { ReferenceCopy(d, x, y, s, r.x, r.y, r.w, r.h); });
      }
    }
  }
}

TEST_F(SoftImageOps, MaskBlendMatchesTheReferenceOverTheCommonSize) {
  struct Sizes {
    int srcWidth, srcHeight, maskWidth, maskHeight;
  };
  // A source equal to, smaller than, and larger than the mask, and a mask narrower but taller than
  // the source.
  const Sizes cases[] = {{20, 15, 20, 15}, {7, 5, 20, 15}, {30, 20, 20, 15}, {20, 15, 9, 40}};
  for (const Sizes& size : cases) {
    SCOPED_TRACE(Where(size.srcWidth, size.srcHeight) + " mask " +
                 Where(size.maskWidth, size.maskHeight));
    Picture source = RandomPicture(size.srcWidth, size.srcHeight, 3);
    Picture mask = RandomPicture(size.maskWidth, size.maskHeight, 4);
    for (uint32_t& pixel : mask.pixels) {
      // Clearing the low byte of about one pixel in five gives a zero weight there.
      if (pixel % 5 == 0) pixel &= 0xFFFFFF00u;  // many zero weights
    }
    int maskImage = MakeImage(mask);
    ExpectSameAsReference(
        dst, source, [&](int d, int s) { BlendSoftImageByMask(d, s, maskImage); },
        [&](Picture& d, const Picture& s) { ReferenceBlendByMask(d, s, mask); });
  }
}

TEST_F(SoftImageOps, FillsAndFramesMatchTheReference) {
  // Includes reversed corners, rectangles outside the image or crossing its edges, zero-width and
  // zero-height rectangles, one-pixel strips, and one rectangle larger than the image.
  const Corners cases[] = {{0, 0, 20, 15},    {50, 40, 10, 20}, {3, 4, 9, 10},  {9, 10, 3, 4},
                           {-5, -5, 4, 4},    {15, 11, 40, 40}, {-9, 3, 30, 4}, {5, -3, 6, 30},
                           {5, 5, 5, 9},      {5, 5, 9, 5},     {5, 5, 6, 9},   {5, 5, 9, 6},
                           {20, 0, 25, 15},   {0, 15, 20, 18},  {-4, -4, 0, 0}, {19, 14, 20, 15},
                           {-30, -30, 60, 60}};
  const uint32_t colour = 0x80402010u;
  for (const Corners& c : cases) {
    SCOPED_TRACE(Where(c.x1, c.y1) + " to " + Where(c.x2, c.y2));
    // Fills and frames take no source, so the source argument goes unused.
    ExpectSameAsReference(
        dst, src, [&](int d, int) { FillSoftImageRect(d, c.x1, c.y1, c.x2, c.y2, colour); },
        [&](Picture& d, const Picture&) { ReferenceFill(d, c, colour); });
    ExpectSameAsReference(
        dst, src, [&](int d, int) { DrawSoftImageFrame(d, c.x1, c.y1, c.x2, c.y2, colour); },
        [&](Picture& d, const Picture&) { ReferenceFrame(d, c, colour); });
  }
}

// Rows long enough for the blends' many-pixel steps, with a few pixels left over, and a row
// blended onto itself one pixel to the right, whose walk reads what it has just written.
TEST(SoftImageRows, LongRowsBlendAsTheReference) {
  for (int width : {16, 37, 100}) {
    SCOPED_TRACE(width);
    Picture dst = RandomPicture(width, 3, 5), src = RandomPicture(width, 3, 6);
    ExpectSameAsReference(
        dst, src, [&](int d, int s) { EXPECT_EQ(BlendSoftImage(d, 0, 0, s), 0); },
        [&](Picture& d, const Picture& s) { ReferenceAlphaBlend(d, 0, 0, s, 0, 0, width, 3); });
    int image = MakeImage(dst);
    // Source and destination are the same image, offset by one pixel, so the two overlap.
    BlendSoftImage(image, 1, 0, image);
    Picture expected = dst;
    // The reference is given the same picture as both source and destination, so it sees the same
    // overlap.
    ReferenceAlphaBlend(expected, 1, 0, expected, 0, 0, width, 3);
    EXPECT_EQ(ReadImage(image), expected) << "onto itself";
    DeleteSoftImage(image);
  }
}

// A picture over an opaque scene: in its own pixels when it has the scene's size, else in a new
// image of that size; a missing picture leaves the opaque scene, a missing scene the picture.
TEST(SoftImageRows, APictureOverAnOpaqueSceneIsTheSceneMadeOpaqueWithThePictureBlendedOnIt) {
  const Picture scene = RandomPicture(40, 4, 7);
  Picture opaque = scene;
  for (uint32_t& pixel : opaque.pixels) pixel |= 0xFF000000u;
  for (int width : {40, 25, 60}) {
    SCOPED_TRACE(width);
    const Picture picture = RandomPicture(width, 4, 8);
    const int under = MakeImage(scene), image = MakeImage(picture);
    // At width 40 the picture matches the scene's size and is written over in place; at 25 or 60 a
    // new image of the scene's size is returned.
    const int result = BlendOverOpaque(image, under);
    Picture expected = opaque;
    // The picture is clipped to the scene's 40 columns, over a scene made opaque.
    ReferenceAlphaBlend(expected, 0, 0, picture, 0, 0, width, 4);
    EXPECT_EQ(ReadImage(result), expected);
    EXPECT_EQ(result == image, width == scene.width) << "written over the picture";
    EXPECT_EQ(ReadImage(under), scene) << "the scene changed";
    DeleteSoftImage(result);
    DeleteSoftImage(under);
  }
  const int under = MakeImage(scene);
  // Without a picture, the result is the scene made opaque.
  const int alone = BlendOverOpaque(-1, under);
  EXPECT_EQ(ReadImage(alone), opaque);
  const int picture = MakeImage(scene);
  // Without a scene, the picture itself comes back unchanged.
  EXPECT_EQ(BlendOverOpaque(picture, -1), picture);
  EXPECT_EQ(ReadImage(picture), scene);
}

// Blends only read their source and mask: graphs made from those go on sharing their pixels.
TEST(SoftImageRows, ReadingAPictureLeavesItsGraphsSharingItsPixels) {
  const int dst = MakeImage(RandomPicture(20, 2, 9));
  const int src = MakeImage(RandomPicture(20, 2, 10));
  const int graph = CreateGraphFromSoftImage(src);
  BlendSoftImage(dst, 0, 0, src);
  AlphaBlendSoftImageRect(dst, 0, 0, src, 1, 0, 5, 2);
  // src is used here only as a mask, which is read but not written.
  BlendSoftImageByMask(dst, dst, src);
  // After src has served as a source and as a mask, the graph still shares its pixels.
  EXPECT_NE(FindGraph(graph)->surface.shared, nullptr);
  BlendSoftImage(src, 0, 0, dst);
  EXPECT_EQ(FindGraph(graph)->surface.shared, nullptr) << "a write takes a copy";
}

}  // namespace
