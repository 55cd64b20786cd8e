/*
 * Checks FrameModeForRate's mapping from refresh rate to frame mode, and that starting headless at
 * a reported rate sets gRefreshRate, gFrameMode and the script-visible SysRefreshRate.
 */
#include "core/loop/frame_timing.h"

#include <gtest/gtest.h>

#include "../frame_test_support.h"
#include "core/loop/frame_clock.h"
#include "script/system_cells.h"
#include "script/variables.h"

// 59 and 60 give mode 2, 61 to 119 give 1, and 120 up gives 0; lower rates step down through 3, 4
// and 5.
TEST(FrameTiming, ModeForEachRefreshRate) {
  const struct {
    int rate;
    int mode;
  } cases[] = {{60, 2},  {59, 2}, {61, 1}, {58, 3}, {119, 1}, {120, 0},
               {144, 0}, {29, 3}, {28, 4}, {24, 4}, {23, 5},  {20, 5}};
  for (const auto& c : cases) EXPECT_EQ(FrameModeForRate(c.rate), c.mode) << c.rate;
}

// A rate below 20 is raised to 20; no rate at all (0 or 1) is the 60 Hz the frames are presented
// at.
TEST(FrameTiming, MeasuredRateIsRaisedToTwentyOrTakenAsSixtyWhileTheScriptSeesTheReport) {
  const struct {
    int reported;
    int rate;
    int mode;
  } cases[] = {{60, 60, 2}, {144, 144, 0}, {25, 25, 4}, {15, 20, 5},
               {2, 20, 5},  {1, 60, 2},    {0, 60, 2}};
  for (const auto& c : cases) {
    StartHeadless(c.reported);
    EXPECT_EQ(gRefreshRate, c.rate) << c.reported;
    EXPECT_EQ(gFrameMode, c.mode) << c.reported;
    EXPECT_EQ(gSystemVariables[SysRefreshRate], c.reported);
  }
}
