/*
 * Tests the frame-animation player on a temporary folder of grey JPEGs. StartFrameAnimation looks
 * for a numbered picture sequence under the name given, reports a name it cannot find, and sets
 * gAnimRate and gEffectRunning when it starts. StepFrameAnimation picks the frame from the time
 * passed since gFrameAnimation.start at gAnimRate frames a second, draws it, and ends the
 * animation at the first picture that is missing. ShownFrame reads the frame number back from the
 * screen's grey. Script reports and menu-state updates are collected so the tests can check them.
 */
#include "stage/movies/frame_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../compose_test_support.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_file_layer.h"
#include "movie_fixtures.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "stage/layers/effect_hold.h"
#include "stage/movies/anim_state.h"
#include "temp_dir.h"

namespace {

// Sequences in zt_jpg: X1..X40 (unpadded) and Y01..Y09 (padded, too few to be found).
class FrameAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture pictures are made with ffmpeg, so without it each test is skipped rather than
    // failed.
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing: run scripts/setup.sh";
    std::filesystem::create_directories(dir_.Path() / "zt_jpg");
    ASSERT_TRUE(MakeGreyJpegs(dir_.Path() / "zt_jpg", "X%d.JPG", 40));
    ASSERT_TRUE(MakeGreyJpegs(dir_.Path() / "zt_jpg", "Y%02d.JPG", 9));
    // Relative names such as zt_jpg then resolve inside the temporary folder.
    std::filesystem::current_path(dir_.Path());
    StartArchiveFileLayer();
    SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
    SetUpComposition(64, 48);
    // Collects every report's text, so a test can compare it with the expected message.
    SetScriptErrorHook([this](int, std::string_view text) { reports_.emplace_back(text); });
    // Menus is a function-local static that outlives each test, so it is emptied before each
    // UpdateMenuItemStates call is recorded.
    Menus().clear();
    gUiCalls.UpdateMenuItemStates.Bind([](int c) { Menus().push_back(c); });
  }
  void TearDown() override { SetScriptErrorHook(nullptr); }

  // The frame the screen shows, by its grey.
  static int ShownFrame() {
    int grey = static_cast<int>(ScreenPixel(32, 24) & 0xFF);
    // Rounds the grey to the nearest multiple of 4 before dividing, so a small JPEG error is
    // absorbed: greys 58 to 61 all read as frame 15.
    return (grey + 2) / 4;
  }

  TempDir dir_;
  std::vector<std::string> reports_;
  // A function-local static, so the capture-less lambda bound in SetUp can reach it.
  static std::vector<int>& Menus() {
    static std::vector<int> menus;
    return menus;
  }
};

TEST_F(FrameAnimationTest, TheProbeFindsTheWidthOrReports) {
  struct Case {
    const char* name;
    int32_t rate_after;
    int32_t digits;
    bool reported;
  };
  // Only "x" finds a sequence (X1..X40, matched without regard to case) and keeps the rate. "Y"
  // (too few padded pictures) and "Z.MPG" are reported. The empty name and ".MPG" fail without a
  // report. The digit count is 1 in every case.
  for (const Case& c : {Case{"x", 30, 1, false}, Case{"Y", 0, 1, true}, Case{"Z.MPG", 0, 1, true},
                        Case{"", 0, 1, false}, Case{".MPG", 0, 1, false}}) {
    SCOPED_TRACE(c.name);
    // Each start changes these globals, so every case starts from the same rate and flag.
    gAnimRate = 30;
    gEffectRunning = 0;
    reports_.clear();
    StartFrameAnimation(c.name);
    EXPECT_EQ(gAnimRate, c.rate_after);
    EXPECT_EQ(gEffectRunning, c.rate_after != 0 ? 1 : 0);
    EXPECT_EQ(gFrameAnimation.digits, c.digits);
    std::string name = c.name;
    EXPECT_EQ(!reports_.empty(), c.reported);
    if (c.reported) {
      EXPECT_EQ(reports_[0], "ANIM:" + name + Sjis(" がない"));
    }
    // Frees the graph a start may have loaded, so the next case begins without one.
    DeleteAnimFrameGraph();
  }
  // Across all five starts, the menu update ran once, with 3.
  EXPECT_EQ(Menus(), std::vector<int>{3});
}

TEST_F(FrameAnimationTest, FramesFollowTheClockPassingOverLateOnesAndEndAtTheFirstMissing) {
  gAnimRate = 15;  // S39 = 15: a frame every 66.7 ms
  StartFrameAnimation("X");
  ASSERT_EQ(gAnimRate, 15);
  const uint32_t start = gFrameAnimation.start;
  auto at = [&](uint32_t ms) {
    Sleep(static_cast<int>(start + ms - static_cast<uint32_t>(GetNowCount())));
  };
  struct Step {
    uint32_t ms;
    int frame;
  };
  // 66 ms is still frame 0, 67 frame 1; from 140 ms straight to 1000 ms passes 12 frames.
  for (Step s :
       {Step{10, 0}, Step{66, 0}, Step{67, 1}, Step{140, 2}, Step{1000, 15}, Step{2600, 39}}) {
    at(s.ms);
    SCOPED_TRACE(s.ms);
    // The screen is cleared first, so ShownFrame can only read what this step drew.
    ClearDrawScreen();
    ASSERT_TRUE(StepFrameAnimation());
    EXPECT_EQ(gFrameAnimation.frame, s.frame);
    EXPECT_EQ(ShownFrame(), s.frame);
  }
  // 2667 × 15 / 1000 gives frame index 40, one past the last picture, so the step returns false.
  at(2667);  // frame 41 is missing
  EXPECT_FALSE(StepFrameAnimation());
  EXPECT_EQ(gAnimRate, 0);
  EXPECT_EQ(gEffectRunning, 0);
  // The menu update ran with 3 when the animation started and with 0 when it ended.
  EXPECT_EQ(Menus(), (std::vector<int>{3, 0}));
}

TEST_F(FrameAnimationTest, ARebuildTakesTheFrameGraphAndTheStepLoadsItAgain) {
  gAnimRate = 30;
  StartFrameAnimation("X");
  // At 30 frames a second, 100 ms is frame 3.
  Sleep(100);
  ASSERT_TRUE(StepFrameAnimation());
  // Drops every graph, including the frame the animation holds, so the next step has to load its
  // picture again.
  InitGraph();
  ClearDrawScreen();
  ASSERT_TRUE(StepFrameAnimation());
  EXPECT_EQ(ShownFrame(), 3);
}

TEST_F(FrameAnimationTest, AnEndingAnimationLeavesARunningTransitionItsHold) {
  gAnimRate = 30;
  StartFrameAnimation("X");
  gTransition.hold = 2;
  // 2000 ms at 30 frames a second is frame 60, well past the last picture, so the step ends the
  // animation.
  Sleep(2000);
  EXPECT_FALSE(StepFrameAnimation());
  // The running flag is set to the transition's hold of 2 instead of being cleared to 0.
  EXPECT_EQ(gEffectRunning, 2);
  // gTransition is global, so its hold is reset for the tests that follow.
  gTransition.hold = 0;
}

}  // namespace
