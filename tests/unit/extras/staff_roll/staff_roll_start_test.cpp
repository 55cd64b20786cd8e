/*
 * Checks what starting a roll sets up. The ring of line slots is sized from the screen and line
 * heights, the window is hidden, music is set to play once, the scene switches and a first line is
 * asked for. The maximise menu item stays disabled until the roll ends. It also checks that a
 * height of 0 falls back to 40, that the ring wraps at its size, and that starting again frees
 * everything the running roll held.
 */
#include <gtest/gtest.h>

#include "common/routing.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "staff_roll_fixture.h"

TEST_F(StaffRollTest, StartingHidesTheWindowAndSizesTheRingByTheScreen) {
  struct Case {
    int screen_height;
    int line_height;
    int ring_size;
    int stored_height;
  };
  // The size is screen height / line height + 10, capped at 100: 600 / 40 + 10 = 25, 720 / 5 + 10
  // = 154 held to 100, and 600 / 255 + 10 = 12. A height of 0 is made 40 first.
  const Case cases[] = {
      {600, 40, 25, 40},
      {720, 5, 100, 5},  // 154 slots bounded
      {600, 0, 25, 40},  // a height of 0 reads as 40
      {600, 255, 12, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line_height);
    gScreenHeight = c.screen_height;
    gSystemVariables[SysWindowVisible] = 1;
    gSceneMode = kSceneScript;
    gStaffRollNeedsLine = 0;
    StartStaffRoll(400, 2000, c.line_height);
    EXPECT_EQ(gStaffRoll.ring_size, c.ring_size);
    EXPECT_EQ(gStaffRoll.line_height, c.stored_height);
    // The interval is ten times the second argument, whatever the heights.
    EXPECT_EQ(gStaffRoll.interval, 20000);
    EXPECT_EQ(gSystemVariables[SysWindowVisible], 0);
    EXPECT_EQ(gSystemVariables[SysBgmOnce], 1);
    EXPECT_EQ(gSceneMode, kSceneStaffRoll);
    EXPECT_EQ(gStaffRollNeedsLine, 1);
    EXPECT_FALSE(MaximiseEnabled());
  }
  // Ending the roll gives maximise back.
  EndStaffRoll();
  EXPECT_TRUE(MaximiseEnabled());
}

// A record made by hand or a source height of 256 brings 0, which would divide by zero.
TEST_F(StaffRollTest, AHeightOfZeroMakesFortyPixelLinesAndTheRollLeavesNothingBehind) {
  StartStaffRoll(400, 2000, 0);
  AddStaffRollLine("AB");
  SetStaffRollBackground("RED");
  Steps(10);
  int height = 0;
  // The line image is made at the stored height of 40.
  ASSERT_EQ(GetSoftImageSize(Line(1).image, nullptr, &height), 0);
  EXPECT_EQ(height, 40);
  EndStaffRoll();
  DrawUntilScriptScene();
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(Live(), baseline);
}

TEST_F(StaffRollTest, TheRingWrapsAtItsSize) {
  StartStaffRoll(400, 2000, 40);
  // Lines fill slots 1 to 24 and then slot 0, so 25 lines bring the position back to 0.
  for (int i = 0; i < 25; ++i) AddStaffRollLine("A");
  EXPECT_EQ(gStaffRoll.position, 0);
  for (int slot = 0; slot < 25; ++slot) EXPECT_NE(Line(slot).image, -1) << slot;
  EXPECT_EQ(Live().images, baseline.images + 25);
  AddStaffRollLine("B");  // replaces the oldest line
  EXPECT_EQ(gStaffRoll.position, 1);
  EXPECT_EQ(Live().images, baseline.images + 25);
  // Each line holds one soft image and one graph.
  EXPECT_EQ(Live().graphs, baseline.graphs + 25);
}

// A second ROLLMODE 1 while a roll runs starts afresh and leaves nothing of the first behind.
TEST_F(StaffRollTest, StartingDuringARollDeletesWhatTheRingAndLayersHold) {
  StartStaffRoll(400, 2000, 40);
  AddStaffRollLine("A");
  AddStaffRollLine("B");
  SetStaffRollBackground("RED");
  SetStaffRollBackground("BLUE");
  // Freezing before the restart shows that the restart also clears the frozen state.
  FreezeStaffRoll();
  StartStaffRoll(300, 1000, 20);
  for (const StaffRollLine& line : gStaffRoll.ring) EXPECT_EQ(line.image, -1);
  EXPECT_EQ(Layer(0).graph, -1);
  EXPECT_EQ(Layer(1).image, -1);
  EXPECT_EQ(gStaffRoll.frozen, 0);
  EXPECT_EQ(gStaffRoll.active, 0);
  // The graphs go at once, but the pictures stay until the cache lets them go.
  EXPECT_EQ(Live().graphs, baseline.graphs);
  LoadImageCached("", nullptr, nullptr);  // the cache lets go: nothing holds the pictures
  EXPECT_EQ(Live(), baseline);

  // After the restart a new roll runs to its end and still leaves nothing.
  AddStaffRollLine("C");
  SetStaffRollBackground("GREEN");
  EndStaffRoll();
  DrawUntilScriptScene();
  EXPECT_EQ(Live(), baseline);
}
