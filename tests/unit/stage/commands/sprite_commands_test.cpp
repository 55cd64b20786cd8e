/*
 * Tests the character commands: SPR lays out up to five standing positions, the CHAR family places
 * characters freely in numbered slots, and BRING, SET_SPR, the motion commands and emotion symbols
 * write scales, layout cells and motion values. Character state is shared across gSpriteCount,
 * gCharacterNames, gSpriteSlots and gSpriteCaches. kFreePlacement in the count marks that slots
 * are placed freely rather than by SPR. The fixture loads four test pictures, and TearDown clears
 * the reset hook and stops any frame recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_fixture.h"
#include "../layer_fixture.h"
#include "common/message_state.h"
#include "common/sjis.h"
#include "core/startup/new_game.h"
#include "script/opcodes.h"
#include "stage/commands/stage_commands.h"
#include "stage/transitions/screen_transition.h"

namespace {

class SpriteCommandsTest : public LayerTest {
 protected:
  void SetUp() override {
    StartLayers({{"A", 10, 20, 0xFF00FF00u},
                 {"B", 8, 16, 0xFF0000FFu},
                 {"C", 6, 12, 0xFFFF0000u},
                 {"OBJ", 4, 4, 0xFFFFFFFFu}});
    BindStageCommands();
    gSkipMode = 0;
  }
  void TearDown() override {
    LayerTest::TearDown();
    gResetSpritePositionsTestHook = {};
    StopRecordingFrameCalls();
  }

  // SPR t with names; -1 stands for the empty operand.
  static void Spr(ScriptAssembler& script, int t, const std::vector<std::string>& names) {
    Operands operands;
    operands.B(t).B(static_cast<int>(names.size()));
    for (const std::string& name : names) operands.W(name == "-1" ? 0xFFFF : script.String(name));
    script.Record(kOpSprites, operands);
  }
};

TEST_F(SpriteCommandsTest, SprNamesItsPositionsAndKeepsThoseMarkedWithADash) {
  ScriptAssembler script;
  Spr(script, 0, {"A", "B", "C"});
  // B at 0, the old B kept at 1 by the dash, and A at 2. The SPR line index moves to 1.
  Spr(script, 0, {"B", "-", "A"});
  // An empty first name and C give a count of 2, with position 0 left empty.
  Spr(script, 0, {"-1", "C"});
  InstallScript(script);
  gNamePlateState = 2;
  gSpeakerName = "NAME";
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gSpriteCount, 3);
  EXPECT_EQ(gLastSprLine, 0);
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gSpeakerName, "");
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gLastSprLine, 1);
  EXPECT_EQ(gCharacterNames[0], "B");
  EXPECT_EQ(gCharacterNames[1], "B");
  EXPECT_EQ(gCharacterNames[2], "A");
  EXPECT_EQ(gSpriteCaches.bases[static_cast<size_t>(gSpriteSlots[2].images[0])].name, "A");
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gSpriteCount, 2);
  EXPECT_EQ(gCharacterNames[0], "");
  EXPECT_EQ(gCharacterNames[1], "C");
}

TEST_F(SpriteCommandsTest, SprWithMoreThanFivePositionsDropsTheRest) {
  ScriptAssembler script;
  // Six names: only the first five are laid out, position 5 keeps its old name, and the sixth is
  // reported with 6.
  Spr(script, 0, {"A", "A", "A", "A", "A", "B"});
  InstallScript(script);
  gCharacterNames[5] = "KEPT";
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gSpriteCount, 5);
  EXPECT_EQ(gCharacterNames[4], "A");
  EXPECT_EQ(gCharacterNames[5], "KEPT");
  EXPECT_TRUE(Reported(Sjis("SPR: 立ち位置は5つまで: 6")));
}

TEST_F(SpriteCommandsTest, SprWithATransitionHoldsTheScriptAsACharacterChange) {
  ScriptAssembler script;
  Spr(script, 2, {"A"});
  script.Record(kOpClearSprites, Operands().B(0));
  InstallScript(script);
  // SPR with transition 2 still goes on but ends the frame's steps, and sets the running effect to
  // 3.
  StepResult step = StepOnce();
  EXPECT_EQ(step.result, kGoOn);
  EXPECT_EQ(step.stop, 1) << "the transition ends the frame's steps";
  EXPECT_EQ(gEffectRunning, 3);
  EndTransition();
  // The running effect is cleared by hand so the next record is not held by it.
  gEffectRunning = 0;
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gSpriteCount, 0);
}

// Changes that show at once grant the next step.
TEST_F(SpriteCommandsTest, FreePlacementCommandsGrantAStep) {
  ScriptAssembler script;
  script.Record(kOpCharacter, Operands().B(7).W(script.String("A")).W(30).W(4));
  script.Record(kOpSpritePosition, Operands().B(7).W(40).W(2).W(0));
  script.Record(kOpSpriteAlpha, Operands().B(7).B(128));
  script.Record(kOpSpriteZoom, Operands().B(7).W(150).W(0));
  script.Record(kOpDeleteCharacter, Operands().B(7));
  InstallScript(script);
  // A reference, so each check reads the slot as the step just left it.
  const SpriteSlot& slot = gSpriteSlots[7];
  ExpectGoOn(StepOnce(), 1);
  // CHAR switches the count to free placement; the 30 is the slot's centre x.
  EXPECT_EQ(gSpriteCount, kFreePlacement);
  EXPECT_EQ(gCharacterNames[7], "A");
  EXPECT_EQ(slot.centre_x, 30);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(slot.centre_x, 40);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(slot.alpha, 128);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(slot.scale, 150);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gCharacterNames[7], "");
  EXPECT_EQ(slot.images[0], -1);
}

// SPR after CHAR clears the freely placed characters and their pictures before it lays out its
// own positions.
TEST_F(SpriteCommandsTest, SprAfterFreePlacementClearsTheFreeSlotsFirst) {
  ScriptAssembler script;
  script.Record(kOpCharacter, Operands().B(7).W(script.String("A")).W(30).W(4));
  Spr(script, 0, {"B"});
  InstallScript(script);
  ExpectGoOn(StepOnce(), 1);
  ASSERT_EQ(gSpriteCount, kFreePlacement);
  // The step result does not matter here; only the layout and the cache after it are checked.
  StepOnce();
  EXPECT_EQ(gSpriteCount, 1);
  EXPECT_EQ(gCharacterNames[0], "B");
  for (const LayerPicture& entry : gSpriteCaches.bases) {
    EXPECT_NE(entry.name, "A") << "the free slot's picture left the cache";
  }
  EXPECT_EQ(gSpriteCaches.bases[static_cast<size_t>(gSpriteSlots[0].images[0])].name, "B");
}

TEST_F(SpriteCommandsTest, SlotsOutOfRangeAreReportedAndChangeNothing) {
  ScriptAssembler script;
  // Slots 40, 41, 200 and 254 are out of range. Each record is reported and grants the step, and
  // every slot keeps alpha 255 and scale 0.
  script.Record(kOpCharacter, Operands().B(40).W(script.String("A")).W(30).W(4));
  script.Record(kOpSpritePosition, Operands().B(41).W(40).W(2).W(0));
  script.Record(kOpSpriteAlpha, Operands().B(200).B(128));
  script.Record(kOpSpriteZoom, Operands().B(40).W(150).W(0));
  script.Record(kOpDeleteCharacter, Operands().B(254));
  InstallScript(script);
  for (int i = 0; i < 5; ++i) ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(reports.size(), 5u);
  EXPECT_EQ(gSpriteCount, 0);
  for (const SpriteSlot& slot : gSpriteSlots) {
    EXPECT_EQ(slot.alpha, 255);
    EXPECT_EQ(slot.scale, 0);
  }
}

TEST_F(SpriteCommandsTest, BringScalesTheFirstSlots) {
  struct Case {
    std::vector<int> values;
    std::vector<int32_t> scales;  // slots 0..5
    int32_t count;
  };
  // Each value v gives scale 256 + 64v, so 0 gives 256, 1 gives 320 and 4 gives 512. An empty list
  // sets the first five slots to 256 and leaves the count at 9, while six values reach slot 5.
  const Case cases[] = {
      {{0, 4}, {256, 512, 7, 7, 7, 7}, 2},
      {{}, {256, 256, 256, 256, 256, 7}, 9},
      {{1, 1, 1, 1, 1, 1}, {320, 320, 320, 320, 320, 320}, 6},
  };
  for (const Case& c : cases) {
    ScriptAssembler script;
    Operands operands;
    operands.B(1).B(static_cast<int>(c.values.size()));
    for (int v : c.values) operands.B(v);
    script.Record(kOpBring, operands);
    InstallScript(script);
    // The 9 and the 7s mark the cells the record leaves untouched.
    gSystemVariables[SysBringCount] = 9;
    for (SpriteSlot& slot : gSpriteSlots) slot.scale = 7;
    ExpectGoOn(StepOnce());
    for (size_t i = 0; i < c.scales.size(); ++i) {
      EXPECT_EQ(gSpriteSlots[i].scale, c.scales[i]) << c.values.size() << " slot " << i;
    }
    EXPECT_EQ(gSystemVariables[SysBringCount], c.count);
  }
}

TEST_F(SpriteCommandsTest, SetSprWritesTheLayoutCellsOfItsCount) {
  struct Case {
    int kind;
    std::vector<int> values;
    int first;  // the cell of the first value
  };
  // The number of values picks the first cell: 1 value starts at offset 0, 2 at 1, 3 at 3 and 5 at
  // 10, each count starting after the ones before it. Kind 0 writes the X cells, kind 1 the Y
  // cells and kind 2 the alpha cells. 0x7FFF leaves its cell as it was.
  const Case cases[] = {
      {0, {100, 0x7FFF, 300}, SysSpriteLayoutX + 3}, {1, {5}, SysSpriteLayoutY},
      {1, {1, 2, 3, 4, 5}, SysSpriteLayoutY + 10},   {0, {11, 12}, SysSpriteLayoutX + 1},
      {2, {10, 0x7FFF, 30, 40}, SysSpriteAlpha},
  };
  for (const Case& c : cases) {
    ScriptAssembler script;
    Operands operands;
    operands.B(c.kind).B(static_cast<int>(c.values.size()));
    for (int v : c.values) operands.W(v);
    script.Record(kOpSetSprite, operands);
    InstallScript(script);
    gSystemVariables = {};
    gSystemVariables[SysEffectWaitPolicy] = 2;
    // Every layout and alpha cell is preset to -1, so any cell written by mistake shows up.
    for (int cell = SysSpriteLayoutY; cell < SysSpriteAlpha + 5; ++cell) {
      gSystemVariables[cell] = -1;
    }
    ExpectGoOn(StepOnce());
    for (int cell = SysSpriteLayoutY; cell < SysSpriteAlpha + 5; ++cell) {
      int i = cell - c.first;
      bool written = i >= 0 && i < static_cast<int>(c.values.size()) && c.values[i] != 0x7FFF;
      EXPECT_EQ(gSystemVariables[cell], written ? c.values[i] : -1)
          << "kind " << c.kind << " cell S" << cell;
    }
  }
}

TEST_F(SpriteCommandsTest, SetSprResetsOrRefusesWhatItCannotPlace) {
  int resets = 0;
  // A static pointer lets the captureless lambda reach the local counter.
  static int* counter = &resets;
  gResetSpritePositionsTestHook = [] { ++*counter; };
  ScriptAssembler script;
  // SET_SPR with no count resets the standing positions through the hook; six values and kind 4
  // are reported and write nothing.
  script.Record(kOpSetSprite, Operands().B(3));
  script.Record(kOpSetSprite, Operands().B(0).B(6).W(1).W(2).W(3).W(4).W(5).W(6));
  script.Record(kOpSetSprite, Operands().B(4).B(0));
  InstallScript(script);
  std::array<int32_t, 1000> before = gSystemVariables;
  ExpectGoOn(StepOnce());
  EXPECT_EQ(resets, 1);
  ExpectGoOn(StepOnce());
  ExpectGoOn(StepOnce());
  EXPECT_EQ(resets, 1);
  before[SysSavePc] = gSystemVariables[SysSavePc];
  EXPECT_EQ(gSystemVariables, before);
  EXPECT_TRUE(Reported(Sjis("SET_SPR: 立ち位置は5つまで: 6")));
  EXPECT_TRUE(Reported(Sjis("SET_SPR: 種類が不正: 4")));
}

TEST_F(SpriteCommandsTest, MovesRunWithInputHeldBackAndThenYield) {
  const std::vector<int32_t>& held = RunFramesRecordingInputHolds();
  ScriptAssembler script;
  // Only the first record here runs frames: ten, each with input held back, leaving slot 1's
  // motion alpha at 255 in 8.8 fixed point.
  script.Record(kOpSpriteIn, Operands().B(1).W(160).W(-100).W(0));
  script.Record(kOpSpriteMove, Operands().B(1).W(0).W(20).W(5));
  // Slot 5 is out of range: it is reported and runs no frames.
  script.Record(kOpSpriteOut, Operands().B(5).W(160).W(0).W(0));
  InstallScript(script);
  ExpectYield(StepOnce());
  EXPECT_EQ(held, std::vector<int32_t>(10, 1));
  EXPECT_EQ(gInputHeldBack, 0);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionAlpha + 1], 255 * 256);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX + 1], 0);
  ExpectYield(StepOnce());
  // The move's offsets land as 20 and 5 in 8.8 fixed point; it adds no recorded frames.
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX + 1], 20 * 256);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionY + 1], 5 * 256);
  ExpectYield(StepOnce());
  EXPECT_TRUE(Reported("5"));
  EXPECT_EQ(held.size(), 10u);
}

TEST_F(SpriteCommandsTest, EmotionSymbolsGoToTheirPositions) {
  ScriptAssembler script;
  script.Record(kOpManpu, Operands().W(script.String("SWEAT")).B(2));
  script.Record(kOpManpu, Operands().W(script.String("")).B(4));
  InstallScript(script);
  ExpectGoOn(StepOnce());
  ExpectGoOn(StepOnce());
  // An empty symbol name is still recorded along with its position.
  EXPECT_EQ(manpus(), (std::vector<std::string>{"SWEAT@2", "@4"}));
}

}  // namespace
