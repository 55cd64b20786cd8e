/*
 * Checks the rules around starting, cutting short, holding and ending screen transitions: which
 * codes show the change at once, how the stepping flags gStepAgain and gStopStepping are left,
 * when a click cancels, and how gEffectRunning records which effect holds the frame. The fixture
 * gives every test a 64x48 game screen, binds the stage calls for cancelling and settling, and
 * collects each script error report as text. Tests start from a painted old colour, then run
 * frames or count frames to the end and read back pixels, flags and the transition state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/mask_image.h"
#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/script_error.h"
#include "core/input/input_globals.h"
#include "core/input/input_routing.h"
#include "core/stage_calls.h"
#include "script/step_loop.h"
#include "stage/drawing/draw_screen.h"
#include "stage/layers/effect_hold.h"
#include "stage/layers/shake_state.h"
#include "transition_test_support.h"

namespace {

// Button number passed to HandleMousePress for the left button in Click.
constexpr int kLeft = 1;

class TransitionRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpGameScreen(64, 48);
    // Routes a cancellation to EndTransition, so after a cutting click the tests see the type,
    // hold and capture cleared.
    gStageCalls.CancelTransition.Bind(EndTransition);
    gStageCalls.SettleEffectRunning.Bind(SettleEffectRunning);
    // Stores each report as "<kind> <text>"; the unknown-code test reads the kind from the "1 "
    // prefix.
    SetScriptErrorHook([this](int kind, std::string_view text) {
      reports.push_back(std::to_string(kind) + " " + std::string(text));
    });
  }
  // The hook captures this, so it is removed before the fixture and its reports are destroyed.
  void TearDown() override { SetScriptErrorHook(nullptr); }

  // A left click on the game screen in the script scene.
  bool Click() {
    gSceneMode = 1;
    gMouseX = 10;
    gMouseY = 10;
    return HandleMousePress(kLeft);
  }

  std::vector<std::string> reports;
};

// Code 0 asks for another step and lets stepping go on; code 4 does the reverse. Code -1 touches
// neither flag and leaves no transition, hold or capture.
TEST_F(TransitionRulesTest, CodesZeroAndFourShowAtOnceAndSetTheStepping) {
  gStopStepping = 1;
  StartTransition(0);
  EXPECT_EQ(gStepAgain, 1);
  EXPECT_EQ(gStopStepping, 0);
  StartTransition(4);
  EXPECT_EQ(gStepAgain, 0);
  EXPECT_EQ(gStopStepping, 1);
  gStopStepping = 0;
  StartTransition(-1);
  EXPECT_EQ(gStopStepping, 0);
  EXPECT_EQ(gTransition.type, 0);
  EXPECT_EQ(gEffectRunning, 0);
  EXPECT_EQ(gTransition.old_picture, -1);
}

// Code 2 clears the cancelled flag and gStepAgain, sets hold 2 at level 255, and captures a
// picture the size of the game screen.
TEST_F(TransitionRulesTest, StartCapturesHoldsAndEndsTheFrameSteps) {
  gSystemVariables[SysTransitionCancelled] = 1;
  gStepAgain = 3;
  StartFrom(kOldColour, 2);
  EXPECT_EQ(gSystemVariables[SysTransitionCancelled], 0);
  EXPECT_EQ(gStepAgain, 0);
  EXPECT_EQ(gStopStepping, 1);
  EXPECT_EQ(gTransition.type, 2);
  EXPECT_EQ(gTransition.progress, 255);
  EXPECT_EQ(gEffectRunning, 2);
  int width = 0, height = 0;
  ASSERT_EQ(GetGraphSize(gTransition.old_picture, &width, &height), 0);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
}

// While skipping or with short effects every coded transition shows the change at once, unless
// effects are forced; then it runs as 1 and a click does not cut it short.
TEST_F(TransitionRulesTest, SkippingShowsAtOnceUnlessEffectsAreForced) {
  struct Case {
    int skip;
    int short_effects;
  };
  // One case skips with short effects off; the other has short effects on without skipping.
  for (Case c : {Case{1, 0}, Case{0, 1}}) {
    gSkipMode = c.skip;
    gSettings[SettingShortEffects] = c.short_effects;
    gStopStepping = 0;
    // Code 25 is reported when not skipping, but here reports stays empty: when the change shows
    // at once, no code is checked.
    for (int32_t code : {1, 5, 11, 17, 24, 144, 25}) {
      StartFrom(kOldColour, code);
      EXPECT_EQ(gTransition.type, 0) << code;
      EXPECT_EQ(gEffectRunning, 0) << code;
      EXPECT_EQ(gStopStepping, 0) << code;  // the frame's steps go on
    }
    EXPECT_TRUE(reports.empty());
  }
  // Forced effects run type 2 with hold 1 rather than 2. The click returns false and the full 16
  // frames still pass.
  gSystemVariables[SysForceEffects] = 1;
  StartFrom(kOldColour, 2);
  EXPECT_EQ(gTransition.type, 2);
  EXPECT_EQ(gEffectRunning, 1);
  EXPECT_FALSE(Click());
  EXPECT_EQ(gTransition.type, 2);
  EXPECT_EQ(gEffectRunning, 1);
  EXPECT_EQ(FramesUntilEnd(100), 16);
}

TEST_F(TransitionRulesTest, AClickCutsACancellableTransitionShort) {
  StartFrom(kOldColour, 3);
  // One frame first so the click lands mid-transition. Speed 2 shows the click also resets S11 to
  // 0.
  RunTransitionFrame();
  gSystemVariables[SysTransitionSpeed] = 2;
  EXPECT_TRUE(Click());
  EXPECT_EQ(gSystemVariables[SysTransitionCancelled], 1);
  EXPECT_EQ(gSystemVariables[SysTransitionSpeed], 0);
  EXPECT_EQ(gEffectRunning, 0);
  EXPECT_EQ(gTransition.type, 0);
  EXPECT_EQ(gTransition.old_picture, -1);
  RunTransitionFrame();
  EXPECT_EQ(GamePixel(20, 20), kNewColour);
}

TEST_F(TransitionRulesTest, ACharacterChangeIsNotCutShort) {
  StartFrom(kOldColour, 2);
  // Raises the hold from 2 to 3, which no click cancels. The transition still ends after its 16
  // frames and clears the hold.
  HoldEffectAsCharacterChange();
  EXPECT_EQ(gEffectRunning, 3);
  Click();
  EXPECT_EQ(gSystemVariables[SysTransitionCancelled], 0);
  EXPECT_EQ(gTransition.type, 2);
  EXPECT_EQ(gEffectRunning, 3);
  EXPECT_EQ(FramesUntilEnd(100), 16);
  EXPECT_EQ(gEffectRunning, 0);
  // Nothing running: nothing to hold.
  HoldEffectAsCharacterChange();
  EXPECT_EQ(gEffectRunning, 0);
}

TEST_F(TransitionRulesTest, EachEffectKeepsItsOwnHold) {
  // A shake ending mid-transition leaves the transition's hold.
  gShake.count = 3;
  // A shake's hold of 1 is replaced by the transition's 2. Settling after the shake stops keeps 2
  // until the transition ends.
  gEffectRunning = 1;
  StartFrom(kOldColour, 2);
  EXPECT_EQ(gEffectRunning, 2);
  gShake.count = 0;
  SettleEffectRunning();
  EXPECT_EQ(gEffectRunning, 2);
  EXPECT_EQ(FramesUntilEnd(100), 16);
  EXPECT_EQ(gEffectRunning, 0);

  // A transition ending mid-shake leaves the shake's hold, and a character change's 3 goes
  // with the shake.
  gShake.count = 3;
  StartFrom(kOldColour, 1);
  HoldEffectAsCharacterChange();
  EXPECT_EQ(FramesUntilEnd(100), 8);
  EXPECT_EQ(gEffectRunning, 1);
  // With the shake still counting, the character-change hold 3 stays and only settles to 0 once
  // the shake stops.
  HoldEffectAsCharacterChange();
  EXPECT_EQ(gEffectRunning, 3);
  gShake.count = 0;
  SettleEffectRunning();
  EXPECT_EQ(gEffectRunning, 0);

  // A click on a transition during a frame animation leaves the animation's hold.
  gAnimRate = 30;
  StartFrom(kOldColour, 1);
  EXPECT_TRUE(Click());
  EXPECT_EQ(gEffectRunning, 1);
}

TEST_F(TransitionRulesTest, ATransitionStartedDuringAnotherCapturesTheMidFrame) {
  const uint32_t old_colour = 0xFFF0A050u, new_colour = 0xFF102030u;
  StartFrom(old_colour, 1);
  for (int frame = 0; frame < 4; ++frame) RunTransitionFrame(new_colour);
  uint32_t mid = GamePixel(30, 30);
  ASSERT_NE(mid, old_colour);
  ASSERT_NE(mid, new_colour);
  int first = gTransition.old_picture, width = 0, height = 0;
  // Restarting deletes the first capture and captures the half-blended screen. One type 2 step
  // then blends it with the new colour at level 239.
  StartTransition(2);
  EXPECT_EQ(GetGraphSize(first, &width, &height), -1);  // the first capture is gone
  RunTransitionFrame(new_colour);
  EXPECT_TRUE(PixelNear(GamePixel(30, 30), ReferenceBlend(mid, new_colour, 239 / 255.0), 1));
}

TEST_F(TransitionRulesTest, TheCaptureHoldsTheGameScreenOnly) {
  const uint32_t bar = 0xFF00FF00u;
  auto scene = [](int x, int y) { return 0xFF000000u | (x * 6) << 16 | (y * 8) << 8; };
  // A 40x30 game screen at (12,8) inside a 64x46 screen painted with the bar colour.
  SetUpGameScreen(40, 30, 12, 8);
  PaintScreen(64, 46, bar);
  DrawGameScene(scene);
  StartTransition(2);
  // A first step that leaves the level at 255 draws the old picture exactly where it was taken.
  gTransition.progress = 255 + 16;
  PaintScreen(64, 46, bar);
  PaintGameScreen(kNewColour);
  StepTransition();
  for (int y = 0; y < 46; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool game = x >= 12 && x < 52 && y >= 8 && y < 38;
      // Only the game rectangle holds the old scene, shifted by its origin: screen (12,8) shows
      // scene(0,0). Everything else keeps the bar.
      ASSERT_EQ(ScreenPixel(x, y), game ? scene(x - 12, y - 8) : bar) << x << ", " << y;
    }
  }
}

TEST_F(TransitionRulesTest, WaitTransitionEndRunsFramesUntilNoEffectHolds) {
  // Static so the hook's lambda can count draws without capturing.
  static int draws;
  draws = 0;
  gDrawScreenTestHook = [] {
    ++draws;
    RunTransitionFrame();
  };
  gFrameCounter = 0;
  // With no transition running, nothing holds the frame, so no frame is drawn.
  WaitTransitionEnd();
  EXPECT_EQ(draws, 0);
  StartFrom(kOldColour, 2);
  WaitTransitionEnd();
  EXPECT_EQ(draws, 16);
  EXPECT_EQ(gFrameCounter, 16u);
  EXPECT_EQ(gEffectRunning, 0);
}

// Zero and negative lengths both start type 126 with hold 2. The first frame ends it and shows
// only the new screen.
TEST_F(TransitionRulesTest, AMaskFadeOfNoTimeEndsWithoutDrawing) {
  for (int32_t ms : {0, -40}) {
    StartFrom(kOldColour, 0);
    StartMaskFileTransition(ms, "none");
    EXPECT_EQ(gTransition.type, 126);
    EXPECT_EQ(gEffectRunning, 2);
    RunTransitionFrame();
    EXPECT_EQ(gTransition.type, 0) << ms;
    EXPECT_EQ(gEffectRunning, 0);
    EXPECT_EQ(GamePixel(0, 0), kNewColour);
  }
  // The name is kept, but no mask picture is loaded for it.
  EXPECT_EQ(gMaskImageName, "none");
  EXPECT_EQ(gMaskImage.soft_image, -1);
  EXPECT_EQ(gMaskImage.graph, -1);
}

// Each code naming no transition is reported once. It shows the change at once and stops the
// stepping, unlike code 0.
TEST_F(TransitionRulesTest, CodesThatNameNoTransitionAreReportedAndShowAtOnce) {
  for (int32_t code : {25, 100, 127, 256, -2}) {
    gStepAgain = 1;
    gStopStepping = 0;
    StartFrom(kOldColour, code);
    EXPECT_EQ(gTransition.type, 0) << code;
    EXPECT_EQ(gTransition.old_picture, -1);
    EXPECT_EQ(gEffectRunning, 0);
    EXPECT_EQ(gStepAgain, 0);
    EXPECT_EQ(gStopStepping, 1);
  }
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0].substr(0, 2), "1 ");
  EXPECT_NE(reports[0].find("25"), std::string::npos);
}

// Speed class 7 ends each stepped type on its next frame. It resets S11 and adds one report per
// code, so there are 10 reports.
TEST_F(TransitionRulesTest, ASpeedClassOutsideItsRangeEndsTheSteppedTypes) {
  for (int32_t code : {11, 12, 13, 14, 15, 16, 17, 18, 19, 24}) {
    StartFrom(kOldColour, code);
    gSystemVariables[SysTransitionSpeed] = 7;
    RunTransitionFrame();
    EXPECT_EQ(gTransition.type, 0) << code;
    EXPECT_EQ(gEffectRunning, 0);
    EXPECT_EQ(gSystemVariables[SysTransitionSpeed], 0);
    EXPECT_EQ(GamePixel(0, 0), kNewColour);
  }
  EXPECT_EQ(reports.size(), 10u);
  // Type 2 ignores S11 = -1: its level falls to 239 as usual and no report is added.
  gSystemVariables[SysTransitionSpeed] = -1;
  StartFrom(kOldColour, 2);  // the fades take no speed class
  RunTransitionFrame();
  EXPECT_EQ(gTransition.progress, 239);
  EXPECT_EQ(reports.size(), 10u);
}

}  // namespace
