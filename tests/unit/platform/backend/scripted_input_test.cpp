/*
 * Feeds script text to ParseScriptedInput and checks either the events it yields or the error it
 * writes for the first bad line. Each line is a frame number, a verb and the verb's arguments, and
 * some verbs yield two events a frame apart.
 */
#include "platform/scripted_input.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

using Kind = ScriptedEvent::Kind;

TEST(ScriptedInput, ReadsEveryVerb) {
  std::string error;
  // Comment and blank lines are skipped, leading spaces and a CR before the newline are tolerated,
  // and text and drop keep the rest of the line, spaces included.
  auto events = ParseScriptedInput(
      "# a comment\n"
      "\n"
      "3 click left 10 20\n"
      "0 move 1 2\n"
      "  5 wheel -2\r\n"
      "5 key Left Shift\n"
      "6 text なまえ\n"
      "6 drop /tmp/a b.txt\n"
      "7 menu 最大化\n"
      "8 focus off\n"
      "9 press right 3 4\n"
      "9 release right 3 4\n"
      "10 resize 1.5\n"
      "10 close\n",
      &error);
  ASSERT_TRUE(events) << error;
  struct Expected {
    int64_t frame;
    Kind kind;
    bool down;
  };
  // Events come out ordered by frame, not by line, so the move at frame 0 is first. A click at 3
  // yields a down at 3 and an up at 4, and a key at 5 yields a down at 5 and an up at 6, so that
  // up lands before frame 6's text and drop.
  std::vector<Expected> expected = {
      {0, Kind::kMove, false},    {3, Kind::kButton, true}, {4, Kind::kButton, false},
      {5, Kind::kWheel, false},   {5, Kind::kKey, true},    {6, Kind::kKey, false},
      {6, Kind::kText, false},    {6, Kind::kDrop, false},  {7, Kind::kMenu, false},
      {8, Kind::kFocus, false},   {9, Kind::kButton, true}, {9, Kind::kButton, false},
      {10, Kind::kResize, false}, {10, Kind::kClose, false}};
  ASSERT_EQ(events->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*events)[i].frame, expected[i].frame) << i;
    EXPECT_EQ((*events)[i].kind, expected[i].kind) << i;
    EXPECT_EQ((*events)[i].down, expected[i].down) << i;
  }
  // The left button is bit 1; the right press at index 10 is bit 2.
  EXPECT_EQ((*events)[1].button_bit, 1);
  EXPECT_EQ((*events)[2].x, 10);
  EXPECT_EQ((*events)[3].amount, -2);
  EXPECT_EQ((*events)[4].amount, kKeyLeftShift);
  EXPECT_EQ((*events)[6].text, "なまえ");
  EXPECT_EQ((*events)[7].text, "/tmp/a b.txt");
  EXPECT_EQ((*events)[10].button_bit, 2);
  EXPECT_EQ((*events)[12].scale, 1.5);
}

TEST(ScriptedInput, TheLastFrameTakesEventsThatNeedNoRelease) {
  std::string error;
  // A press needs no release, so INT64_MAX, the largest frame, is accepted; click and key at that
  // frame fail below because their release would need frame INT64_MAX + 1.
  auto events = ParseScriptedInput("9223372036854775807 press left 1 2\n", &error);
  ASSERT_TRUE(events) << error;
  EXPECT_EQ(events->at(0).frame, INT64_MAX);
}

TEST(ScriptedInput, ReportsTheFirstBadLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {
           Case{"0 move 1\n", "line 1: move needs X Y"},
           Case{"0 move 1 2\nx move 1 2\n", "line 2: the line does not start with a frame number"},
           Case{"-1 close\n", "line 1: the line does not start with a frame number"},
           Case{"0 click middle 1 2\n", "line 1: the button is left or right"},
           Case{"0 key NoSuchKey\n", "line 1: unknown key name \"NoSuchKey\""},
           Case{"0 jump\n", "line 1: unknown verb \"jump\""},
           Case{"0 close now\n", "line 1: too many arguments"},
           Case{"0 focus maybe\n", "line 1: focus is on or off"},
           Case{"0 text\n", "line 1: text needs an argument"},
           Case{"0 wheel up\n", "line 1: wheel needs a number of notches"},
           Case{"0 resize 0\n", "line 1: resize needs a factor above 0"},
           Case{"9223372036854775807 click left 1 2\n",
                "line 1: click releases a frame later, past the last frame"},
           Case{"9223372036854775807 key Space\n",
                "line 1: key releases a frame later, past the last frame"},
       }) {
    std::string error;
    EXPECT_FALSE(ParseScriptedInput(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}
