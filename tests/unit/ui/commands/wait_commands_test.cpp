/*
 * Steps the wait commands (STOP, VSYNC, GAME, empty lines, SLEEP, window fades, UNTIL) and checks
 * how each ends its step and which wait state or timer it leaves. Start installs the script, adds
 * the sound stage's voice and effect, and binds the commands. Step clears the wait and timer
 * before each record, so each record is judged on its own. The staff-roll test binds the roll's
 * slots midway to show the commands switching from reporting themselves to feeding the roll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../sound/sound_test_support.h"
#include "../../stage/command_fixture.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/sjis.h"
#include "core/extras_calls.h"
#include "core/loop/frame_clock.h"
#include "core/ui_calls.h"
#include "script/opcodes.h"
#include "sound/sound_channels.h"
#include "ui/commands/ui_commands.h"
#include "ui/window/window_fade.h"

namespace {

// A function-local static lets the captureless slot lambdas append to it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Waits run on the sound stage, which has a voice "V" and a sound effect "S".
class WaitCommandsTest : public ::testing::Test {
 protected:
  void Start(const ScriptAssembler& script) {
    InstallScript(script);
    // Voice V and effect S.ogg, 1000 each, on channel 0, so UNTIL has something running to wait
    // for.
    stage.AddVoice(0, "V", 1000);
    stage.AddEffect(0, "S.ogg", 1000);
    BindUiCommands();
    gSkipMode = 0;
    gWaitState = kWaitNone;
  }
  // A fresh step: no wait, no timer.
  static StepResult Step() {
    gWaitState = kWaitNone;
    gWaitTimer = 0;
    return StepOnce();
  }
  bool Reported(const std::string& text) const {
    for (const std::string& line : reports.lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  SoundStage stage;
  ReportLog reports;
};

TEST_F(WaitCommandsTest, StopVsyncGameAndEmptyLines) {
  ScriptAssembler script;
  script.Record(kOpStop);
  script.Record(kOpVsync);
  script.Record(kOpGame);
  script.Record(kOpEmptyLine);
  Start(script);
  gSkipMode = 1;
  gSystemVariables[SysSkipCopy] = 1;
  // STOP yields and turns skipping off, clearing the SysSkipCopy cell as well.
  ExpectYield(Step());
  EXPECT_EQ(gSkipMode, 0);
  EXPECT_EQ(gSystemVariables[SysSkipCopy], 0);
  gStepAgain = 3;
  // VSYNC stops the step and zeroes gStepAgain, which was set to 3 just before.
  StepResult vsync = StepOnce();
  ExpectStop(vsync);
  EXPECT_EQ(gStepAgain, 0);
  StepResult game = Step();
  ExpectYield(game);
  EXPECT_EQ(game.stop, 0);
  ExpectGoOn(Step());
}

TEST_F(WaitCommandsTest, SleepWaitsUnlessSkippingOrShortenedWithoutForcedEffects) {
  struct Case {
    int32_t skip, shortened, forced, timer;
  };
  // The timer is 500 unless skipping or short effects apply; forced effects bring the 500 back in
  // either case.
  for (Case c : {Case{0, 0, 0, 500}, Case{1, 0, 0, 0}, Case{0, 1, 0, 0}, Case{1, 0, 1, 500},
                 Case{0, 1, 1, 500}}) {
    ScriptAssembler script;
    script.Record(kOpSleep, Operands().W(500));
    Start(script);
    gSkipMode = c.skip;
    gSettings[SettingShortEffects] = c.shortened;
    gSystemVariables[SysForceEffects] = c.forced;
    ExpectYield(Step());
    EXPECT_EQ(gWaitTimer, c.timer) << c.skip << c.shortened << c.forced;
  }
}

TEST_F(WaitCommandsTest, TheStaffRollTakesEmptyLinesAndFreezesForASleep) {
  ScriptAssembler script;
  script.Record(kOpEmptyLine);
  script.Record(kOpSleep, Operands().W(300));
  script.Record(kOpEmptyLine);
  script.Record(kOpSleep, Operands().W(300));
  Start(script);
  gSceneMode = kSceneStaffRoll;
  ExpectGoOn(Step());
  // With the roll's slots unbound, each command reports itself with its opcode number and sets no
  // timer.
  EXPECT_TRUE(Reported(Sjis("未実装の命令: 3")));
  ExpectGoOn(Step());
  EXPECT_TRUE(Reported(Sjis("未実装の命令: 38")));
  EXPECT_EQ(gWaitTimer, 0);
  gExtrasCalls.AddStaffRollLine.Bind(
      [](const std::string& text) { Calls().push_back("line '" + text + "'"); });
  gExtrasCalls.FreezeStaffRoll.Bind([] { Calls().push_back("freeze"); });
  ExpectGoOn(Step());
  ExpectYield(Step());
  EXPECT_EQ(gWaitTimer, 300);
  // Once the slots are bound, the empty line adds an empty roll line, and SLEEP freezes the roll
  // and yields with its 300 timer.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"line ''", "freeze"}));
}

TEST_F(WaitCommandsTest, WindowFadesWaitForTheWindow) {
  ScriptAssembler script;
  script.Record(kOpWindowOpen, Operands().W(200));
  script.Record(kOpWindowClose, Operands().W(300));
  Start(script);
  gRefreshRate = 60;
  gSystemVariables[SysWindowVisible] = 0;
  ExpectYield(Step());
  EXPECT_TRUE(IsMessageWindowFading());
  // The open's fade is cleared, so the close is seen to start its own.
  gWindowFade = {};
  gSystemVariables[SysWindowVisible] = 1;
  ExpectYield(Step());
  EXPECT_TRUE(IsMessageWindowFading());
  EXPECT_EQ(gSystemVariables[SysWindowVisible], 0) << "hidden from the fade-out's start";
}

// UNTIL 0 waits for the voice or the sound effect, and then for a zoom in place of them.
TEST_F(WaitCommandsTest, UntilWaitsOnlyForWhatRuns) {
  struct Case {
    int what;
    bool voice, effect, zoom;
    int32_t wait;
  };
  // Case order matches the record order below. UNTIL 0 waits for a running voice or effect, but
  // for the zoom when one runs. 1 waits only for the voice, 2 only for the effect, 3 only for the
  // zoom. Anything else running is ignored and the wait stays none, yet every case yields.
  const Case cases[] = {
      {0, true, false, false, kWaitVoiceAndSoundEffect},
      {0, false, true, false, kWaitVoiceAndSoundEffect},
      {0, true, false, true, kWaitZoom},
      {0, false, false, false, kWaitNone},
      {1, true, false, false, kWaitVoice},
      {1, false, true, true, kWaitNone},
      {2, false, true, false, kWaitSoundEffect},
      {2, true, false, false, kWaitNone},
      {3, false, false, true, kWaitZoom},
      {3, true, true, false, kWaitNone},
  };
  ScriptAssembler script;
  // One record per case, stepped in the same order by the loop below.
  for (const Case& c : cases) script.Record(kOpUntil, Operands().B(c.what));
  Start(script);
  for (const Case& c : cases) {
    // Voice and effect are stopped and the zoom frames reset, so each case sees only what it
    // starts itself.
    StopVoice();
    StopSoundEffect();
    if (c.voice) PlayVoice("V");
    if (c.effect) PlaySoundEffect("S");
    gSystemVariables[SysBackgroundZoomFrames] = c.zoom ? 5 : 0;
    StepResult step = Step();
    ExpectYield(step);
    EXPECT_EQ(gWaitState, c.wait) << c.what << c.voice << c.effect << c.zoom;
  }
}

TEST_F(WaitCommandsTest, UntilWhileSkippingDoesNotEvenYield) {
  ScriptAssembler script;
  script.Record(kOpUntil, Operands().B(1));
  script.Record(kOpUntil, Operands().B(4));
  Start(script);
  PlayVoice("V");
  gSkipMode = 1;
  // While skipping, UNTIL goes on at once, even with the voice playing.
  ExpectGoOn(Step());
  EXPECT_EQ(gWaitState, kWaitNone);
  gSkipMode = 0;
  // Kind 4 is not valid: it still yields, but sets no wait and is reported.
  ExpectYield(Step());
  EXPECT_EQ(gWaitState, kWaitNone);
  EXPECT_TRUE(Reported(Sjis("UNTIL: 待つものが不正: 4")));
}

}  // namespace
