/*
 * Checks a roll's per-step update. A line rises a pixel a step from the bottom, fades in by 2 a
 * step, fades out near the top and is freed below 1. An empty line advances the ring, and a new
 * background cross-fades from the old one's alpha. The timer asks for lines at a pace set by the
 * refresh rate, a click speeds the roll only once flag 999 is set, and a sleep holds everything
 * until a click. Steps(n) runs n steps in one update by setting frames behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/frame_test_support.h"
#include "core/input/input_poll.h"
#include "core/input/input_routing.h"
#include "script/variables.h"
#include "staff_roll_fixture.h"

TEST_F(StaffRollTest, ALineRisesFromTheStartLineFadingInAndOut) {
  StartStaffRoll(400, 30000, 40);
  AddStaffRollLine("ABC");
  EXPECT_EQ(gStaffRollNeedsLine, 0);
  const StaffRollLine& line = Line(1);
  int width = 0;
  int height = 0;
  ASSERT_EQ(GetSoftImageSize(line.image, &width, &height), 0);
  // Width is the character count times half the pitch, plus 20: 3 * 24 / 2 + 20 = 56. x then
  // centres the line on 400: 400 - 28 = 372.
  EXPECT_EQ(width, 3 * kPitch / 2 + 20);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(line.x, 400 - width / 2);
  EXPECT_EQ(Live(), (LivePictures{baseline.graphs + 1, baseline.images + 1}));

  struct Row {
    int steps;  // since the line came
    int y;
    int alpha;
  };
  // Alpha is 1 + 2 * steps until it reaches 255 after 127 steps. Once y falls below 128 it is 2 *
  // y, so y 127 gives 254 and y 1 gives 2.
  const Row rows[] = {
      {0, 600, 1},     {1, 599, 3},     {126, 474, 253}, {127, 473, 255}, {128, 472, 255},
      {472, 128, 255}, {473, 127, 254}, {474, 126, 252}, {599, 1, 2},
  };
  int done = 0;
  for (const Row& row : rows) {
    if (row.steps > done) Steps(row.steps - done);
    done = row.steps;
    // The update uses up frames behind, so each Steps call leaves it at 0.
    EXPECT_EQ(gFramesBehind, 0);
    EXPECT_EQ(line.y, row.y) << row.steps;
    EXPECT_EQ(line.alpha, row.alpha) << row.steps;
  }
  // The 600th step takes y to 0, below 1.
  Steps(1);
  EXPECT_EQ(line.image, -1) << "deleted below 1";
  EXPECT_EQ(line.graph, -1);
  EXPECT_EQ(Live(), baseline);
}

TEST_F(StaffRollTest, AGapAdvancesTheRingAndDeletesTheLineThere) {
  StartStaffRoll(400, 30000, 40);
  AddStaffRollLine("A");
  // The gap moves the position to slot 2 and puts no image there.
  AddStaffRollLine("");
  EXPECT_EQ(gStaffRoll.position, 2);
  EXPECT_EQ(Line(2).image, -1);
  EXPECT_EQ(Live().images, baseline.images + 1);
  // 23 more gaps take the position from 2 to 25, which wraps to 0 in a ring of 25.
  for (int i = 0; i < 23; ++i) AddStaffRollLine("");
  EXPECT_EQ(gStaffRoll.position, 0);
  EXPECT_NE(Line(1).image, -1);
  // This gap reaches slot 1 and frees the line that A left there.
  AddStaffRollLine("");
  EXPECT_EQ(gStaffRoll.position, 1);
  EXPECT_EQ(Line(1).image, -1);
  EXPECT_EQ(Live(), baseline);
}

TEST_F(StaffRollTest, ASecondBackgroundCrossFadesFromTheFirstsAlpha) {
  StartStaffRoll(400, 30000, 40);
  SetStaffRollBackground("RED");
  // The first background goes to layer 1.
  EXPECT_EQ(gStaffRoll.active, 1);
  Steps(100);
  EXPECT_EQ(Layer(1).alpha, 100);
  // The new picture takes the other layer at alpha 0, and the old one falls by one a step from
  // where it stood: 100 - 40 = 60.
  SetStaffRollBackground("BLUE");
  EXPECT_EQ(gStaffRoll.active, 0);
  EXPECT_EQ(Layer(0).alpha, 0);
  Steps(40);
  EXPECT_EQ(Layer(0).alpha, 40);
  EXPECT_EQ(Layer(1).alpha, 60);
  Steps(60);
  EXPECT_EQ(Layer(1).alpha, 0);
  // Layer 0 stood at 100 when the fade-out ended, and 200 more steps hold it at 255.
  Steps(200);
  EXPECT_EQ(Layer(0).alpha, 255);
  EXPECT_EQ(Layer(1).alpha, 0);

  // The layers hold their pictures past the cache's flush; a replaced one is let go.
  int red = Layer(1).image;
  LoadImageCached("", nullptr, nullptr);
  EXPECT_EQ(GetSoftImageSize(red, nullptr, nullptr), 0);
  // GREEN goes back to layer 1 and frees the red picture that layer held.
  SetStaffRollBackground("GREEN");
  EXPECT_EQ(GetSoftImageSize(red, nullptr, nullptr), -1);
  EXPECT_EQ(Layer(1).alpha, 0);
  Steps(255);
  EXPECT_EQ(Layer(1).alpha, 255);
  EXPECT_EQ(Layer(0).alpha, 0);
}

TEST_F(StaffRollTest, TheRollAsksForALineOnceTheTimerPassesTheInterval) {
  struct Case {
    int refresh_rate;
    int steps_between_lines;
  };
  // The counts fit a timer that grows by 10000 / refresh rate each step, that is 166, 333 and 69.
  // At 60 Hz, 121 * 166 = 20086 is the first total to pass the interval of 20000, and likewise 61
  // * 333 and 290 * 69.
  for (const Case& c : {Case{60, 121}, Case{30, 61}, Case{144, 290}}) {
    SCOPED_TRACE(c.refresh_rate);
    StartHeadless(c.refresh_rate);
    ASSERT_EQ(gRefreshRate, c.refresh_rate);
    StartStaffRoll(400, 2000, 40);
    for (int line = 0; line < 3; ++line) {
      AddStaffRollLine("");
      int steps = 0;
      while (gStaffRollNeedsLine == 0 && steps < 1000) {
        Steps(1);
        ++steps;
      }
      EXPECT_EQ(steps, c.steps_between_lines);
    }
  }
}

TEST_F(StaffRollTest, AClickSpeedsTheRollUpOnlyOnceE999IsSet) {
  StartStaffRoll(400, 30000, 40);
  AddStaffRollLine("A");
  // Without flag 999 the click changes nothing, and one update moves the line one step.
  HandleStaffRollClick(1);
  UpdateStaffRoll();
  EXPECT_EQ(Line(1).y, 599);
  SetGlobalFlag(999);
  HandleStaffRollClick(1);
  gFramesBehind = 3;  // fast mode takes its own count
  UpdateStaffRoll();
  // In fast mode one update moves 30 steps, from 599 to 569, and leaves frames behind as it was.
  EXPECT_EQ(Line(1).y, 569);
  EXPECT_EQ(gFramesBehind, 3);
  EndStaffRoll();
  // After the end one update moves 569 - 565 = 4 steps.
  UpdateStaffRoll();
  EXPECT_EQ(Line(1).y, 565) << "the closing roll goes at its own pace";
}

// Through the frame: SLEEP freezes the lines and sets the wait, which a click ends.
TEST_F(StaffRollTest, WhileASleepCountsNothingMovesAndAfterItOnlyTheLinesStay) {
  // A static flag lets the capture-less hook read and clear the click.
  static bool click = false;
  gPollInputTestHook = [] {
    if (!click) return false;
    click = false;
    return HandleMousePress(1);
  };
  StartStaffRoll(400, 30000, 40);
  AddStaffRollLine("A");
  SetStaffRollBackground("RED");
  for (int i = 0; i < 10; ++i) RunFrame();
  const StaffRollLine& line = Line(1);
  // Ten frames at one step each take the line from 600 to 590.
  ASSERT_EQ(line.y, 590);

  FreezeStaffRoll();
  gWaitTimer = 1000;
  for (int i = 0; i < 5; ++i) RunFrame();
  EXPECT_EQ(line.y, 590);
  EXPECT_EQ(line.alpha, 21);
  EXPECT_EQ(Layer(1).alpha, 10);
  // The timer stays at ten steps' worth, 10 * 166, while frozen.
  EXPECT_EQ(gStaffRoll.timer, 1660);
  // The wait timer counts down 16 a frame through the freeze.
  EXPECT_EQ(gWaitTimer, 1000 - 5 * 16);

  click = true;
  RunFrame();  // the press is the frame's work
  EXPECT_EQ(gWaitTimer, 0);
  for (int i = 0; i < 200; ++i) RunFrame();
  // After the wait, y stays at 590 while alpha, the layer and the timer go on. The layer moves to
  // 10 + 200 = 210, and the timer to 1660 + 200 * 166 = 210 * 166.
  EXPECT_EQ(line.y, 590);
  EXPECT_EQ(line.alpha, 255);
  EXPECT_EQ(Layer(1).alpha, 210);
  EXPECT_EQ(gStaffRoll.timer, 210 * 166);
  // The hook is cleared so that later code polls input normally.
  gPollInputTestHook = {};
}
