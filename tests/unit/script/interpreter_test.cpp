/*
 * Runs slot 0's script one RunScriptStep at a time through the InterpreterTest fixture, where a
 * return of 1 ends the frame and 0 lets the caller step again. The tests cover steps refused while
 * something holds the script, the position a step records, the step-each-line mode, positions and
 * operands that do not fit the code, and records handed to handlers bound by other subsystems.
 * Tables of cases share one installed script and call Restart between cases, so any state a case
 * changes outside what Restart clears has to be reset inside the loop.
 */
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "core/ui_calls.h"
#include "interpreter_fixture.h"
#include "script/command_table.h"
#include "script/compiled_script.h"
#include "script/compiler/compiled_script_writer.h"
#include "script/instruction.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"

namespace {

// One holder case: set_up puts a single holder in place, and refused says whether the step should
// return 1 without running the Mark.
struct RefusalCase {
  const char* name;
  std::function<void()> set_up;
  bool refused;
};

TEST_F(InterpreterTest, StepsAreRefusedWhileSomethingHoldsTheScript) {
  const RefusalCase cases[] = {
      {"nothing holds it", [] {}, false},
      {"an emotion symbol", [] { gManpuHold = 1; }, true},
      {"a wait", [] { gWaitState = 1; }, true},
      {"a wait in the staff roll",
       [] {
         gWaitState = 1;
         // Scene mode 7 is the staff roll by the case name; the expectation is that a wait does
         // not hold the script there.
         gSceneMode = 7;
       },
       false},
      {"policy 0, any effect", [] { gEffectRunning = 3; }, true},
      {"policy 1, a transition",
       [] {
         gSystemVariables[SysEffectWaitPolicy] = 1;
         gEffectRunning = 2;
       },
       true},
      {"policy 1, a forced transition",
       [] {
         // Under policy 1 effects 1 and 2 hold the script, and effect 3 (the next case) does not,
         // though policy 0 held it above.
         gSystemVariables[SysEffectWaitPolicy] = 1;
         gEffectRunning = 1;
       },
       true},
      {"policy 1, a sprite change",
       [] {
         gSystemVariables[SysEffectWaitPolicy] = 1;
         gEffectRunning = 3;
       },
       false},
      {"policy 2 never waits",
       [] {
         // Under policy 2 even effect 1 lets the step run.
         gSystemVariables[SysEffectWaitPolicy] = 2;
         gEffectRunning = 1;
       },
       false},
      {"the message window fades", [] { gUiCalls.IsMessageWindowFading.Bind([] { return true; }); },
       true},
  };
  ScriptAssembler main;
  Mark(main, 1);
  main.End();
  Install(main);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Restart leaves these holders alone, so without this reset a holder from an earlier case
    // would make every later case refused.
    gManpuHold = gWaitState = gEffectRunning = 0;
    gSystemVariables[SysEffectWaitPolicy] = 0;
    // Each case starts with no fade handler bound, so only the last case sees the window fading.
    gUiCalls.IsMessageWindowFading.Unbind();
    c.set_up();
    int result = RunScriptStep(0);
    // A refused step returns 1, leaves the trace at 0 and the pc at 0; a step that runs returns 0,
    // and Mark(main, 1) leaves the trace at 1.
    EXPECT_EQ(result, c.refused ? 1 : 0);
    EXPECT_EQ(Trace(), c.refused ? 0 : 1);
    EXPECT_EQ(gScriptSlots[0].pc == 0, c.refused);
  }
}

TEST_F(InterpreterTest, AStepRecordsWhereItIsAndGoesOn) {
  ScriptAssembler main;
  main.Comment();
  int32_t second = main.Here();
  Mark(main, 1);
  int32_t third = main.Here();
  main.End();
  Install(main);
  // Set by hand to show that the first step clears it.
  gJustLoaded = 1;
  RunScriptStep(0);
  EXPECT_EQ(gJustLoaded, 0);
  // This step runs the Mark; the step before ran the Comment.
  EXPECT_EQ(RunScriptStep(0), 0);
  // SysSavePc holds the start of the record just run, not the pc after it, which has moved on to
  // third.
  EXPECT_EQ(gSystemVariables[SysSavePc], second);
  EXPECT_EQ(gScriptSlots[0].source_line, 1);
  EXPECT_EQ(gScriptSlots[0].pc, third);
}

TEST_F(InterpreterTest, StepEachLineMakesEveryGoOnEndTheFrame) {
  ScriptAssembler main;
  // The first expectation shows this Assign already ends its own frame, so the flag is read after
  // the record runs.
  main.Assign(Compare(kVarSFirst + SysStepEachLine, kEq, 1));
  main.If(Compare(1, kEq, 1));
  Mark(main, 2);
  Mark(main, 1);
  main.End();
  Install(main);
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(RunScriptStep(0), 1);  // the IF
  // Mark(main, 2) is skipped after the IF, and skipping it returns 0 even with the flag set, so
  // only executed commands end the frame; the trace of 1 shows it never ran.
  EXPECT_EQ(RunScriptStep(0), 0);  // the skipped line is not a command
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(Trace(), 1);
}

// Wraps hand-made code bytes with a single string so WriteCompiledScript can write a record around
// code the assembler would never build.
CompiledScriptParts RawCode(std::vector<uint8_t> code) {
  CompiledScriptParts parts;
  parts.code = std::move(code);
  parts.strings = {"s"};
  return parts;
}

struct BadPositionCase {
  const char* name;
  std::vector<uint8_t> code;
  int32_t pc;
};

TEST_F(InterpreterTest, APcThatStartsNoWholeRecordHaltsTheScene) {
  // Five bytes of code: one record taking bytes 0 to 3 and a closing byte at 4. The case names
  // show byte 2 is read as the body length, so 0 gives no record and 9 runs past the five bytes.
  const std::vector<uint8_t> end_record{0, 0, 1, 31, 0};
  const BadPositionCase cases[] = {
      {"body length 0", {0, 0, 0, 31, 0}, 0},
      {"a record crossing the end of the code", {0, 0, 9, 31, 0}, 0},
      {"the closing byte", end_record, 4},
      {"past the code", end_record, 5},
      {"negative", end_record, -3},
      {"no code at all", {}, 0},
  };
  ScriptAssembler placeholder;
  // Installed only so the archive tables and slot 0 exist; each case then stores its own code into
  // slot 0 directly.
  Install(placeholder);
  for (const BadPositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> record = WriteCompiledScript(RawCode(c.code));
    // StoreCompiledScript replaces the slot's code without going through LoadScript, so the pc is
    // set by hand on the next line.
    StoreCompiledScript(gScriptSlots[0], *ParseCompiledScript(record));
    gScriptSlots[0].pc = c.pc;
    // A halting case leaves gSceneMode at 0 and gStopStepping at 1, so both are reset before the
    // next case.
    gSceneMode = 1;
    gStopStepping = 0;
    reports.clear();
    // Every bad position yields, halts the scene, stops stepping and reports, while the pc keeps
    // the bad value it had.
    EXPECT_EQ(RunScriptStep(0), 1);
    EXPECT_EQ(gSceneMode, 0);
    EXPECT_EQ(gStopStepping, 1);
    EXPECT_EQ(gScriptSlots[0].pc, c.pc);
    EXPECT_TRUE(Reported(Sjis("実行位置が壊れている")));
  }
}

TEST_F(InterpreterTest, OperandsThatDoNotFitTheirRecordAreReportedAndSkipped) {
  ScriptAssembler main;
  main.Record(26, {0});              // JMP without its target
  main.Record(28, {5, 0});           // GO naming string 5 of a table of none
  main.Record(33, {0xFF, 0xFF, 0});  // SELECT without its block end
  main.End();
  Install(main);
  // Each broken record is reported and skipped with a return of 0, one report each.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RunScriptStep(0), 0);
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_TRUE(Reported(Sjis("命令が壊れている")));
  // The SELECT without its block end opened no block.
  EXPECT_EQ(gBlockNest, 0);
  // main.Here() - 4 is the start of the closing END record, so all three broken records were
  // passed.
  EXPECT_EQ(gScriptSlots[0].pc, main.Here() - 4);
}

TEST_F(InterpreterTest, AConditionIsReadWithinItsRecord) {
  ScriptAssembler main;
  main.Record(29, {0x00, 0x01, kEq});  // IF V1 = … cut short
  Mark(main, 1);
  Mark(main, 2);
  main.End();
  Install(main);
  RunToHalt();
  // The trace is 2, not 12: the malformed condition reports and skips the next line, as a false IF
  // would.
  EXPECT_EQ(Trace(), 2);
  EXPECT_TRUE(Reported(Sjis("式がおかしい")));
}

// Written by the handler bound in the test below, so the test can see which opcode reached it; -1
// until then.
int RecordedOpcode = -1;

TEST_F(InterpreterTest, CommandsOfOtherSubsystemsGoToTheirBoundHandlers) {
  ScriptAssembler main;
  main.Record(1, {0, 0});         // a text line, not built here
  main.Record(20, {0xFF, 0xFF});  // CV of the empty name, bound below
  main.Record(0);
  main.Record(11);
  main.Record(200, {1, 2, 3});
  Mark(main, 1);
  main.End();
  Install(main);
  // The stage cannot bind 26 (JMP, as noted above) or 0; only the opcodes the stage owns can be
  // bound.
  EXPECT_FALSE(BindCommandHandler(OpcodeOwner::kStage, 26, [](InstructionRecord&) { return 0; }));
  EXPECT_FALSE(BindCommandHandler(OpcodeOwner::kStage, 0, [](InstructionRecord&) { return 0; }));
  EXPECT_TRUE(BindCommandHandler(OpcodeOwner::kStage, 20, [](InstructionRecord& record) {
    RecordedOpcode = record.Opcode();
    EXPECT_EQ(record.Text(), "");
    EXPECT_FALSE(record.Damaged());
    return EndYield(record.Slot());
  }));

  EXPECT_EQ(RunScriptStep(0), 0);
  // Opcode 1 has no handler bound in this test, so it is reported with its number and the step
  // goes on.
  EXPECT_EQ(reports, std::vector<std::string>{Sjis("未実装の命令: 1")});
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(RecordedOpcode, 20);
  RunToHalt();
  EXPECT_EQ(Trace(), 1);
  // Records 0, 11 and 200 ran without adding a report; the second report comes from the END at
  // depth 0.
  EXPECT_EQ(reports.size(), 2u);  // and the END at depth 0
}

}  // namespace
