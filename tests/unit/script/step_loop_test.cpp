#include "script/step_loop.h"

#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "interpreter_fixture.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr uint16_t kCounter = 1;       // V1 counts the steps that ran
constexpr uint8_t kYieldOpcode = 78;   // bound below to a command that yields
constexpr uint8_t kEffectOpcode = 35;  // bound below to a command that starts an effect

// A clock that moves on `step` milliseconds at every reading.
uint64_t clock_now = 0;
uint64_t clock_step = 0;
int clock_readings = 0;
uint64_t ReadClock() {
  ++clock_readings;
  return clock_now += clock_step;
}

class StepLoop : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    BindCommandHandler(kYieldOpcode, [](InstructionRecord& r) { return EndYield(r.Slot()); });
    BindCommandHandler(kEffectOpcode, [](InstructionRecord& r) {
      gEffectRunning = 2;
      return EndGoOn(r.Slot());
    });
  }

  static void Count(ScriptAssembler& script, int times = 1) {
    for (int i = 0; i < times; ++i) {
      script.Assign(Join({VarToken(kCounter), {kEq}, VarToken(kCounter), {0xEE}, NumToken(1)}));
    }
  }
  int32_t Counted() const { return gVarV[kCounter]; }
};

TEST_F(StepLoop, TheBudgetIsTestedOnlyAfterAStepThatWentOn) {
  ScriptAssembler main;
  Count(main, 100);
  main.End();
  Install(main);
  clock_now = 1000;
  clock_step = 1;
  gFrameStartTime = 1000;
  RunScriptSteps(ReadClock);
  EXPECT_EQ(Counted(), 13);  // the 13th reading is 13 ms past the start
  EXPECT_EQ(clock_readings, 13);

  // A yield ends the frame without looking at the clock.
  ScriptAssembler yielding;
  Count(yielding, 2);
  yielding.Record(kYieldOpcode);
  Count(yielding, 5);
  yielding.End();
  Install(yielding);
  gVarV[kCounter] = 0;
  clock_readings = 0;
  gFrameStartTime = static_cast<int64_t>(clock_now);
  RunScriptSteps(ReadClock);
  EXPECT_EQ(Counted(), 2);
  EXPECT_EQ(clock_readings, 2);
}

TEST_F(StepLoop, GrantsAreHonouredEvenAfterAYield) {
  ScriptAssembler main;
  main.Record(kYieldOpcode);
  Count(main, 10);
  main.End();
  Install(main);
  clock_now = 500;  // the budget is long spent
  clock_step = 0;
  gStepAgain = 2;
  gSystemVariables[SysExtraSteps] = 1;
  RunScriptSteps(ReadClock);
  // The yield, three granted steps, then the first step past them finds the time spent.
  EXPECT_EQ(Counted(), 3);
  EXPECT_EQ(gStepAgain, 0);
  EXPECT_EQ(gSystemVariables[SysExtraSteps], 0);
  EXPECT_EQ(clock_readings, 1);
}

TEST_F(StepLoop, AStopEndsTheFrameAndClearsItself) {
  ScriptAssembler main;
  Count(main);
  main.Select(0xFFFF, 1);
  main.Option("A");
  Count(main);
  main.EndChoice();
  main.End();
  Install(main);
  clock_step = 0;
  gStepAgain = 0;
  gFrameStartTime = static_cast<int64_t>(clock_now);
  RunScriptSteps(ReadClock);
  EXPECT_EQ(Counted(), 1);
  EXPECT_EQ(gStopStepping, 0);
  EXPECT_EQ(gStepAgain, 0);
  EXPECT_EQ(OutwardCalls().back(), "StartChoice");

  // The END that halts the scene stops the same way.
  gScriptSlots[0].pc = main.Here() - 4;
  gFrameStartTime = static_cast<int64_t>(clock_now);
  RunScriptSteps(ReadClock);
  EXPECT_EQ(gSceneMode, 0);
  EXPECT_EQ(gStopStepping, 0);
}

TEST_F(StepLoop, AnEffectStartedByAStepEndsTheFrame) {
  ScriptAssembler main;
  Count(main);
  main.Record(kEffectOpcode);
  Count(main, 3);
  main.End();
  Install(main);
  clock_step = 0;
  gSystemVariables[SysEffectWaitPolicy] = 2;  // the script itself would not wait for it
  gFrameStartTime = static_cast<int64_t>(clock_now);
  RunScriptSteps(ReadClock);
  EXPECT_EQ(Counted(), 1);
}

TEST_F(StepLoop, AScriptThatGrantsItselfEndlessStepsStillEndsItsFrame) {
  constexpr int32_t kGranted = 2000000000;
  ScriptAssembler main;
  main.Assign(Join({VarToken(kVarSFirst + SysExtraSteps), {kEq}, NumToken(kGranted)}));
  main.Label("AGAIN");
  main.Go("AGAIN");
  Install(main);
  clock_now = 100;
  clock_step = 0;
  RunScriptSteps(ReadClock);
  // Past the cap the budget decides; the rest of the grant waits for later frames.
  EXPECT_EQ(clock_readings, 1);
  EXPECT_EQ(gSystemVariables[SysExtraSteps], kGranted - kMaxGrantsPerFrame);
}

}  // namespace
