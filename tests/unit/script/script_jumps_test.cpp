/*
 * Covers how slot 0 moves between scripts: CALL and END with the call frames, JMP and CHAIN, a
 * jump or END during replay, a missing script or label, the call depth limit, END with nothing to
 * return to, unwinding frames whose scripts cannot load, CALL2 sub-scripts and JumpToLabel. Each
 * script writes digits with Mark, so a trace such as 1234 shows both which marks ran and their
 * order. Outward calls recorded by the fixture show which screen and view operations each jump
 * triggered.
 */
#include "script/script_jumps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "interpreter_fixture.h"
#include "script/call_stack.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"

namespace {

using Calls = std::vector<std::string>;

// The callee opens two blocks and ends without closing them; returning must give back the caller's
// nest of 1 from the frame, not the callee's 3.
TEST_F(InterpreterTest, CallThenEndReturnsAfterTheCallWithTheCallersNest) {
  ScriptAssembler main, sub;
  main.Open();
  Mark(main, 1);
  main.Call("sub");
  int32_t after_call = main.Here();
  Mark(main, 3);
  main.Close();
  Mark(main, 4);
  main.End();
  Mark(sub, 2);
  sub.Open();
  sub.Open();
  sub.End();
  Install({{"MAIN", &main}, {"SUB", &sub}});

  // Seven steps: the {, mark 1 and the CALL in MAIN, then mark 2, two { and the END in SUB, which
  // is the first step to yield.
  EXPECT_EQ(RunToYield(), 7);  // {, mark, CALL, then in SUB mark, {, {, and the END yields
  EXPECT_EQ(gCallDepth, 0);
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gScriptSlots[0].pc, after_call);
  EXPECT_EQ(gBlockNest, 1);
  // After the return gCallDepth is 0, yet SysSaveCallDepth stays 1 and frame 0 keeps MAIN's entry.
  EXPECT_EQ(gSystemVariables[SysSaveCallDepth], 1);
  EXPECT_EQ(gCallFrames[0].script_name, "MAIN");
  EXPECT_EQ(gCallFrames[0].resume_pc, after_call);
  EXPECT_EQ(gCallFrames[0].block_nest, 1);
  RunToHalt();
  EXPECT_EQ(Trace(), 1234);
  // The whole run must make exactly these outward calls, in this order.
  EXPECT_EQ(OutwardCalls(),
            (Calls{"ResetSpritePositions", "ClearSaveThumbnail", "ClearSaveThumbnail"}));
}

struct JumpCase {
  const char* name;
  bool chain;
  Calls calls;
};

// Both jumps drop the call stack and block nest and clear the three system variables set below;
// only JMP also restores the screen and rebuilds graphics. The label is given as There and defined
// as THERE, so the lookup ignores case.
TEST_F(InterpreterTest, JmpRestoresTheScreenAndChainKeepsItBothLeaveTheCallStack) {
  const JumpCase cases[] = {
      {"JMP", false, {"RestoreScreenState 0", "RebuildGraphics 1", "ResetSpritePositions"}},
      {"CHAIN", true, {"ResetSpritePositions"}},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptAssembler main, next;
    main.Open();
    c.chain ? main.Chain("next:There") : main.Jmp("next:There");
    Mark(main, 1);
    Mark(next, 2);
    next.Label("THERE");
    Mark(next, 3);
    next.End();
    Install({{"MAIN", &main}, {"NEXT", &next}});
    // The loop runs twice in one test, so the second case needs the trace and calls cleared and
    // the state set again.
    OutwardCalls().clear();
    gVarD[0] = 0;
    // Nonzero values before the jump, so the expectations can show it cleared them.
    gCallDepth = 2;
    gSystemVariables[SysImageTint] = 5;
    gSystemVariables[SysAutoSpeed] = 5;
    gSystemVariables[SysNegativeFilter] = 1;
    gSceneMode = 1;

    EXPECT_EQ(RunScriptStep(0), 0);  // {
    EXPECT_EQ(RunScriptStep(0), 0);  // the jump
    EXPECT_EQ(OutwardCalls(), c.calls);
    EXPECT_EQ(gScriptSlots[0].name, "NEXT");
    EXPECT_EQ(gCallDepth, 0);
    EXPECT_EQ(gBlockNest, 0);
    EXPECT_EQ(gSystemVariables[SysImageTint], 0);
    EXPECT_EQ(gSystemVariables[SysAutoSpeed], 0);
    EXPECT_EQ(gSystemVariables[SysNegativeFilter], 0);
    RunToHalt();
    // The trace is 3: Mark(main, 1) after the jump never runs, and Mark(next, 2) before the label
    // is skipped.
    EXPECT_EQ(Trace(), 3);
  }
}

// In replay (play state 2) a JMP yields, returns to the view and leaves the pc in place instead of
// loading the target.
TEST_F(InterpreterTest, InAReplayJmpAndTheLastEndReturnToTheView) {
  ScriptAssembler main;
  main.Jmp("MAIN");
  main.End();
  Install(main);
  gSystemVariables[SysPlayState] = 2;
  int32_t pc = gScriptSlots[0].pc;
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(OutwardCalls(), (Calls{"RestoreScreenState 0", "RebuildGraphics 1", "ReturnToView"}));
  EXPECT_EQ(gScriptSlots[0].pc, pc);

  OutwardCalls().clear();
  // main.Here() - 4 is where the END record starts.
  gScriptSlots[0].pc = main.Here() - 4;  // the END
  gCallDepth = 1;
  // In replay the END returns to the view even with a frame on the stack, and the depth stays 1.
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(OutwardCalls(), Calls{"ReturnToView"});
  EXPECT_EQ(gCallDepth, 1);
}

TEST_F(InterpreterTest, AMissingScriptLeavesTheCallStackAndGoesOnAfterTheRecord) {
  ScriptAssembler main;
  main.Jmp("gone");
  Mark(main, 1);
  main.Call("gone:L1");
  Mark(main, 2);
  main.End();
  Install(main);
  gCallDepth = 1;
  // A frame and a nest of 2 are in place, so any pop or reset by the failed jump or call would
  // show.
  gCallFrames[0] = {"OUTER", 0, 0};
  gBlockNest = 2;

  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(RunScriptStep(0), 0);
  // Both failures report and go on to the next record, so both marks run and the trace is 12.
  EXPECT_EQ(Trace(), 12);
  EXPECT_EQ(gCallDepth, 1);
  EXPECT_EQ(gBlockNest, 2);
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_TRUE(Reported(Sjis("スクリプト(GONE)がない")));
}

TEST_F(InterpreterTest, ALabelMissingFromTheTargetStartsTheScriptAtItsBeginning) {
  ScriptAssembler main, next;
  main.Jmp("NEXT:NOPE");
  Mark(next, 1);
  next.End();
  Install({{"MAIN", &main}, {"NEXT", &next}});
  // The missing label starts NEXT at its beginning, so the Mark before any label runs and the
  // trace is 1.
  RunToHalt();
  EXPECT_EQ(Trace(), 1);
  EXPECT_TRUE(Reported(Sjis("ラベル:NOPE")));
}

TEST_F(InterpreterTest, AnEleventhCallIsRefused) {
  ScriptAssembler main;
  main.Call("MAIN");
  Mark(main, 1);
  main.End();
  Install(main);
  // Already at kMaxCallDepth, so this CALL must be refused.
  gCallDepth = kMaxCallDepth;
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(gCallDepth, kMaxCallDepth);
  // The refused CALL reported and went on, and this step runs the Mark.
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(Trace(), 1);
  EXPECT_TRUE(Reported(Sjis("CALLが深すぎる")));
}

TEST_F(InterpreterTest, EndWithNothingToReturnToHaltsTheSceneAtTheEnd) {
  ScriptAssembler main;
  main.End();
  Install(main);
  // With no frame to return to, the END yields, stops stepping and halts the scene; RunToHalt in
  // the fixture relies on this.
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(gStopStepping, 1);
  EXPECT_EQ(gSceneMode, 0);
  EXPECT_EQ(gScriptSlots[0].pc, 0);
  EXPECT_TRUE(Reported(Sjis("ネストエラーでリターンできない")));
}

TEST_F(InterpreterTest, EndWhoseCallerCannotBeLoadedUnwindsFrameByFrame) {
  ScriptAssembler main;
  main.End();
  Install(main);
  gCallDepth = 2;
  gCallFrames[0] = {"GONE1", 0, 0};
  // Frames are written as script name, resume pc and block nest; frame 1 is the top, so its nest
  // of 4 is taken first.
  gCallFrames[1] = {"GONE2", 0, 4};
  // GONE2 cannot be loaded, so the step pops its frame, takes its nest, and leaves MAIN at pc 0 so
  // the same END runs again.
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(gCallDepth, 1);
  EXPECT_EQ(gBlockNest, 4);
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gScriptSlots[0].pc, 0);
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(gCallDepth, 0);
  // The third END finds depth 0 and halts the scene.
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(gSceneMode, 0);
}

TEST_F(InterpreterTest, Call2RunsTheSubScriptFromItsLabelThenSlot0GoesOn) {
  ScriptAssembler main, sub, definitions;
  Mark(main, 1);
  int32_t call2 = main.Here();
  main.Call2("sub:l1");
  Mark(main, 4);
  main.End();
  Mark(sub, 9);
  sub.Label("L1");
  Mark(sub, 2);
  Mark(sub, 3);
  sub.End();
  Install({{"MAIN", &main}, {"SUB", &sub}, {"_DEFS", &definitions}});

  // Mark 1 in MAIN.
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(RunScriptStep(0), 0);  // CALL2
  EXPECT_EQ(gSystemVariables[SysCall2Running], 1);
  // The target is kept as written, without case change.
  EXPECT_EQ(gCall2Target, "sub:l1");
  // RunScriptStep(0) now runs the sub-script in kCall2Slot; the sub-script starts at L1, so
  // Mark(sub, 9) before it never runs.
  EXPECT_EQ(RunningScriptSlot(), kCall2Slot);
  EXPECT_EQ(RunScriptStep(0), 0);
  // A definition file read meanwhile does not touch the sub-script.
  ASSERT_EQ(LoadScript("_defs", 1), 0);
  // Mark 3 in the sub-script.
  EXPECT_EQ(RunScriptStep(0), 0);
  // SysSavePc still points at the CALL2 record, since steps in the sub-script do not update it.
  EXPECT_EQ(gSystemVariables[SysSavePc], call2);  // the sub-script's records are not slot 0's
  EXPECT_EQ(RunScriptStep(0), 0);                 // END
  EXPECT_EQ(gSystemVariables[SysCall2Running], 0);
  EXPECT_EQ(gCall2Target, "");
  RunToHalt();
  // After the sub-script's END, slot 0 goes on with Mark 4, giving 1234.
  EXPECT_EQ(Trace(), 1234);
}

TEST_F(InterpreterTest, Call2OfAMissingScriptGoesOnWithNothingPending) {
  ScriptAssembler main;
  // The missing target reports and leaves no sub-script pending, so the next step runs Mark 1 in
  // MAIN.
  main.Call2("GONE");
  Mark(main, 1);
  main.End();
  Install(main);
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(gSystemVariables[SysCall2Running], 0);
  EXPECT_EQ(gCall2Target, "");
  RunToHalt();
  EXPECT_EQ(Trace(), 1);
  EXPECT_TRUE(Reported(Sjis("スクリプト(GONE)がない")));
}

TEST_F(InterpreterTest, AJumpFromACall2SubScriptEndsIt) {
  ScriptAssembler main, sub, next;
  main.Call2("SUB");
  Mark(main, 9);
  main.End();
  // The CHAIN ends the sub-script and moves slot 0 to NEXT, so Mark(main, 9) never runs and the
  // trace is 1.
  sub.Chain("NEXT");
  Mark(next, 1);
  next.End();
  Install({{"MAIN", &main}, {"SUB", &sub}, {"NEXT", &next}});
  RunToHalt();
  EXPECT_EQ(Trace(), 1);
  EXPECT_EQ(gSystemVariables[SysCall2Running], 0);
  EXPECT_EQ(gScriptSlots[0].name, "NEXT");
}

TEST_F(InterpreterTest, ACallFromACall2SubScriptRunsOnceTheSubScriptEnds) {
  ScriptAssembler main, sub, callee;
  Mark(main, 1);
  main.Call2("SUB");
  Mark(main, 5);
  main.End();
  Mark(sub, 2);
  sub.Call("CALLEE");
  Mark(sub, 3);
  sub.End();
  Mark(callee, 4);
  callee.End();
  Install({{"MAIN", &main}, {"SUB", &sub}, {"CALLEE", &callee}});
  // Slot 0 already holds CALLEE after the CALL, while the sub-script is still running.
  for (int step = 0; step < 4; ++step) RunScriptStep(0);  // mark, CALL2, mark, CALL
  EXPECT_EQ(gSystemVariables[SysCall2Running], 1);
  EXPECT_EQ(gCallDepth, 1);
  EXPECT_EQ(gScriptSlots[0].name, "CALLEE");
  RunToHalt();
  // The trace 12345 shows the sub-script's Mark 3 runs before the callee's 4, and the callee's END
  // then returns to MAIN for 5 with the depth back at 0.
  EXPECT_EQ(Trace(), 12345);
  EXPECT_EQ(gCallDepth, 0);
}

TEST_F(InterpreterTest, JumpToLabelMovesSlot0OrReports) {
  ScriptAssembler main;
  main.Comment();
  main.Label("Here");
  main.End();
  Install(main);
  // The label is defined as Here and found as HERE; it sits on the END record, where the pc moves.
  EXPECT_EQ(JumpToLabel("HERE"), 0);
  EXPECT_EQ(gScriptSlots[0].pc, main.Here() - 4);
  // An unknown label returns 1, reports and leaves the pc where it was.
  EXPECT_EQ(JumpToLabel("THERE"), 1);
  EXPECT_EQ(gScriptSlots[0].pc, main.Here() - 4);
  EXPECT_TRUE(Reported(Sjis("ラベル:THERE")));
}

}  // namespace
