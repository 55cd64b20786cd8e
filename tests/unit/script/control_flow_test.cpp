/*
 * Runs assembled scripts through the interpreter to check IF, ELSE, LOOP, GO, comment lines and
 * block nesting. Each test builds code with a ScriptAssembler and installs it. It then steps the
 * code with RunScriptStep or runs it until it halts. Finally it compares the marks that ran and
 * the global block counters. The condition table runs every case twice, with V1 at 0 and at 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/sjis.h"
#include "interpreter_fixture.h"
#include "script/call_stack.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"

namespace {

// Index of V1, the variable every condition here compares.
constexpr uint16_t kV1 = 1;

struct FlowCase {
  const char* name;
  std::function<void(ScriptAssembler&)> body;
  // The traces list the marks that ran, in order, as the cases show: 124 stands for marks 1, 2 and
  // 4.
  int32_t trace_when_false;  // V1 = 0
  int32_t trace_when_true;   // V1 = 1
};

TEST_F(InterpreterTest, ConditionsSkipOneLineOrOneBlock) {
  const FlowCase cases[] = {
      {"IF before a single line",
       [](ScriptAssembler& s) {
         // A single-line IF covers only the next line. With V1 = 0 mark 1 is skipped and mark 2
         // still runs, giving 2.
         s.If(Compare(kV1, kEq, 1));
         Mark(s, 1);
         Mark(s, 2);
       },
       2, 12},
      {"IF and ELSE before blocks",
       [](ScriptAssembler& s) {
         s.If(Compare(kV1, kEq, 1));
         s.Open();
         Mark(s, 1);
         Mark(s, 2);
         s.Close();
         s.Else();
         s.Open();
         Mark(s, 3);
         s.Close();
         Mark(s, 4);
       },
       34, 124},
      {"ELSE after a single-line IF never runs",
       [](ScriptAssembler& s) {
         // An ELSE after a single-line IF skips its line either way: 4 or 14, never mark 3.
         s.If(Compare(kV1, kEq, 1));
         Mark(s, 1);
         s.Else();
         Mark(s, 3);
         Mark(s, 4);
       },
       4, 14},
      {"an IF before a choice line takes the whole choice block, and an ELSE after it runs",
       [](ScriptAssembler& s) {
         // When true, the choice runs and the ELSE block is skipped (14). When false, the whole
         // choice block is skipped and the ELSE block runs (34).
         s.If(Compare(kV1, kEq, 1));
         s.Switch(1);
         s.Option("A", Compare(kV1, kEq, 1));
         Mark(s, 1);
         s.EndChoice();
         s.Else();
         s.Open();
         Mark(s, 3);
         s.Close();
         Mark(s, 4);
       },
       34, 14},
      {"an IF before a nested block takes it whole",
       [](ScriptAssembler& s) {
         s.If(Compare(kV1, kEq, 1));
         s.Open();
         s.If(Compare(kV1, kEq, 1));
         s.Open();
         Mark(s, 1);
         s.Close();
         s.Close();
         Mark(s, 2);
       },
       2, 12},
  };
  // Each case is assembled and installed once, then restarted for each V1, and must leave
  // gBlockNest at 0 either way.
  for (const FlowCase& c : cases) {
    ScriptAssembler main;
    c.body(main);
    main.End();
    Install(main);
    for (int16_t v1 : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + ", V1 = " + std::to_string(v1));
      Restart();
      gVarV[kV1] = v1;
      RunToHalt();
      EXPECT_EQ(Trace(), v1 ? c.trace_when_true : c.trace_when_false);
      EXPECT_EQ(gBlockNest, 0);
    }
  }
}

TEST_F(InterpreterTest, ALoopRunsItsBlockWhileItsConditionHolds) {
  ScriptAssembler main;
  // V1 starts at 0, so the loop below makes exactly three passes.
  main.Assign(Compare(kV1, kEq, 0));
  main.Loop(Compare(kV1, 0xF9, 3));  // V1 < 3
  main.Open();
  Mark(main, 1);
  // The body raises V1 by one per pass: three passes trace 111, and mark 2 after the loop makes
  // 1112 with V1 at 3.
  main.Assign(Join({VarToken(kV1), {kEq}, VarToken(kV1), {0xEE}, NumToken(1)}));
  main.Close();
  Mark(main, 2);
  main.End();
  Install(main);
  RunToHalt();
  EXPECT_EQ(Trace(), 1112);
  EXPECT_EQ(gVarV[kV1], 3);
  EXPECT_EQ(gBlockNest, 0);
  // The saved block nest in the system cells is back to 0 as well.
  EXPECT_EQ(gSystemVariables[SysSaveBlockNest], 0);
}

TEST_F(InterpreterTest, GoFindsLabelsWhateverTheirCaseAndReportsMissingOnes) {
  ScriptAssembler main;
  // GO finds LaTeR from "later" and skips mark 1. The missing label is reported and execution goes
  // on to mark 3, giving 23.
  main.Go("later");
  Mark(main, 1);
  main.Label("LaTeR");
  Mark(main, 2);
  main.Go("nowhere");
  Mark(main, 3);
  main.End();
  Install(main);
  RunToHalt();
  EXPECT_EQ(Trace(), 23);
  EXPECT_TRUE(Reported(Sjis("ラベル:") + "nowhere"));
}

TEST_F(InterpreterTest, GoLeavesBlocksForTheLevelOfTheCurrentCall) {
  ScriptAssembler main;
  main.If(Compare(kV1, kEq, 0));
  main.Open();
  main.If(Compare(kV1, kEq, 0));
  main.Open();
  // GO from two blocks deep leaves both, so mark 1 runs with gBlockNest at 0.
  main.Go("OUT");
  main.Close();
  main.Close();
  main.Label("OUT");
  Mark(main, 1);
  main.End();
  Install(main);
  RunToHalt();
  EXPECT_EQ(Trace(), 1);
  EXPECT_EQ(gBlockNest, 0);

  // Inside a call the level goes back to the one the call was made at.
  gCallDepth = 1;
  // The frame was entered at level 3. After the two IF blocks open, GO sets gBlockNest back to 3,
  // not 0.
  gCallFrames[0].block_nest = 3;
  gScriptSlots[0].pc = 0;
  gSceneMode = 1;
  for (int step = 0; step < 5; ++step) RunScriptStep(0);  // IF, {, IF, {, GO
  EXPECT_EQ(gBlockNest, 3);
}

TEST_F(InterpreterTest, CommentLinesGrantAStepAndAssignmentsGoOn) {
  ScriptAssembler main;
  main.Comment();
  main.Assign(Compare(kV1, kEq, 7));
  main.End();
  Install(main);
  // The comment line returns 0 and sets gStepAgain, and the next step runs the assignment.
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(gStepAgain, 1);
  EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(gVarV[kV1], 7);
}

TEST_F(InterpreterTest, AClosingBraceWithoutItsBlockHaltsTheScene) {
  ScriptAssembler main;
  // This record starts with 9, like the compiler's closing-brace records, and no block is open.
  // The step returns 1, stops stepping, ends the scene, and mark 1 never runs.
  main.Record(9, {0, 0, 0});
  Mark(main, 1);
  main.End();
  Install(main);
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(gStopStepping, 1);
  EXPECT_EQ(gSceneMode, 0);
  EXPECT_EQ(gBlockNest, 0);
  EXPECT_EQ(Trace(), 0);
  EXPECT_TRUE(Reported(Sjis("ブロックネストエラー。停止します。")));
}

TEST_F(InterpreterTest, BlocksBeyondTheNinthLevelAreReportedAndStillCounted) {
  ScriptAssembler main;
  // The tenth open is reported but still counted, so ten closes bring the level back to 0 and mark
  // 1 runs.
  for (int i = 0; i < 10; ++i) main.Open();
  Mark(main, 1);
  for (int i = 0; i < 10; ++i) main.Close();
  main.End();
  Install(main);
  RunToHalt();
  EXPECT_EQ(Trace(), 1);
  EXPECT_EQ(gBlockNest, 0);
  EXPECT_EQ(reports.size(), 2u);  // the tenth level, then the END at depth 0
}

}  // namespace
