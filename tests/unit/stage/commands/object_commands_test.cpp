/*
 * Tests the script object commands: setting and deleting objects, writing their cells, clearing
 * values, filling flagged rows and moving objects. Objects live in gObjects, and their numbers
 * live in cells of gSystemVariables, which ObjectCell reaches by object and field. An operand word
 * of 55100 plus a value is a literal; the smaller words used here read V variables, as v5 reads
 * gVarV[5]. Several tests compare the whole variable array before and after a step, setting aside
 * only SysSavePc, which every step rewrites.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../command_fixture.h"
#include "../layer_fixture.h"
#include "common/sjis.h"
#include "script/opcodes.h"
#include "stage/commands/stage_commands.h"

namespace {

class ObjectCommandsTest : public LayerTest {
 protected:
  void SetUp() override {
    // One 4 x 4 white picture that every object in these tests shows.
    StartLayers({{"OBJ", 4, 4, 0xFFFFFFFFu}});
    BindStageCommands();
    gSkipMode = 0;
  }
  void TearDown() override {
    LayerTest::TearDown();
    // Stops the frame recording that the move test starts, so it does not carry into the next
    // test.
    StopRecordingFrameCalls();
  }

  static int32_t Cell(int k, int cell) { return ObjectCell(k, cell); }
  // For example, Constant(10) is 55110.
  static uint16_t Constant(int value) { return static_cast<uint16_t>(55100 + value); }
};

TEST_F(ObjectCommandsTest, SetAndDeleteGrantAStep) {
  ScriptAssembler script;
  // The lowercase name still finds the OBJ picture, and the object records it as "OBJ".
  script.Record(kOpObjectSet, Operands().B(3).W(script.String("obj")).W(10).W(20).B(0));
  script.Record(kOpObjectDelete, Operands().B(3));
  // Object 32 is out of range: it is reported with its number, yet the step is still granted.
  script.Record(kOpObjectSet, Operands().B(32).W(script.String("OBJ")).W(10).W(20).B(0));
  InstallScript(script);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gObjects[3].name, "OBJ");
  EXPECT_EQ(Cell(3, ObjectX), 10);
  EXPECT_EQ(Cell(3, ObjectY), 20);
  EXPECT_NE(gObjects[3].picture.graph, -1);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gObjects[3].name, "");
  EXPECT_EQ(Cell(3, ObjectLayerKey), 0);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_TRUE(Reported("32"));
}

TEST_F(ObjectCommandsTest, ObjWritesTheCellsOfItsObject) {
  struct Case {
    std::vector<uint16_t> operands;
    std::vector<std::pair<int, int32_t>> cells;  // written cells and their values
  };
  const uint16_t v5 = 5;  // V5 holds 77
  // The first operand names the object and the rest go into its consecutive cells. Object 0 starts
  // at S201, object 2 at S217 and object 31 at S449, eight cells apart. 0xFFFF writes -1. Object
  // 32, an empty object operand and an empty record write nothing.
  const Case cases[] = {
      {{Constant(2), Constant(10), Constant(20)}, {{217, 10}, {218, 20}}},
      {{Constant(0), v5, Constant(3), Constant(200)}, {{201, 77}, {202, 3}, {203, 200}}},
      {{Constant(31), 0xFFFF}, {{449, -1}}},
      {{Constant(32), Constant(1)}, {}},
      {{0xFFFF, Constant(1)}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    ScriptAssembler script;
    Operands operands;
    operands.B(static_cast<int>(c.operands.size()));
    for (uint16_t operand : c.operands) operands.W(operand);
    script.Record(kOpObjectValues, operands);
    InstallScript(script);
    // Zeroed so every cell the record does not write has a known value to compare against.
    gSystemVariables = {};
    gSystemVariables[SysEffectWaitPolicy] = 2;
    gVarV[5] = 77;
    std::array<int32_t, 1000> expected = gSystemVariables;
    for (auto [cell, value] : c.cells) expected[static_cast<size_t>(cell)] = value;
    ExpectGoOn(StepOnce());
    // SysSavePc changes on every step, so it is the one cell left out of the comparison.
    expected[SysSavePc] = gSystemVariables[SysSavePc];
    for (size_t cell = 0; cell < expected.size(); ++cell) {
      EXPECT_EQ(gSystemVariables[cell], expected[cell]) << c.operands.size() << " S" << cell;
    }
  }
  EXPECT_TRUE(Reported("32"));
}

TEST_F(ObjectCommandsTest, ClearValuesAndTheClearOfEveryObject) {
  struct Case {
    int v;
    int32_t step_again;
    int32_t kept;  // S199 after
    bool cleared;
  };
  // Values 0 to 3 are stored as the clear value; only 0 and 1 grant the next step. Values 4 and
  // 255 clear every object, including the last cell of the block, and reset the clear value to 0.
  for (Case c : {Case{0, 1, 0, false}, Case{1, 1, 1, false}, Case{2, 0, 2, false},
                 Case{3, 0, 3, false}, Case{4, 0, 0, true}, Case{255, 0, 0, true}}) {
    ScriptAssembler script;
    script.Record(kOpObjectSet, Operands().B(5).W(script.String("OBJ")).W(1).W(2).B(0));
    script.Record(kOpObjectClear, Operands().B(c.v));
    InstallScript(script);
    gSystemVariables[SysObjectClearValue] = 9;
    ExpectGoOn(StepOnce(), 1);
    // The last cell of the object block (S455, as the check reads) shows whether a full clear
    // reaches the end.
    gSystemVariables[ScriptObjectRecord + ScriptObjectCells * ScriptObjectCount - 1] = 6;
    ExpectGoOn(StepOnce(), c.step_again);
    EXPECT_EQ(gSystemVariables[SysObjectClearValue], c.kept) << c.v;
    EXPECT_EQ(gObjects[5].name, c.cleared ? "" : "OBJ") << c.v;
    EXPECT_EQ(Cell(5, ObjectX), c.cleared ? 0 : 1) << c.v;
    EXPECT_EQ(gSystemVariables[455], c.cleared ? 0 : 6) << c.v;
  }
}

TEST_F(ObjectCommandsTest, FlaggedValuesFillTheirRow) {
  ScriptAssembler script;
  // Row n occupies cells from 400 + 20n: a flag, then the values. Row 1 sets S420 to 1, and its
  // word 5 reads V5 into S421.
  script.Record(kOpFlaggedValues, Operands().B(1).W(5).W(Constant(9)));
  script.Record(kOpFlaggedValues, Operands().B(2).W(Constant(1)).W(Constant(2)));
  script.Record(kOpFlaggedValues, Operands().B(29).W(Constant(3)).W(Constant(4)));
  // Row 30 is out of range: it is reported and leaves every cell unchanged.
  script.Record(kOpFlaggedValues, Operands().B(30).W(Constant(3)).W(Constant(4)));
  InstallScript(script);
  gVarV[5] = -7;
  gSystemVariables[440] = 5;
  for (int i = 0; i < 3; ++i) ExpectGoOn(StepOnce());
  EXPECT_EQ(gSystemVariables[420], 1);
  EXPECT_EQ(gSystemVariables[421], -7);
  EXPECT_EQ(gSystemVariables[422], 9);
  EXPECT_EQ(gSystemVariables[440], 5) << "a flag already set is kept";
  EXPECT_EQ(gSystemVariables[441], 1);
  EXPECT_EQ(gSystemVariables[442], 2);
  EXPECT_EQ(gSystemVariables[980], 1);
  EXPECT_EQ(gSystemVariables[982], 4);
  std::array<int32_t, 1000> before = gSystemVariables;
  ExpectGoOn(StepOnce());
  before[SysSavePc] = gSystemVariables[SysSavePc];
  EXPECT_EQ(gSystemVariables, before);
  EXPECT_TRUE(Reported(Sjis("命令64の番号が範囲外: 30")));
}

TEST_F(ObjectCommandsTest, MovesRunWithInputHeldBackAndGoOn) {
  // The returned vector keeps growing as frames run, so it is read by reference after each step.
  const std::vector<int32_t>& held = RunFramesRecordingInputHolds();
  ScriptAssembler script;
  script.Record(kOpObjectSet, Operands().B(2).W(script.String("OBJ")).W(10).W(20).B(0));
  // The move runs frame by frame inside the step, holding input back on each of its five frames,
  // and lands on (30, 40).
  script.Record(kOpObjectMove, Operands().B(2).B(2).W(80).W(30).W(40).W(0));
  // Object 33 is out of range: it is reported and runs no frames, so the recording stays at five.
  script.Record(kOpObjectMove, Operands().B(1).B(33).W(80).W(0).W(0).W(0));
  InstallScript(script);
  ExpectGoOn(StepOnce(), 1);
  ExpectGoOn(StepOnce());
  EXPECT_EQ(held, std::vector<int32_t>(5, 1));
  EXPECT_EQ(gInputHeldBack, 0);
  EXPECT_EQ(Cell(2, ObjectX), 30);
  EXPECT_EQ(Cell(2, ObjectY), 40);
  ExpectGoOn(StepOnce());
  EXPECT_TRUE(Reported("33"));
  EXPECT_EQ(held.size(), 5u);
}

}  // namespace
