#include <gtest/gtest.h>

#include <cmath>

#include "transition_test_support.h"

namespace {

// Runs the wipe or circle until its count is `count` (speed class 0: e = r / 20 = the count).
void RunToCount(int32_t count) {
  while (gTransition.type != 0 && gTransition.progress < count) RunTransitionFrame();
  ASSERT_EQ(gTransition.progress, count);
}

// How many pixels of row y, from x = 0, show the old picture.
int OldRun(int y, int from_x, int step) {
  int run = 0;
  for (int x = from_x; x >= 0 && x < gScreenWidth && OldShare(x, y) == 255; x += step) ++run;
  return run;
}

TEST(TransitionShapes, ColumnWipeAt640) {
  SetUpGameScreen(640, 480);
  StartFrom(kOldColour, 11);
  RunToCount(16);
  // Column 0 keeps its left 16 pixels, column 1 its left 17.
  EXPECT_EQ(OldRun(100, 0, 1), 16);
  EXPECT_EQ(OldShare(16, 479), 0);
  EXPECT_EQ(OldRun(0, 32, 1), 17);
  for (int c : {0, 5, 19}) {
    SCOPED_TRACE(c);
    RunToCount(31 + c);
    EXPECT_EQ(OldRun(240, 32 * c, 1), 1);  // one pixel left of column c
    RunToCount(32 + c);
    EXPECT_EQ(OldShare(32 * c, 240), 0);  // column c is gone
    if (c < 19) {
      EXPECT_EQ(OldShare(32 * c + 32, 240), 255);
    }
  }
  RunToCount(52);
  EXPECT_EQ(gTransition.type, 11);
  RunTransitionFrame();
  EXPECT_EQ(gTransition.type, 0);
}

TEST(TransitionShapes, ColumnWipeFromTheRightIsTheMirrorImage) {
  SetUpGameScreen(640, 48);
  for (int32_t e : {1, 16, 40, 50}) {
    SCOPED_TRACE(e);
    StartFrom(kOldColour, 11);
    RunToCount(e);
    std::vector<int> left;
    for (int x = 0; x < 640; ++x) left.push_back(OldShare(x, 20));
    StartFrom(kOldColour, 13);
    RunToCount(e);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(OldShare(639 - x, 20), left[x]) << x;
    EndTransition();
  }
}

TEST(TransitionShapes, RowWipeAt800By600) {
  SetUpGameScreen(800, 600);
  StartFrom(kOldColour, 12);
  RunToCount(12);
  // Row 0 keeps its top 12 pixel rows, row 3 its top 15.
  int kept = 0;
  while (OldShare(400, kept) == 255) ++kept;
  EXPECT_EQ(kept, 12);
  kept = 0;
  while (OldShare(799, 72 + kept) == 255) ++kept;
  EXPECT_EQ(kept, 15);
  RunToCount(49);
  EXPECT_EQ(OldShare(0, 599), 0);  // the last row is gone at 24 + 24
  EXPECT_EQ(gTransition.type, 12);
  RunTransitionFrame();
  EXPECT_EQ(gTransition.type, 0);
}

// Every pixel: inside radius - 1 the given share, outside radius + 1.25 the other. The midpoint
// walk (d starting at r, less 2y - 1 of the old y each row) reaches up to about r + 1.03 on
// these radii.
void ExpectCircle(int32_t radius, int inside_share) {
  int cx = gScreenWidth / 2, cy = gScreenHeight / 2;
  for (int y = 0; y < gScreenHeight; ++y) {
    for (int x = 0; x < gScreenWidth; ++x) {
      double d = std::hypot(x - cx, y - cy);
      if (d < radius - 1) {
        ASSERT_EQ(OldShare(x, y), inside_share) << x << ", " << y << " r " << radius;
      } else if (d > radius + 1.25) {
        ASSERT_EQ(OldShare(x, y), 255 - inside_share) << x << ", " << y << " r " << radius;
      }
    }
  }
}

TEST(TransitionShapes, CircleOpensAt640) {
  SetUpGameScreen(640, 480);
  StartFrom(kOldColour, 17);
  for (int32_t count : {1, 5, 12, 19}) {
    RunToCount(count);
    ExpectCircle(20 * count, 0);
  }
  RunTransitionFrame();
  EXPECT_EQ(gTransition.type, 0);
  EXPECT_EQ(gSystemVariables[SysTransitionSpeed], 0);
}

TEST(TransitionShapes, CircleClosesAt640) {
  SetUpGameScreen(640, 480);
  gSystemVariables[SysTransitionSpeed] = 2;
  StartFrom(kOldColour, 18);
  for (int32_t count : {1, 10, 20, 38}) {
    RunToCount(count);
    ExpectCircle(384 - 10 * count, 255);
  }
}

}  // namespace
