/*
 * Checks FillMaskRect and DrawMaskLine, which write one byte value into the transition's 8-bit
 * pattern image, against a bounds-checked reference model of a 32 x 24 mask that starts filled
 * with 7. The cases are applied one after another to both the image and the model, and the whole
 * buffer is compared after each, so a stray write anywhere fails at once. SetUp makes and fills
 * the palette image; TearDown deletes it and sets the handle back to -1.
 */
#include "stage/drawing/pattern_mask_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/soft_image.h"
#include "stage/transitions/screen_transition.h"

namespace {

constexpr int kWidth = 32, kHeight = 24;

// A bounds-checked model of the pattern image's bytes.
struct MaskModel {
  // Starts at 7 to match the fill in SetUp.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kWidth * kHeight, 7);
  static bool Contains(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
  uint8_t& At(int x, int y) {
    // Throws, so a reference that wrote outside the mask fails loudly instead of hiding the
    // mistake.
    if (!Contains(x, y)) throw std::out_of_range("byte outside the mask");
    return bytes.at(static_cast<size_t>(y) * kWidth + x);
  }
};

struct Line {
  int x1, y1, x2, y2;
};

std::string Describe(const Line& line) {
  return std::to_string(line.x1) + "," + std::to_string(line.y1) + " to " +
         std::to_string(line.x2) + "," + std::to_string(line.y2);
}

// Swaps the corners so that either order works, then fills the half-open box and clips pixel by
// pixel. For example, {20,10,4,2} fills x 4..19 and y 2..9, {31,23,32,24} fills only the last
// pixel, and {32,0,40,24} fills nothing.
void ReferenceFill(MaskModel& mask, Line r, uint8_t value) {
  if (r.x1 > r.x2) std::swap(r.x1, r.x2);
  if (r.y1 > r.y2) std::swap(r.y1, r.y2);
  for (int y = r.y1; y < r.y2; ++y) {
    for (int x = r.x1; x < r.x2; ++x) {
      if (MaskModel::Contains(x, y)) mask.At(x, y) = value;
    }
  }
}

// Only rows (equal y) and columns (equal x) are drawn, both half-open so the end point is left
// out, and anything else draws nothing. Rows are tested first, so {8,8,8,8} is a row of length
// zero.
void ReferenceLine(MaskModel& mask, Line l, uint8_t value) {
  if (l.y1 == l.y2) {
    if (l.y1 < 0 || l.y1 >= kHeight) return;
    for (int x = std::min(l.x1, l.x2); x < std::max(l.x1, l.x2); ++x) {
      if (MaskModel::Contains(x, l.y1)) mask.At(x, l.y1) = value;
    }
  } else if (l.x1 == l.x2) {
    if (l.x1 < 0 || l.x1 >= kWidth) return;
    for (int y = std::min(l.y1, l.y2); y < std::max(l.y1, l.y2); ++y) {
      if (MaskModel::Contains(l.x1, y)) mask.At(l.x1, y) = value;
    }
  }
}

// Reads the first 32 x 24 bytes as rows of exactly 32 bytes.
std::vector<uint8_t> PatternBytes() {
  const auto* bytes =
      static_cast<const uint8_t*>(GetImageAddressSoftImage(gTransition.pattern_image));
  return std::vector<uint8_t>(bytes, bytes + kWidth * kHeight);
}

class PatternMaskDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    gTransition.pattern_image = MakePAL8ColorSoftImage(kWidth, kHeight);
    std::fill_n(static_cast<uint8_t*>(GetImageAddressSoftImage(gTransition.pattern_image)),
                kWidth * kHeight, 7);
  }
  void TearDown() override {
    DeleteSoftImage(gTransition.pattern_image);
    gTransition.pattern_image = -1;
  }
};

TEST_F(PatternMaskDrawing, FillsMatchTheReference) {
  // The cases cover reversed corners, boxes partly or wholly off the mask, a zero-width box and
  // the last pixel.
  const Line cases[] = {{0, 0, 32, 24},  {20, 10, 4, 2},    {-5, -5, 3, 3},   {30, 20, 50, 40},
                        {5, 5, 5, 9},    {-9, 4, 40, 5},    {31, 23, 32, 24}, {32, 0, 40, 24},
                        {0, 24, 32, 30}, {-40, -40, -1, -1}};
  MaskModel model;
  for (const Line& r : cases) {
    SCOPED_TRACE(Describe(r));
    // A different value per case, so overwriting an earlier case shows; {20,10,4,2} gives 20 x 7 +
    // 2 = 142.
    uint8_t value = static_cast<uint8_t>(r.x1 * 7 + r.y2);
    FillMaskRect(r.x1, r.y1, r.x2, r.y2, value);
    ReferenceFill(model, r, value);
    ASSERT_EQ(PatternBytes(), model.bytes);
  }
}

TEST_F(PatternMaskDrawing, RowsAndColumnsMatchTheReferenceAndOtherLinesDrawNothing) {
  // The cases cover reversed ends, rows and columns partly or wholly off the mask, two diagonals
  // and a single point.
  const Line cases[] = {
      {3, 5, 20, 5},   {20, 6, 3, 6},  {-5, 0, 10, 0},  {25, 23, 60, 23}, {0, -1, 32, -1},
      {0, 24, 32, 24}, {4, 3, 4, 15},  {5, 30, 5, -10}, {31, 0, 31, 24},  {-1, 0, -1, 24},
      {32, 0, 32, 24}, {0, 0, 31, 23}, {2, 2, 9, 5},    {8, 8, 8, 8},     {-100, 12, 100, 12},
  };
  MaskModel model;
  for (const Line& l : cases) {
    SCOPED_TRACE(Describe(l));
    // One value for all the cases; the cumulative comparison still checks the positions.
    DrawMaskLine(l.x1, l.y1, l.x2, l.y2, 200);
    ReferenceLine(model, l, 200);
    ASSERT_EQ(PatternBytes(), model.bytes);
  }
}

TEST_F(PatternMaskDrawing, ADiagonalOrAnOffScreenRowChangesNothing) {
  const std::vector<uint8_t> before = PatternBytes();
  DrawMaskLine(0, 0, 31, 23, 255);
  DrawMaskLine(0, -1, 31, -1, 255);
  DrawMaskLine(0, 24, 31, 24, 255);
  EXPECT_EQ(PatternBytes(), before);
}

// With the handle -1, or with a 32-bit colour image, none of the three calls may write anything.
TEST_F(PatternMaskDrawing, WithoutAnEightBitPatternNothingIsDrawn) {
  int pattern = gTransition.pattern_image;
  int colour = MakeARGB8ColorSoftImage(kWidth, kHeight);
  for (int image : {-1, colour}) {
    gTransition.pattern_image = image;
    FillMaskRect(0, 0, kWidth, kHeight, 9);
    DrawMaskLine(0, 1, kWidth, 1, 9);
    DrawMaskLine(1, 0, 1, kHeight, 9);
  }
  const uint32_t* pixels = GetSoftImagePixels(colour, nullptr, nullptr);
  // The colour image's pixels must all still be 0 after the calls.
  EXPECT_TRUE(std::all_of(pixels, pixels + kWidth * kHeight, [](uint32_t p) { return p == 0; }));
  // Restored so that the byte check and TearDown use the real pattern, which must still hold only
  // 7s.
  gTransition.pattern_image = pattern;
  EXPECT_EQ(PatternBytes(), std::vector<uint8_t>(kWidth * kHeight, 7));
}

}  // namespace
