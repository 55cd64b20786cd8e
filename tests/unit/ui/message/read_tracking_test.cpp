#include "ui/message/read_tracking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_state.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/window/quick_buttons.h"

namespace {

constexpr uint32_t kNew = 0xFF111111u;
constexpr uint32_t kRead = 0xFF222222u;

class ReadTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScriptErrorHook([this](int, std::string_view text) { reports.emplace_back(text); });
    gSystemVariables[SysWindowVisible] = 1;
    gSceneMode = 0;
    ArmRetestMark();
    gSystemVariables[SysMessageColour] = static_cast<int32_t>(kNew);
    gSystemVariables[SysReadMessageColour] = static_cast<int32_t>(kRead);
    gSettings[SettingReadColour] = 1;
    Line(0, "MAIN", 100, 7);
  }
  void TearDown() override { SetScriptErrorHook({}); }

  // A retest of the quick buttons puts a hovered button back to normal first.
  static void ArmRetestMark() { QuickButtonAt(3).state = kQuickButtonHovered; }
  static bool Retested() {
    bool retested = QuickButtonAt(3).state == kQuickButtonNormal;
    ArmRetestMark();
    return retested;
  }
  // The slot runs line `line` of a script whose read flags start at `base`.
  static void Line(int slot, const std::string& name, int32_t base, int32_t line) {
    ScriptSlot& script = gScriptSlots[static_cast<size_t>(slot)];
    script.name = name;
    script.read_flag_base = base;
    script.source_line = line;
  }
  static void Skipping(int32_t mode) {
    gSkipMode = mode;
    gSystemVariables[SysSkipCopy] = mode;
  }

  std::vector<std::string> reports;
};

// Skip setting 0 stops at unread text and never resumes by itself; 1 stops and resumes at read
// text when read-skip was chosen; 2 never stops.
TEST_F(ReadTrackingTest, SkippingStopsAndResumesAsTheSettingSays) {
  struct Case {
    int32_t setting;
    bool read;
    int32_t read_skip;
    int32_t skip_after;
  };
  const Case cases[] = {
      {0, false, 0, 0}, {1, false, 1, 0}, {2, false, 0, 1}, {0, true, 1, 1},
      {1, true, 1, 1},  {1, true, 0, 0},  {2, true, 0, 1},
  };
  for (const Case& c : cases) {
    ClearReadFlag(107);
    if (c.read) SetReadFlag(107);
    gSettings[SettingSkipMode] = c.setting;
    gReadSkip = c.read_skip;
    Skipping(1);
    uint32_t colour = MarkLineRead(0);
    EXPECT_EQ(colour, c.read ? kRead : kNew);
    EXPECT_EQ(gSkipMode, c.skip_after) << c.setting << " read " << c.read;
    EXPECT_EQ(gSystemVariables[SysSkipCopy], c.skip_after);
    EXPECT_EQ(gSystemVariables[SysLastLineRead], c.read ? 1 : 0);
    EXPECT_EQ(TestReadFlag(107), 1);
  }
}

TEST_F(ReadTrackingTest, ReadTextTakesTheReadColourOnlyWhenTheSettingIsOn) {
  SetReadFlag(107);
  gSettings[SettingReadColour] = 0;
  EXPECT_EQ(MarkLineRead(0), kNew);
  gSettings[SettingReadColour] = 1;
  EXPECT_EQ(MarkLineRead(0), kRead);
  Line(0, "MAIN", 100, 8);
  EXPECT_EQ(MarkLineRead(0), kNew);
  EXPECT_EQ(MarkLineRead(0), kRead) << "the line is read once shown";
}

// Holding the skip key marks lines read but never stops skipping at unread ones.
TEST_F(ReadTrackingTest, TheSkipKeyMarksLinesWithoutStoppingSkipping) {
  gSkipKeyHeld = 1;
  gSettings[SettingSkipMode] = 0;
  Skipping(1);
  gSystemVariables[SysLastLineRead] = 1;
  EXPECT_EQ(MarkLineRead(0), kNew);
  EXPECT_EQ(TestReadFlag(107), 1);
  EXPECT_EQ(gSkipMode, 1);
  EXPECT_EQ(gSystemVariables[SysLastLineRead], 0);
  EXPECT_EQ(MarkLineRead(0), kRead);
  EXPECT_FALSE(Retested());
  // Marking everything read makes even a new line read text.
  gSystemVariables[SysMarkAllRead] = 1;
  Line(0, "MAIN", 100, 9);
  EXPECT_EQ(MarkLineRead(0), kRead);
}

TEST_F(ReadTrackingTest, MarkAllReadSetsTheFlagBeforeItIsTested) {
  gSystemVariables[SysMarkAllRead] = 1;
  gSettings[SettingSkipMode] = 0;
  Skipping(1);
  EXPECT_EQ(MarkLineRead(0), kRead);
  EXPECT_EQ(gSkipMode, 1);
  EXPECT_EQ(gSystemVariables[SysLastLineRead], 1);
}

TEST_F(ReadTrackingTest, QuickButtonsAreTestedAgainWhenTheReadStateChanges) {
  gReadStateShown = 0;
  MarkLineRead(0);  // unread: the state shown stays 0
  EXPECT_FALSE(Retested());
  MarkLineRead(0);  // now read
  EXPECT_TRUE(Retested());
  EXPECT_EQ(gReadStateShown, 1);
  MarkLineRead(0);
  EXPECT_FALSE(Retested());
}

// Untracked lines count as read and change nothing else: a negative base, a negative line, a flag
// past the read flags. Only the last two are faults of the script, reported once per script.
TEST_F(ReadTrackingTest, UntrackedLinesCountAsReadAndTouchNothing) {
  struct Case {
    int32_t base;
    int32_t line;
    bool reported;
  };
  for (Case c : {Case{-1, 5, false}, Case{0, -3, true}, Case{kReadFlagCount - 2, 2, true},
                 Case{0x7FFFFFFF, 0x7FFF, true}}) {
    reports.clear();
    Line(0, "S" + std::to_string(c.base), c.base, c.line);
    gReadFlags = {};
    gSettings[SettingSkipMode] = 0;
    gSystemVariables[SysMarkAllRead] = 1;
    gSkipKeyHeld = 0;
    Skipping(1);
    gSystemVariables[SysLastLineRead] = 0;
    EXPECT_EQ(MarkLineRead(0), kNew);
    EXPECT_EQ(gSystemVariables[SysLastLineRead], 1);
    EXPECT_EQ(gSkipMode, 1);
    EXPECT_EQ(gReadFlags, decltype(gReadFlags){});
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << c.base << " " << c.line;
    MarkLineRead(0);
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << "once per script";
  }
}

TEST_F(ReadTrackingTest, ACall2SubScriptMarksItsOwnLines) {
  gReadFlagBase = 100;
  Line(2, "SUB", 5000, 3);
  MarkLineRead(2);
  EXPECT_EQ(TestReadFlag(5003), 1);
  EXPECT_EQ(TestReadFlag(103), 0);
}

}  // namespace
