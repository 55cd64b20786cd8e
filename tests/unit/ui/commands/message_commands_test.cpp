/*
 * Runs the message commands (text lines, waits, page clearing, speakers) on the page fixture's
 * message page and checks the lines laid out, the text colour, read flags, name plate and
 * auto-wait values each step leaves. Start installs a script with the read-flag base at 0, so a
 * record's read flag is its position in the script. Step clears the wait state so each record
 * starts unblocked. The staff-roll test binds the roll's slot midway to show text going to the
 * roll instead of the page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../stage/command_fixture.h"
#include "../message_page_fixture.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "platform/soft_image.h"
#include "script/opcodes.h"
#include "ui/commands/ui_commands.h"
#include "ui/message/message_page.h"

namespace {

// Read-message colour the tests store in the system variable and expect for text already read.
constexpr uint32_t kRead = 0xFF00FF00u;

// The message page of the page fixture, run by scripts; read text is coloured, player 0 is
// "YU".
class MessageCommandsTest : public MessagePageTest {
 protected:
  void SetUp() override {
    MessagePageTest::SetUp();
    BindUiCommands();
    // Canvas for the name plate, 200 by 40.
    gTextWindowImages.name_canvas.image = MakeARGB8ColorSoftImage(200, 40);
    gConfigTexts[0] = "YU";
    Sys(SysReadMessageColour) = static_cast<int32_t>(kRead);
    gSettings[SettingReadColour] = 1;
    gSkipMode = 0;
  }
  void Start(const ScriptAssembler& script) {
    InstallScript(script);
    // Base 0 gives record 0 read flag 0, record 1 flag 1, and so on, which is what the tests
    // check.
    gScriptSlots[0].read_flag_base = 0;
  }
  static StepResult Step() {
    // Clears the previous record's wait so the next record runs.
    gWaitState = kWaitNone;
    return StepOnce();
  }
  static Operands Text(ScriptAssembler& script, const std::string& utf8) {
    return Operands().W(script.String(Sjis(utf8)));
  }
  bool Reported(const std::string& text) const {
    for (const std::string& report : reports_) {
      if (report.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(MessageCommandsTest, ATextLineIsLaidOutAndMarkedRead) {
  ScriptAssembler script;
  script.Record(kOpText, Text(script, "$0は来た"));
  script.Record(kOpText, Text(script, "まだ"));
  Start(script);
  // The second line is marked read beforehand, so it is drawn in kRead.
  SetReadFlag(1);
  ExpectGoOn(Step());
  // $0 is replaced by player 0's name.
  EXPECT_EQ(gPageLines, std::vector<std::string>{Sjis("YUは来た")});
  EXPECT_GT(gGlyphCount, 0);
  EXPECT_EQ(gTextColour, 0xFFFFFFFFu) << "a new line";
  EXPECT_EQ(gSystemVariables[SysSavePc], gScriptSlots[0].pc) << "a save resumes after the line";
  EXPECT_EQ(TestReadFlag(0), 1);
  ExpectGoOn(Step());
  EXPECT_EQ(gTextColour, kRead);
  EXPECT_EQ(gPageLines.size(), 2u);
}

TEST_F(MessageCommandsTest, SkippedTextGrantsAStep) {
  ScriptAssembler script;
  script.Record(kOpText, Text(script, "あ"));
  script.Record(kOpText, Text(script, "い"));
  Start(script);
  gSettings[SettingSkipMode] = 2;
  gSkipMode = 1;
  // Under skip setting 2 a skipped line is expected to grant one step, and none once skipping is
  // off.
  ExpectGoOn(Step(), 1);
  gSkipMode = 0;
  ExpectGoOn(Step(), 0);
}

TEST_F(MessageCommandsTest, TheStaffRollTakesTheTextInstead) {
  ScriptAssembler script;
  script.Record(kOpText, Text(script, "$0"));
  script.Record(kOpText, Text(script, "$0"));
  Start(script);
  gSceneMode = kSceneStaffRoll;
  ExpectGoOn(Step());
  // With the staff-roll slot still unbound, TEXT reports itself as not built and goes on.
  EXPECT_TRUE(Reported(Sjis("未実装の命令: 1")));
  // Static, so the captureless lambda given to Bind can reach it.
  static std::vector<std::string> lines;
  gExtrasCalls.AddStaffRollLine.Bind([](const std::string& text) { lines.push_back(text); });
  ExpectYield(Step());
  EXPECT_EQ(lines, std::vector<std::string>{"YU"});
  EXPECT_TRUE(gPageLines.empty());
  // Text taken by the roll lays nothing out and marks no read flag.
  EXPECT_EQ(TestReadFlag(1), 0);
}

// With the configuration's page switch the page is timed whole at its page wait; click waits
// count 20 characters.
TEST_F(MessageCommandsTest, WaitsSetTheAutoWait) {
  struct Case {
    uint8_t opcode;
    int32_t accumulates;
    int32_t wait_state;
    int32_t auto_wait;  // frames at auto factor 2
    int32_t accum_after;
  };
  // Auto waits from 45 accumulated characters: 45/15 + 5 = 8, times 3 is 24. A click or = line
  // counts 20 characters: 20/15 + 5 = 6, times 3 is 18. A page wait without accumulation leaves
  // the wait at -1 and the 45 in place. The = line clears the accumulator even then, while the
  // click keeps it.
  const Case cases[] = {
      {kOpPageWait, 1, kWaitPage, (45 / 15 + 5) * 3, 0},
      {kOpPageWait, 0, kWaitPage, -1, 45},
      {kOpEqualsLine, 0, kWaitClick, (20 / 15 + 5) * 3, 0},
      {kOpClick, 0, kWaitClick, (20 / 15 + 5) * 3, 45},
  };
  for (const Case& c : cases) {
    ScriptAssembler script;
    script.Record(c.opcode);
    Start(script);
    gConfig[CfgAutoWaitAccumulates] = c.accumulates;
    gAutoMode = 2;
    gAutoWait = -1;
    gAutoWaitAccum = 45;
    StepResult step = Step();
    ExpectYield(step);
    EXPECT_EQ(step.stop, 0);
    EXPECT_EQ(gWaitState, c.wait_state) << int{c.opcode};
    EXPECT_EQ(gAutoWait, c.auto_wait) << int{c.opcode};
    EXPECT_EQ(gAutoWaitAccum, c.accum_after) << int{c.opcode};
  }
}

TEST_F(MessageCommandsTest, ClsClearsThePage) {
  ScriptAssembler script;
  script.Record(kOpText, Text(script, "あ"));
  script.Record(kOpClearMessage);
  Start(script);
  ExpectGoOn(Step());
  ExpectYield(Step());
  EXPECT_TRUE(gPageLines.empty());
  EXPECT_EQ(gGlyphCount, 0);
}

TEST_F(MessageCommandsTest, SpeakerLinesShowTheNameAndMarkTheirLineRead) {
  ScriptAssembler script;
  script.Record(kOpPlayerSpeaker, Operands().B(0));
  script.Record(kOpSpeaker, Text(script, "先生と$0"));
  // String word 0xFFFF means no name: the plate is hidden and the backlog speaker emptied.
  script.Record(kOpSpeaker, Operands().W(0xFFFF));
  script.Record(kOpPlayerSpeaker, Operands().B(4));
  Start(script);
  ExpectGoOn(Step());
  EXPECT_EQ(gSpeakerName, "YU");
  EXPECT_EQ(gBacklogSpeaker, "YU");
  EXPECT_EQ(gNamePlateState, 1);
  EXPECT_EQ(TestReadFlag(0), 1);
  ExpectGoOn(Step());
  EXPECT_EQ(gSpeakerName, Sjis("先生とYU"));
  EXPECT_EQ(gBacklogSpeaker, Sjis("先生とYU"));
  EXPECT_EQ(TestReadFlag(1), 1);
  ExpectGoOn(Step());
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gBacklogSpeaker, "");
  ExpectGoOn(Step());
  // Player 4 is out of range: it is reported, record 3 gets no read flag and the backlog speaker
  // stays empty.
  EXPECT_TRUE(Reported(Sjis("主人公の番号が範囲外: 4")));
  EXPECT_EQ(TestReadFlag(3), 0);
  EXPECT_EQ(gBacklogSpeaker, "");
}

}  // namespace
