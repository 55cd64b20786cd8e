#include "script/step_loop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/loop/frame_clock.h"
#include "interpreter_fixture.h"
#include "platform/clock.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// The loop runs on the headless clock, where only Sleep and a tiny charge per reading move time.
// Commands the test binds stand for steps that take a while; V1 counts those that ran.
constexpr uint16_t kCounter = 1;
constexpr uint8_t kSlowStep = 38;     // 5 ms, goes on
constexpr uint8_t kSlowYield = 78;    // 20 ms, yields
constexpr uint8_t kStartEffect = 35;  // starts an effect, goes on

class StepLoop : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    BindCommandHandler(OpcodeOwner::kUi, kSlowStep, [](InstructionRecord& r) {
      Sleep(5);
      ++gVarV[kCounter];
      return EndGoOn(r.Slot());
    });
    BindCommandHandler(OpcodeOwner::kUi, kSlowYield, [](InstructionRecord& r) {
      Sleep(20);
      return EndYield(r.Slot());
    });
    BindCommandHandler(OpcodeOwner::kStage, kStartEffect, [](InstructionRecord& r) {
      gEffectRunning = 2;
      return EndGoOn(r.Slot());
    });
  }

  static void Repeat(ScriptAssembler& script, uint8_t opcode, int times) {
    for (int i = 0; i < times; ++i) script.Record(opcode);
  }
  static void Count(ScriptAssembler& script) {
    script.Assign(Join({VarToken(kCounter), {kEq}, VarToken(kCounter), {0xEE}, NumToken(1)}));
  }
  static void RunFrameSteps() {
    gFrameStartTime = static_cast<int64_t>(GetNowMillis());
    RunScriptSteps();
  }
  int32_t Counted() const { return gVarV[kCounter]; }
};

TEST_F(StepLoop, TheBudgetIsTestedOnlyAfterAStepThatWentOn) {
  ScriptAssembler main;
  Repeat(main, kSlowStep, 10);
  main.End();
  Install(main);
  RunFrameSteps();
  EXPECT_EQ(Counted(), 3);  // 15 ms are more than 12

  // A yield ends the frame however little time has passed.
  ScriptAssembler yielding;
  Repeat(yielding, kSlowStep, 1);
  yielding.Record(kSlowYield);
  Repeat(yielding, kSlowStep, 5);
  yielding.End();
  Install(yielding);
  gVarV[kCounter] = 0;
  RunFrameSteps();
  EXPECT_EQ(Counted(), 1);
}

TEST_F(StepLoop, GrantsAreHonouredHoweverLongTheFrameHasRun) {
  ScriptAssembler main;
  main.Record(kSlowYield);
  Repeat(main, kSlowStep, 10);
  main.End();
  Install(main);
  gStepAgain = 2;
  gSystemVariables[SysExtraSteps] = 1;
  RunFrameSteps();
  // The yield and three granted steps; the first step after them finds the time spent.
  EXPECT_EQ(Counted(), 3);
  EXPECT_EQ(gStepAgain, 0);
  EXPECT_EQ(gSystemVariables[SysExtraSteps], 0);
}

TEST_F(StepLoop, AChoiceEndsTheFrameWhateverStepsAreGranted) {
  ScriptAssembler main;
  Count(main);
  main.Select(0xFFFF, 1);
  int32_t option = main.Here();
  main.Option("A");
  Count(main);
  main.EndChoice();
  Count(main);
  main.End();
  Install(main);
  for (int32_t granted : {0, 3}) {
    SCOPED_TRACE("S29 = " + std::to_string(granted));
    Restart();
    gVarV[kCounter] = 0;
    gSystemVariables[SysExtraSteps] = granted;
    RunFrameSteps();
    EXPECT_EQ(Counted(), 1);
    EXPECT_EQ(gScriptSlots[0].pc, option);  // resting on the option
    // The step before the choice took one grant; the rest wait for later frames.
    EXPECT_EQ(gSystemVariables[SysExtraSteps], std::max(granted - 1, 0));
    EXPECT_EQ(gStopStepping, 0);
    EXPECT_EQ(gStepAgain, 0);
    EXPECT_EQ(OutwardCalls().back(), "StartChoice");
  }

  // The END that halts the scene stops the same way.
  gScriptSlots[0].pc = main.Here() - 4;
  RunFrameSteps();
  EXPECT_EQ(gSceneMode, 0);
  EXPECT_EQ(gStopStepping, 0);
}

TEST_F(StepLoop, AnEffectStartedByAStepEndsTheFrame) {
  ScriptAssembler main;
  Count(main);
  main.Record(kStartEffect);
  Count(main);
  main.End();
  Install(main);
  gSystemVariables[SysEffectWaitPolicy] = 2;  // the script itself would not wait for it
  RunFrameSteps();
  EXPECT_EQ(Counted(), 1);
}

TEST_F(StepLoop, AScriptThatGrantsItselfEndlessStepsStillEndsItsFrame) {
  constexpr int32_t kGranted = 2000000000;
  ScriptAssembler main;
  main.Assign(Join({VarToken(kVarSFirst + SysExtraSteps), {kEq}, NumToken(kGranted)}));
  main.Label("AGAIN");
  main.Record(kSlowStep);
  main.Go("AGAIN");
  Install(main);
  RunFrameSteps();
  // Past the cap the budget decides; the rest of the grant waits for later frames.
  EXPECT_EQ(gSystemVariables[SysExtraSteps], kGranted - kMaxGrantsPerFrame);
  EXPECT_EQ(Counted(), kMaxGrantsPerFrame / 2);
}

}  // namespace
