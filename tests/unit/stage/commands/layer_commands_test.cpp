/*
 * Tests the stage's layer commands by assembling short scripts, installing them and running the
 * interpreter one record at a time, then reading the globals each command writes: the background
 * name, the transition, the sprite count, the mask picture, the shake state and the movie hooks.
 * The fixture loads four named test pictures, binds the stage commands and turns skipping off
 * before each test. Calls() collects the hook calls in the order they happen. The fixture clears
 * it in SetUp and resets the restore hook in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_fixture.h"
#include "../layer_fixture.h"
#include "common/mask_image.h"
#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/sjis.h"
#include "core/loop/script_mode.h"
#include "script/opcodes.h"
#include "stage/commands/stage_commands.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/shake_state.h"
#include "stage/movies/frame_animation.h"
#include "stage/movies/movie_background.h"
#include "stage/movies/picture_scroll.h"
#include "stage/transitions/screen_transition.h"

namespace {

// The calls made to stage parts not built yet and to neighbours, in order.
std::vector<std::string>& Calls() {
  // A function-local static, so hooks bound as captureless lambdas can still reach the list.
  static std::vector<std::string> calls;
  return calls;
}

class LayerCommandsTest : public LayerTest {
 protected:
  void SetUp() override {
    // The list outlives each test, so it is emptied here or calls from an earlier test would leak
    // into this one's comparison.
    Calls().clear();
    // Each entry is a name, a width, a height and an ARGB colour. RULE serves as the mask picture
    // in the mask tests.
    StartLayers({{"RED", 64, 48, 0xFFFF0000u},
                 {"BLUE", 64, 48, 0xFF0000FFu},
                 {"A", 10, 20, 0xFF00FF00u},
                 {"RULE", 64, 48, 0xFF808080u}});
    BindStageCommands();
    // Several tests set skipping to 1, and skipping changes whether fades and mask fades run.
    gSkipMode = 0;
  }
  void TearDown() override {
    LayerTest::TearDown();
    // The restore hook is a global that appends to Calls(); resetting it stops a later test from
    // recording through it.
    gRestoreScreenStateTestHook = {};
  }

  // "t name" operands of a picture command.
  static Operands Picture(ScriptAssembler& script, int t, const std::string& name) {
    // The transition number goes in as a byte and the name as a word that indexes the script's
    // string table.
    return Operands().B(t).W(script.String(name));
  }
};

// A background with transition 0 shows at once and lets the next record run in the same frame;
// transition 2 stops the frame for the transition.
TEST_F(LayerCommandsTest, BackgroundsGoOnWhenShownAtOnceAndStopForATransition) {
  ScriptAssembler script;
  script.Record(kOpBackground, Picture(script, 0, "RED"));
  script.Record(kOpBackground, Picture(script, 2, "BLUE"));
  InstallScript(script);
  gNamePlateState = 1;
  gSpeakerName = "NAME";
  ExpectGoOn(StepOnce(), 1);  // code 0 grants a step
  EXPECT_EQ(gBackgroundName, "RED");
  // Showing a background also hides the name plate and forgets the speaker.
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gSpeakerName, "");
  ExpectStop(StepOnce());
  EXPECT_EQ(gBackgroundName, "BLUE");
  EXPECT_EQ(gTransition.type, 2);
}

TEST_F(LayerCommandsTest, ShortEffectsShowABackgroundAtOnceUnlessEffectsAreForced) {
  struct Case {
    int32_t forced;
    int32_t type;
  };
  // With short effects on, transition 3 collapses to 0 unless SysForceEffects is 1, which keeps
  // type 3.
  for (Case c : {Case{0, 0}, Case{1, 3}}) {
    ScriptAssembler script;
    script.Record(kOpBackground, Picture(script, 3, "RED"));
    InstallScript(script);
    // Clears the transition left by the previous case so the type check reads only this step's.
    EndTransition();
    gSettings[SettingShortEffects] = 1;
    gSystemVariables[SysForceEffects] = c.forced;
    ExpectStop(StepOnce());
    EXPECT_EQ(gTransition.type, c.type) << c.forced;
    EXPECT_EQ(gBackgroundName, "RED");
  }
}

TEST_F(LayerCommandsTest, BgClearsStandingCharactersAndBgKeepKeepsThem) {
  struct Case {
    uint8_t opcode;
    int32_t count_before;
    int32_t count_after;
  };
  // BG empties two standing characters while BGKEEP keeps them; a free-placement count is left
  // alone even by BG.
  for (Case c : {Case{kOpBackground, 2, 0}, Case{kOpBackgroundKeep, 2, 2},
                 Case{kOpBackground, kFreePlacement, kFreePlacement}}) {
    ScriptAssembler script;
    script.Record(c.opcode, Picture(script, 0, "RED"));
    InstallScript(script);
    gSpriteCount = c.count_before;
    ExpectGoOn(StepOnce(), 1);
    EXPECT_EQ(gSpriteCount, c.count_after) << int{c.opcode} << " " << c.count_before;
  }
}

// In the staff roll, BG is reported with the number 16 and changes nothing, while BGKEEP hands its
// name to the staff roll and yields without a transition.
TEST_F(LayerCommandsTest, InTheStaffRollABackgroundGoesBehindTheRoll) {
  ScriptAssembler script;
  script.Record(kOpBackground, Picture(script, 1, "RED"));
  script.Record(kOpBackgroundKeep, Picture(script, 1, "BLUE"));
  InstallScript(script);
  gSceneMode = kSceneStaffRoll;
  ExpectGoOn(StepOnce());
  EXPECT_TRUE(Reported(Sjis("未実装の命令: 16")));
  EXPECT_EQ(gBackgroundName, "");
  // Bound only after the first step, so the only call it can record is the second record's.
  gExtrasCalls.SetStaffRollBackground.Bind(
      [](const std::string& name) { Calls().push_back("roll " + name); });
  ExpectYield(StepOnce());
  EXPECT_EQ(Calls(), std::vector<std::string>{"roll BLUE"});
  EXPECT_EQ(gBackgroundName, "");
  EXPECT_EQ(gTransition.type, 0);
}

TEST_F(LayerCommandsTest, OverlayAndFace) {
  ScriptAssembler script;
  script.Record(kOpOverlay, Picture(script, 0, "S00F"));
  script.Record(kOpFace, Picture(script, 0, "A"));
  script.Record(kOpFace, Picture(script, 255, ""));
  InstallScript(script);
  gSkipMode = 1;  // the face's fade shows at once
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gLayerNames.overlay, "S00F");
  // The overlay's graph is loaded as soon as the name is set.
  EXPECT_NE(gOverlayGraph, -1);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gLayerNames.face, "A");
  ExpectGoOn(StepOnce(), 0);  // only a face shown without a transition grants the step
  EXPECT_EQ(gLayerNames.face, "");
}

// A mask picture that cannot be loaded keeps its name with no picture: mask transitions then run
// their course without drawing the old picture.
TEST_F(LayerCommandsTest, MaskNamesTheRulePictureOrForgetsIt) {
  ScriptAssembler script;
  // Each MASK record names a rule picture. RULE loads both a soft image and a graph, while GONE
  // cannot be loaded.
  script.Record(kOpMask, Operands().W(script.String("RULE")));
  script.Record(kOpMask, Operands().W(script.String("GONE")));
  script.Record(kOpMask, Operands().W(script.String("RULE")));
  // 0xFFFF is the empty string operand; it forgets the name and frees the picture.
  script.Record(kOpMask, Operands().W(0xFFFF));
  InstallScript(script);
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gMaskImageName, "RULE");
  EXPECT_NE(gMaskImage.soft_image, -1);
  EXPECT_NE(gMaskImage.graph, -1);
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gMaskImageName, "GONE");
  EXPECT_EQ(gMaskImage.soft_image, -1);
  EXPECT_EQ(gMaskImage.graph, -1);
  ExpectGoOn(StepOnce());
  // The handle is kept so the last check can prove the empty MASK released this soft image, not
  // just cleared the field.
  int image = gMaskImage.soft_image;
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gMaskImageName, "");
  EXPECT_EQ(gMaskImage.soft_image, -1);
  EXPECT_EQ(gMaskImage.graph, -1);
  EXPECT_FALSE(Alive(image));
}

TEST_F(LayerCommandsTest, ZoomGrantsAStepOnlyWhenItTakesNoTime) {
  ScriptAssembler script;
  // The second word acts as the time: 0 grants the step (1), and the 1000 in the next record
  // grants none (0).
  script.Record(kOpBackgroundZoom, Operands().W(1500).W(0).W(32).W(24));
  script.Record(kOpBackgroundZoom, Operands().W(1000).W(1000).W(0).W(0));
  InstallScript(script);
  ExpectGoOn(StepOnce(), 1);
  EXPECT_EQ(gSystemVariables[SysBackgroundMode], 1) << "armed for the next background";
  ExpectGoOn(StepOnce(), 0);
}

TEST_F(LayerCommandsTest, TransitionsOfTheirOwn) {
  ScriptAssembler script;
  // UPDATE 2 yields with transition 2, and MAKEMASK builds a pattern image without yielding.
  script.Record(kOpUpdate, Operands().B(2));
  script.Record(kOpMakeMask, Operands().B(9));
  // MASKFADE yields with transition 126 and the given length of 500, and adopts RULE as the mask
  // name.
  script.Record(kOpMaskFade, Operands().W(500).W(script.String("RULE")));
  script.Record(kOpMaskFade, Operands().W(500).W(script.String("BLUE")));
  InstallScript(script);
  ExpectYield(StepOnce());
  EXPECT_EQ(gTransition.type, 2);
  EndTransition();
  ExpectGoOn(StepOnce());
  EXPECT_NE(gTransition.pattern_image, -1);
  ExpectYield(StepOnce());
  EXPECT_EQ(gTransition.type, 126);
  EXPECT_EQ(gTransition.length, 500);
  EndTransition();
  gSkipMode = 1;  // skipping leaves the mask fade out
  // While skipping, the second MASKFADE runs no transition and leaves the mask name at RULE rather
  // than BLUE.
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gTransition.type, 0);
  EXPECT_EQ(gMaskImageName, "RULE");
}

TEST_F(LayerCommandsTest, MemClearRestoresTheScreenStateAndRebuilds) {
  gRestoreScreenStateTestHook = [](int full) {
    Calls().push_back("RestoreScreenState " + std::to_string(full));
  };
  gRebuildGraphicsTestHook = [](int mode) {
    Calls().push_back("RebuildGraphics " + std::to_string(mode));
  };
  ScriptAssembler script;
  script.Record(kOpMemoryClear);
  InstallScript(script);
  ExpectGoOn(StepOnce());
  // MEMCLEAR restores the screen state first (argument 0) and only then rebuilds the graphics with
  // mode 1; the order is part of the check.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"RestoreScreenState 0", "RebuildGraphics 1"}));
}

TEST_F(LayerCommandsTest, ShakeCountsAndAmplitudes) {
  struct Case {
    int kind, amplitude, duration;
    int32_t skip;
    int32_t mode, shaken, count;
  };
  // Each row is kind, amplitude, duration, skip, then the expected mode, amplitude and count. The
  // mode is kind + 1, and amplitude 0 becomes 10. Duration 0 gives a count of 8, or 4 when
  // skipping. Duration 300 gives 30, while 5, 15 (skipping) and -100 all give 2.
  const Case cases[] = {
      {0, 0, 0, 0, 1, 10, 8}, {0, 0, 0, 1, 1, 10, 4}, {1, 5, 300, 0, 2, 5, 30},
      {2, 7, 5, 0, 3, 7, 2},  {3, 4, 15, 1, 4, 4, 2}, {0, -3, -100, 0, 1, -3, 2},
  };
  for (const Case& c : cases) {
    ScriptAssembler script;
    script.Record(kOpShake, Operands().B(c.kind).W(c.amplitude).W(c.duration));
    InstallScript(script);
    // Every case starts from a still screen, because each run leaves a shake and a running effect
    // behind.
    gShake = {};
    gEffectRunning = 0;
    gSkipMode = c.skip;
    ExpectGoOn(StepOnce());
    EXPECT_EQ(gShake.mode, c.mode) << c.duration;
    EXPECT_EQ(gShake.amplitude, c.shaken) << c.duration;
    EXPECT_EQ(gShake.count, c.count) << c.duration << " skip " << c.skip;
    // The divisor always starts equal to the count, so the first shake frame runs at full
    // amplitude.
    EXPECT_EQ(gShake.divisor, c.count) << c.duration;
    EXPECT_EQ(gEffectRunning, 1);
  }
}

TEST_F(LayerCommandsTest, MoviesFramesAndScrolls) {
  gSetMovieBackgroundTestHook = [](const std::string& name) { Calls().push_back("movie " + name); };
  gStartFrameAnimationTestHook = [](const std::string& name) {
    Calls().push_back("frames " + name + " " + std::to_string(gAnimRate));
  };
  gScrollImageTestHook = [](const std::string& name, int direction, int speed) {
    Calls().push_back("scroll " + name + " " + std::to_string(direction) + " " +
                      std::to_string(speed));
  };
  ScriptAssembler script;
  script.Record(kOpMovieBackground, Operands().W(script.String("OP")).B(0).B(1));
  script.Record(kOpFrameAnimation, Operands().W(script.String("OP.MPG")));
  script.Record(kOpFrameAnimation, Operands().W(script.String("ED")));
  script.Record(kOpScroll, Operands().W(script.String("RED")).B(2).B(3));
  script.Record(kOpMovieBackground, Operands().W(script.String("..\\OP")).B(0).B(0));
  script.Record(kOpFrameAnimation, Operands().W(script.String("C:OP")));
  InstallScript(script);
  // Movie type 2 in the settings is switched back to 0 by the frame animation that follows.
  gSettings[SettingMovieType] = 2;
  ExpectGoOn(StepOnce(), 1);  // the movie's transition 0
  EXPECT_EQ(gMovieLoop, 1);
  gSystemVariables[SysAnimRate] = 15;
  // ANIM "OP.MPG" reaches the hook as "OP" at the script's rate of 15 and stops the frame.
  ExpectStop(StepOnce());
  EXPECT_EQ(gSettings[SettingMovieType], 0);
  gSystemVariables[SysAnimRate] = 0;
  // With the rate at 0, the hook receives the rate of 30.
  ExpectStop(StepOnce());
  ExpectGoOn(StepOnce());
  ExpectGoOn(StepOnce());
  // The last two records name paths with a parent step or a drive and are refused with a report;
  // the movie loop keeps the first movie's value.
  ExpectGoOn(StepOnce());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"movie OP", "frames OP 15", "frames ED 30",
                                               "scroll RED 2 3"}));
  EXPECT_TRUE(Reported("BG_ANIM: name refused as a path: ..\\OP"));
  EXPECT_TRUE(Reported("ANIM: name refused as a path: C:OP"));
  EXPECT_EQ(gMovieLoop, 1);
}

TEST_F(LayerCommandsTest, ADamagedRecordIsReportedAndPassedOver) {
  ScriptAssembler script;
  // Each record lacks an operand: BG has no name word and SHAKE no duration. Each is reported and
  // skipped without touching state.
  script.Record(kOpBackground, Operands().B(0));
  script.Record(kOpShake, Operands().B(0).W(5));
  InstallScript(script);
  ExpectGoOn(StepOnce());
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gBackgroundName, "");
  EXPECT_EQ(gShake.count, 0);
  EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
