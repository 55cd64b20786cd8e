/*
 * Checks how a fade of the message window is started. StartWindowFadeIn and StartWindowFadeOut
 * turn a duration into a frame count at gRefreshRate, then set gWindowFade's step, target and
 * frames_left and the visible system cell. Each test sets gRefreshRate, gWindowFade, the visible
 * cell and gSkipMode itself, because these globals are shared and carry over from one case to the
 * next.
 */
#include "ui/window/window_fade.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/message_state.h"
#include "common/message_window.h"
#include "core/loop/frame_clock.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Returns the system cell that the fade starters write, by reference, so a test can both set it
// and read it.
int32_t& Visible() {
  return gSystemVariables[SysWindowVisible];
}

struct FadeCase {
  int duration_ms;
  int refresh_rate;
  int frames;
};

TEST(WindowFade, FramesAreTheDurationOverTheRefreshRate) {
  // Frames are the truncated quotient duration / refresh_rate: 1000 / 60 = 16.67 gives 16, 1000 /
  // 30 = 33.3 gives 33, and 500 / 60 = 8.33 gives 8.
  for (FadeCase c : std::vector<FadeCase>{{1000, 60, 16}, {1000, 30, 33}, {500, 60, 8}}) {
    gRefreshRate = c.refresh_rate;
    gWindowFade = {.level = kWindowFadeShown};
    Visible() = 1;
    StartWindowFadeOut(c.duration_ms);
    EXPECT_EQ(Visible(), 0) << "hidden from the start of a fade-out";
    EXPECT_EQ(gWindowFade.frames_left, c.frames) << c.duration_ms << " at " << c.refresh_rate;
    // The step is the whole range divided by the frames and truncated, and it is negative for a
    // fade-out: -kWindowFadeShown / 16 at the first case.
    EXPECT_EQ(gWindowFade.step, -kWindowFadeShown / c.frames);
    EXPECT_EQ(gWindowFade.target, 0);
    EXPECT_TRUE(IsMessageWindowFading());

    gWindowFade = {.level = 0};
    StartWindowFadeIn(c.duration_ms);
    EXPECT_EQ(Visible(), 0) << "visible only when the fade-in ends";
    EXPECT_EQ(gWindowFade.frames_left, c.frames);
    EXPECT_EQ(gWindowFade.step, kWindowFadeShown / c.frames);
    EXPECT_EQ(gWindowFade.target, kWindowFadeShown);
  }
}

TEST(WindowFade, AFadeInStartsFromTheLevelReached) {
  gRefreshRate = 60;
  // A fade-out halfway down, still holding its own step and frames_left, which the fade-in must
  // replace.
  gWindowFade = {.level = 0x8000, .step = -100, .frames_left = 3, .target = 0};
  StartWindowFadeIn(500);
  // The step spans only the distance still to go, (kWindowFadeShown - 0x8000) over 500 / 60 = 8
  // frames, not the full range.
  EXPECT_EQ(gWindowFade.step, (kWindowFadeShown - 0x8000) / 8);
  EXPECT_EQ(gWindowFade.frames_left, 8);
}

TEST(WindowFade, UnderTwoFramesOrSkippingShowsAndHidesAtOnce) {
  gRefreshRate = 60;
  // 119 / 60 gives one frame, and 0 and -500 give none, so each of these shows or hides at once.
  // With gSkipMode set, even 1000 does.
  for (auto [duration, skip] :
       std::vector<std::pair<int, int>>{{119, 0}, {0, 0}, {-500, 0}, {1000, 1}}) {
    gSkipMode = skip;
    gWindowFade = {};
    Visible() = 0;
    StartWindowFadeIn(duration);
    EXPECT_EQ(Visible(), 1) << duration;
    EXPECT_EQ(gWindowFade.level, kWindowFadeShown);
    EXPECT_FALSE(IsMessageWindowFading());
    StartWindowFadeOut(duration);
    EXPECT_EQ(Visible(), 0);
    EXPECT_EQ(gWindowFade.level, 0);
    EXPECT_FALSE(IsMessageWindowFading());
  }
  gSkipMode = 0;
  // 120 / 60 is exactly two frames, the fewest that still start a fade.
  StartWindowFadeIn(120);
  EXPECT_EQ(gWindowFade.frames_left, 2);
}

TEST(WindowFade, NothingToDoLeavesTheFadeAlone) {
  gRefreshRate = 60;
  Visible() = 1;
  gWindowFade = {.level = kWindowFadeShown};
  // The level is already shown and the cell is visible, so no fade starts.
  StartWindowFadeIn(1000);
  EXPECT_FALSE(IsMessageWindowFading());
  Visible() = 0;
  gWindowFade = {.level = 0};
  StartWindowFadeOut(1000);
  EXPECT_FALSE(IsMessageWindowFading());
  // A fade-in under way is turned round although the window is not yet visible.
  gWindowFade = {.level = 0x4000, .step = 0x1000, .frames_left = 5, .target = kWindowFadeShown};
  StartWindowFadeOut(1000);
  // The new step runs from the current 0x4000 down to 0 over 1000 / 60 = 16 frames.
  EXPECT_EQ(gWindowFade.step, -0x4000 / 16);
  EXPECT_EQ(gWindowFade.target, 0);
}

}  // namespace
