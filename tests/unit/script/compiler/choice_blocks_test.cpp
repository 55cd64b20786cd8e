/*
 * Runs choice blocks through the interpreter fixture. SELECT and CLICKMAP fill the choice table of
 * the block level they open and ask the screen side for a choice, while presets, CJMP and SWITCH
 * pick an option with no screen. Each option body writes marks, and the expected traces read those
 * marks in order as digits: 39 means mark 3, then the mark 9 that follows the block. OutwardCalls
 * records the requests sent to the screen side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../interpreter_fixture.h"
#include "common/sjis.h"
#include "script/choice_table.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"

namespace {

using Calls = std::vector<std::string>;
constexpr uint16_t kV1 = 1;
constexpr uint16_t kPreset = 2;  // V2

// A choice of three options A (no condition), B (V1 = 1) and C (V1 = 0), each marking its digit,
// followed by a mark 9. Options may be renamed.
struct ThreeOptions {
  ScriptAssembler script;
  int32_t first_option = 0;
  std::vector<int32_t> bodies;
};

// Any outward call starting with "Start" counts, which covers both StartChoice and StartClickMap.
bool AskedForAScreen() {
  for (const std::string& call : OutwardCalls()) {
    if (call.starts_with("Start")) return true;
  }
  return false;
}

void AddOptions(ThreeOptions& choice, const std::vector<std::string>& texts) {
  ScriptAssembler& s = choice.script;
  const ScriptBytes conditions[] = {{}, Compare(kV1, kEq, 1), Compare(kV1, kEq, 0)};
  for (size_t i = 0; i < 3; ++i) {
    // first_option is taken before the first Option so that CJMP without a preset can be checked
    // to stop on it; bodies[i] is the pc just after option i's header.
    if (i == 0) choice.first_option = s.Here();
    s.Option(texts[i], conditions[i]);
    choice.bodies.push_back(s.Here());
    Mark(s, static_cast<int>(i) + 1);
  }
  s.EndChoice();
  Mark(s, 9);
  s.End();
}

TEST_F(InterpreterTest, SelectShowsTheOptionsWhoseConditionHolds) {
  ThreeOptions choice;
  choice.script.Select(kNoVariable, 3);
  AddOptions(choice, {"A", "B", "C"});
  Install(choice.script);

  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(gStopStepping, 1);
  EXPECT_EQ(gStepAgain, 0);
  EXPECT_EQ(OutwardCalls(), (Calls{"ClearPendingNamePlate", "StartChoice"}));
  // The table used is the one for block level 1, the level the SELECT opened. With V1 still 0, B
  // is hidden, so its gChoiceEnabled slot is 0 and the table keeps only A and C, closing the gap
  // between them.
  const ChoiceTable& table = gChoiceTables[1];
  EXPECT_EQ(gBlockNest, 1);
  EXPECT_EQ(gSystemVariables[SysSaveBlockNest], 1);
  EXPECT_EQ(table.shown, 2);
  EXPECT_EQ(table.texts[0], "A");
  EXPECT_EQ(table.texts[1], "C");
  EXPECT_EQ(table.body_pcs[0], choice.bodies[0]);
  EXPECT_EQ(table.body_pcs[1], choice.bodies[2]);
  EXPECT_EQ(gChoiceEnabled[0], 1);
  EXPECT_EQ(gChoiceEnabled[1], 0);
  EXPECT_EQ(gChoiceEnabled[2], 1);
  // No option is named cancel, so the cancel target stays 0.
  EXPECT_EQ(gChoiceCancelTarget, 0);

  // The screen picks C: its body runs into the next "}" and the block closes.
  gScriptSlots[0].pc = table.body_pcs[1];
  RunToHalt();
  EXPECT_EQ(Trace(), 39);
  EXPECT_EQ(gBlockNest, 0);
}

TEST_F(InterpreterTest, AnOptionNamedCancelInAnyCaseIsHiddenAndBecomesTheCancelTarget) {
  ThreeOptions choice;
  choice.script.Select(kNoVariable, 3);
  AddOptions(choice, {"cAnCeL", "B", "C"});
  Install(choice.script);
  RunScriptStep(0);
  const ChoiceTable& table = gChoiceTables[1];
  // The cancel option is left out of the shown table and disabled, but its body pc becomes the
  // cancel target; B stays hidden, which leaves C alone.
  EXPECT_EQ(table.shown, 1);
  EXPECT_EQ(table.texts[0], "C");
  EXPECT_EQ(gChoiceEnabled[0], 0);
  EXPECT_EQ(gChoiceCancelTarget, choice.bodies[0]);
}

TEST_F(InterpreterTest, ClickMapStartsItsMapByName) {
  ThreeOptions choice;
  choice.script.ClickMap("ROOM", 3);
  AddOptions(choice, {"A", "B", "C"});
  Install(choice.script);
  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(OutwardCalls(), (Calls{"ClearPendingNamePlate", "StartClickMap ROOM"}));
  EXPECT_EQ(gChoiceTables[1].shown, 2);
}

struct PresetCase {
  const char* name;
  bool cjmp;
  int32_t preset;
  int32_t trace;  // after running to the end
  bool screen;    // a choice screen was asked for
};

TEST_F(InterpreterTest, PresetsPickAnOptionWithoutAScreen) {
  const PresetCase cases[] = {
      {"SELECT preset 2 runs the second option, hidden or not", false, 2, 29, false},
      {"SELECT preset 1", false, 1, 19, false},
      {"CJMP 0 runs the first option", true, 0, 19, false},
      {"CJMP 2 runs the third option", true, 2, 39, false},
      {"SELECT preset 4 is out of range: the choice is shown", false, 4, 0, true},
      {"SELECT preset -1 is out of range", false, -1, 0, true},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeOptions choice;
    // SELECT counts its preset from 1 while CJMP counts from 0, so SELECT 2 picks B (trace 29) and
    // CJMP 0 picks A (trace 19).
    c.cjmp ? choice.script.Cjmp(kPreset, 3) : choice.script.Select(kPreset, 3);
    AddOptions(choice, {"A", "B", "C"});
    Install(choice.script);
    Restart();
    gVarV[kPreset] = static_cast<int16_t>(c.preset);

    EXPECT_EQ(RunScriptStep(0), c.screen ? 1 : 0);
    EXPECT_EQ(AskedForAScreen(), c.screen);
    // An out-of-range preset is reported once, and the choice is shown instead.
    EXPECT_EQ(reports.size(), c.screen ? 1u : 0u);
    if (!c.screen) {
      RunToHalt();
      EXPECT_EQ(Trace(), c.trace);
      EXPECT_EQ(gBlockNest, 0);
    }
  }
}

TEST_F(InterpreterTest, CjmpWithoutAPresetEndsTheFrameAndThenLeavesTheBlock) {
  ThreeOptions choice;
  choice.script.Cjmp(kPreset, 3);
  AddOptions(choice, {"A", "B", "C"});
  Install(choice.script);
  gVarV[kPreset] = -1;

  EXPECT_EQ(RunScriptStep(0), 1);
  EXPECT_EQ(gStopStepping, 1);
  EXPECT_EQ(OutwardCalls(), Calls{"ClearPendingNamePlate"});
  // The step ends with the pc on the first option header, and the rest of the run skips every
  // option body, so only the mark 9 is traced.
  EXPECT_EQ(gScriptSlots[0].pc, choice.first_option);
  RunToHalt();
  EXPECT_EQ(Trace(), 9);
  EXPECT_EQ(gBlockNest, 0);
}

TEST_F(InterpreterTest, SwitchRunsTheFirstTrueOptionOrGoesToTheBlockEnd) {
  for (int16_t v1 : {1, 0, 5}) {
    SCOPED_TRACE(v1);
    ScriptAssembler s;
    s.Switch(3);
    s.Option("always");  // the end token alone is shown but never chosen
    Mark(s, 1);
    s.Option("", Compare(kV1, kEq, 1));
    Mark(s, 2);
    s.Option("", Compare(kV1, 0xF9, 3));  // V1 < 3
    Mark(s, 3);
    s.EndChoice();
    Mark(s, 9);
    s.End();
    Install(s);
    Restart();
    gVarV[kV1] = v1;
    EXPECT_EQ(RunScriptStep(0), 0);
    RunToHalt();
    // With V1 = 1, B is the first true option (29). With V1 = 0, B fails but V1 < 3 passes (39).
    // With V1 = 5 neither passes, so only the mark after the block runs (9).
    EXPECT_EQ(Trace(), v1 == 1 ? 29 : v1 == 0 ? 39 : 9);
  }
  EXPECT_FALSE(AskedForAScreen());
}

TEST_F(InterpreterTest, BreakLeavesTheOptionBody) {
  ScriptAssembler s;
  s.Cjmp(kPreset, 2);
  s.Option("A");
  Mark(s, 1);
  s.Break();
  Mark(s, 2);
  s.Option("B");
  Mark(s, 3);
  s.EndChoice();
  Mark(s, 9);
  s.End();
  Install(s);
  RunToHalt();
  // V2 is 0, so CJMP takes A: mark 1 runs, then BREAK skips mark 2 and B, and mark 9 follows.
  EXPECT_EQ(Trace(), 19);
}

TEST_F(InterpreterTest, BreakOutsideAChoiceIsReportedAndGoesOn) {
  ScriptAssembler s;
  s.Break();
  Mark(s, 1);
  s.End();
  Install(s);
  RunToHalt();
  EXPECT_EQ(Trace(), 1);
  EXPECT_TRUE(Reported(Sjis("選択肢の外")));
}

TEST_F(InterpreterTest, AChoiceTheTablesCannotHoldIsPassedOver) {
  // 31 options.
  ScriptAssembler wide;
  wide.Select(kNoVariable, 31);
  for (int i = 0; i < 31; ++i) wide.Option("X");
  wide.EndChoice();
  Mark(wide, 9);
  wide.End();
  Install(wide);
  RunToHalt();
  // The 31-option choice is skipped to the code after its end, with a report and no screen.
  EXPECT_EQ(Trace(), 9);
  EXPECT_FALSE(AskedForAScreen());
  EXPECT_TRUE(Reported(Sjis("選択肢が壊れている")));

  // A choice opened at the tenth level.
  ScriptAssembler deep;
  for (int i = 0; i < 9; ++i) deep.Open();
  deep.Select(kNoVariable, 1);
  deep.Option("X");
  deep.EndChoice();
  for (int i = 0; i < 9; ++i) deep.Close();
  Mark(deep, 8);
  deep.End();
  Install(deep);
  Restart();
  RunToHalt();
  // The nine blocks around the skipped choice still close, bringing the nest back to 0 after mark
  // 8.
  EXPECT_EQ(Trace(), 8);
  EXPECT_FALSE(AskedForAScreen());
  EXPECT_EQ(gBlockNest, 0);
}

}  // namespace
