/*
 * Checks the byte images MakeTransitionMask leaves in gTransition.pattern_image for each pattern
 * code, one byte per game-screen pixel. Expected bytes come from two sources. Small builders
 * (DescribedRamp, DescribedTiles) replay the plain description of a pattern and mark with kUnset
 * every pixel the description never writes. Closed formulas cover the pixels it skips. Every test
 * first calls SetUpGameScreen, because both the builders and the expected values read gScreenWidth
 * and gScreenHeight. Random patterns are checked against themselves: the same seed must give the
 * same bytes, and each cell must hold one value.
 */
#include "stage/transitions/transition_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "../transition_test_support.h"
#include "platform/date_time.h"
#include "platform/soft_image.h"

namespace {

// -1 lies outside the byte range 0..255, so it never equals a built value.
constexpr int kUnset = -1;

// The pattern image's bytes, row after row.
std::vector<int> PatternBytes() {
  int width = 0, height = 0;
  EXPECT_EQ(GetSoftImageSize(gTransition.pattern_image, &width, &height), 0);
  EXPECT_EQ(width, gScreenWidth);
  EXPECT_EQ(height, gScreenHeight);
  // The copy takes rows as packed with no padding, byte (x, y) at y * width + x, the same layout
  // MakeRuleGraph writes.
  const auto* bytes =
      static_cast<const uint8_t*>(GetImageAddressSoftImage(gTransition.pattern_image));
  return std::vector<int>(bytes, bytes + static_cast<size_t>(width) * height);
}

std::vector<int> Built(int32_t pattern) {
  MakeTransitionMask(pattern);
  return PatternBytes();
}

// The rows and columns patterns as the plain description writes them, kUnset where it writes
// nothing.
std::vector<int> DescribedRamp(bool columns) {
  // n counts the lines the ramp runs across: rows for pattern 0, columns for pattern 1.
  int width = gScreenWidth, height = gScreenHeight, n = columns ? width : height;
  std::vector<int> bytes(static_cast<size_t>(width) * height, kUnset);
  auto write = [&](int line, int value) {
    for (int k = 0; k < (columns ? height : width); ++k) {
      bytes[columns ? k * width + line : line * width + k] = value;
    }
  };
  for (int i = 0; i < n; i += 2) {
    write(i, i * 255 / n);
    write(n - 1 - i, i * 255 / n);
  }
  return bytes;
}

std::vector<int> DescribedTiles() {
  // Tiles are 40 x 40, and diagonal i holds tile (column i - j, row j) with value i * 255 / n.
  // Tile rows stop at height / 40 - 1, so a last partial row of tiles is never written: on 1024 x
  // 768, n is 44 and rows 760..767 stay kUnset.
  int width = gScreenWidth, height = gScreenHeight, n = (width + height) / 40;
  std::vector<int> bytes(static_cast<size_t>(width) * height, kUnset);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= std::min(height / 40 - 1, i); ++j) {
      for (int y = 40 * j; y < 40 * j + 40 && y < height; ++y) {
        for (int x = 40 * (i - j); x < 40 * (i - j) + 40 && x < width; ++x)
          bytes[y * width + x] = i * 255 / n;
      }
    }
  }
  return bytes;
}

struct RampCase {
  int width;
  int height;
};

// Where the description writes, its value; the rows or columns it skips on an odd size hold the
// bottom (right) ramp's value.
TEST(TransitionMask, RampPatternsDefineEveryRowAndColumn) {
  for (RampCase size : {RampCase{1024, 768}, RampCase{1023, 767}, RampCase{7, 5}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    SetUpGameScreen(size.width, size.height);
    for (bool columns : {false, true}) {
      std::vector<int> built = Built(columns ? 1 : 0), described = DescribedRamp(columns);
      int n = columns ? size.width : size.height;
      for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
          int k = columns ? x : y, at = y * size.width + x;
          // Example: n = 7, k = 1 gives 5 * 255 / 7 = 182.
          int expected = described[at] != kUnset ? described[at] : (n - 1 - k) * 255 / n;
          ASSERT_EQ(built[at], expected) << "pattern " << columns << " at " << x << ", " << y;
        }
      }
    }
  }
}

TEST(TransitionMask, RampRowsOnAnEvenHeight) {
  SetUpGameScreen(4, 768);
  std::vector<int> rows = Built(0);
  EXPECT_EQ(rows[0], 0);
  // 2 * 255 / 768 is 0 by integer division, the same as row 0.
  EXPECT_EQ(rows[4 * 2], 2 * 255 / 768);
  EXPECT_EQ(rows[4 * 1], 766 * 255 / 768);  // row 1 from the bottom ramp
  // Row 767 is the bottom ramp's line for i = 0.
  EXPECT_EQ(rows[4 * 767], 0);
}

TEST(TransitionMask, DiagonalTilesDefineThePartialLastRow) {
  SetUpGameScreen(1024, 768);
  std::vector<int> built = Built(8), described = DescribedTiles();
  int n = (1024 + 768) / 40, unset = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      int at = y * 1024 + x;
      if (described[at] == kUnset) {
        ++unset;
        // Example: (0, 760) is tile column 0, row 19, on diagonal 19, so 19 * 255 / 44 = 110. At
        // (1023, 767) the diagonal is 25 + 19 = 44, which gives exactly 255.
        ASSERT_EQ(built[at], std::min(255, (x / 40 + y / 40) * 255 / n)) << x << ", " << y;
      } else {
        ASSERT_EQ(built[at], described[at]) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(unset, 8 * 1024);  // rows 760..767
}

TEST(TransitionMask, StripRampOnANarrowScreenEnds) {
  SetUpGameScreen(200, 3);
  std::vector<int> built = Built(9);
  // On a height of 3 the last row, row 2, runs x * 255 / 200.
  for (int x = 0; x < 200; ++x) ASSERT_EQ(built[2 * 200 + x], x * 255 / 200) << x;

  SetUpGameScreen(640, 2);
  built = Built(9);
  // Example: for x = 5, (5 & ~1) is 4, so 4 * 255 / 640 = 1, the same as for x = 4.
  for (int x = 0; x < 640; ++x) ASSERT_EQ(built[x], (x & ~1) * 255 / 640) << x;
}

// Random patterns draw from the platform's seeded generator: one byte per pixel, block or row.
TEST(TransitionMask, RandomPatternsAreUniformWithinTheirCells) {
  struct Cells {
    int32_t pattern;
    int width;  // cell size; 0 for a whole row
    int height;
  };
  SetUpGameScreen(130, 70);
  for (Cells cells : {Cells{2, 1, 1}, Cells{3, 4, 4}, Cells{4, 16, 16}, Cells{5, 64, 64},
                      Cells{6, 0, 1}, Cells{7, 0, 1}}) {
    SCOPED_TRACE(cells.pattern);
    // Reseeding with the same value must reproduce the same bytes.
    SeedRandom(7);
    std::vector<int> built = Built(cells.pattern);
    SeedRandom(7);
    EXPECT_EQ(Built(cells.pattern), built);
    int cell_width = cells.width == 0 ? 130 : cells.width;
    std::set<int> values;
    for (int y = 0; y < 70; ++y) {
      for (int x = 0; x < 130; ++x) {
        // corner is the top-left pixel of the cell holding (x, y): with 4 x 4 cells, (6, 5) maps
        // to (4, 4).
        int corner = (y - y % cells.height) * 130 + (x - x % cell_width);
        ASSERT_EQ(built[y * 130 + x], built[corner]) << x << ", " << y;
        values.insert(built[corner]);
      }
    }
    // At least two distinct values, so a constant fill fails.
    EXPECT_GT(values.size(), 1u);
  }
}

TEST(TransitionMask, GreyPaletteAndReplacement) {
  SetUpGameScreen(8, 8);
  MakeTransitionMask(9);
  int first = gTransition.pattern_image;
  MakeTransitionMask(1);
  EXPECT_NE(gTransition.pattern_image, first);
  // Replacing the pattern frees the previous image, whose address then reads as null.
  EXPECT_EQ(GetImageAddressSoftImage(first), nullptr);  // the previous pattern was freed
  // Its rule graph reads the grey level: palette entry i is grey i.
  int graph = CreateGraphFromSoftImage(gTransition.pattern_image);
  DrawGraph(0, 0, graph, 0);
  for (int x = 0; x < 8; ++x) {
    int value = static_cast<int>(PatternBytes()[x]);
    // value * 0x010101 copies the byte into red, green and blue alike.
    EXPECT_EQ(ScreenPixel(x, 0), 0xFF000000u | value * 0x010101u) << x;
  }
  // Patterns without contents leave every byte 0.
  std::vector<int> empty = Built(12);
  EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](int v) { return v == 0; }));
}

}  // namespace
