/*
 * Runs AnimateSprite and AnimateScriptObject through the frame loop started headless at 60 Hz,
 * binding DrawScreen to record what each frame would draw. Sprite motion cells are fixed point
 * with 8 fraction bits and are shifted down when recorded, while script-object cells hold whole
 * pixels: [1] x, [2] y, [3] alpha. Kind 0 fades in from an offset, 1 fades out while moving, and 2
 * only moves.
 */
#include "stage/layers/layer_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../core/frame_test_support.h"
#include "../layer_fixture.h"
#include "common/message_state.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Each idle frame records the x offset (or object x) and alpha it draws.
struct Drawn {
  int32_t x;
  int32_t alpha;
};

class LayerAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless(60);
    // Input polling always reports nothing, so no animation is cut short by a key.
    gPollInputTestHook = [] { return false; };
    gSystemVariables = {};
    gSettings = {};
    gSkipMode = 0;
    frames().clear();
  }
  void TearDown() override { StopRecordingFrameCalls(); }

  static std::vector<Drawn>& frames() {
    static std::vector<Drawn> drawn;
    return drawn;
  }
  static void RecordSprite() {
    gStageCalls.DrawScreen.Bind([] {
      frames().push_back(
          {gSystemVariables[SysSpriteMotionX] >> 8, gSystemVariables[SysSpriteMotionAlpha] >> 8});
    });
  }
  static int32_t* Object(int k) {
    return &gSystemVariables[ScriptObjectRecord + ScriptObjectCells * k];
  }
  static void RecordObject(int k) {
    // The lambda captures nothing, so the object index reaches it through this static.
    static int object;
    object = k;
    gStageCalls.DrawScreen.Bind([] { frames().push_back({Object(object)[1], Object(object)[3]}); });
  }
};

TEST_F(LayerAnimationTest, AFadeInRunsItsFramesFromTheStartOffset) {
  RecordSprite();
  AnimateSprite(0, 0, 1000, -100, 0);
  // Alpha rises by about 255 / 62 per frame, 4 then 8, while x moves from the -100 offset toward
  // 0; the final cells sit exactly at the target.
  ASSERT_EQ(frames().size(), 62u) << "1000 ms of 16 ms frames";
  EXPECT_EQ(frames()[0].x, -100);
  EXPECT_EQ(frames()[0].alpha, 4);
  EXPECT_EQ(frames()[1].alpha, 8);
  EXPECT_EQ(frames()[1].x, -99);
  EXPECT_EQ(frames().back().alpha, 255);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX], 0);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionAlpha], 255 << 8);
  frames().clear();
  // Skip mode lengthens frames to 64 ms: 1000 / 64 = 15.
  gSkipMode = 1;
  AnimateSprite(0, 0, 1000, -100, 0);
  EXPECT_EQ(frames().size(), 15u) << "64 ms frames while skipping";
}

TEST_F(LayerAnimationTest, FadeOutAndMoveEndAtTheirTarget) {
  RecordSprite();
  gSystemVariables[SysSpriteMotionX + 2] = 10 << 8;
  AnimateSprite(1, 2, 160, 30, 5);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX + 2], 30 << 8);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionY + 2], 5 << 8);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionAlpha + 2], 0);
  // A 0 ms move jumps straight to its target and leaves the position fully opaque.
  AnimateSprite(2, 2, 0, -4, 0);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX + 2], -4 * 256);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionAlpha + 2], 255 << 8);
}

TEST_F(LayerAnimationTest, ObjectsMoveInWholePixels) {
  RecordObject(3);
  Object(3)[1] = 40;
  Object(3)[2] = 8;
  // 64 ms is four frames; x runs from 0 in steps of 40 / 4 = 10 and alpha starts at 255 / 4 = 63,
  // and afterwards the object's x holds 40 again.
  AnimateScriptObject(0, 3, 64, 0, 0);
  ASSERT_EQ(frames().size(), 4u);
  EXPECT_EQ(frames()[0].x, 0) << "a fade-in starts at the given place";
  EXPECT_EQ(frames()[1].x, 10);
  EXPECT_EQ(frames()[0].alpha, 63);
  EXPECT_EQ(Object(3)[1], 40);
  EXPECT_EQ(Object(3)[3], 255);

  frames().clear();
  gSkipMode = 1;
  // Under skip mode 60 ms is less than one 64 ms frame, so the fade-out lands at once.
  AnimateScriptObject(1, 3, 60, 5, 6);
  EXPECT_TRUE(frames().empty()) << "under one frame: at once";
  EXPECT_EQ(Object(3)[1], 5);
  EXPECT_EQ(Object(3)[2], 6);
  EXPECT_EQ(Object(3)[3], 0);
}

TEST_F(LayerAnimationTest, ExtremeObjectCellsWrapInsteadOfOverflowing) {
  RecordObject(0);
  // From INT32_MAX to INT32_MIN + 1 the distance does not fit in 32 bits; the move still ends on
  // the exact target.
  Object(0)[1] = INT32_MAX;
  AnimateScriptObject(2, 0, 32, INT32_MIN + 1, 0);
  EXPECT_EQ(Object(0)[1], INT32_MIN + 1);
}

TEST_F(LayerAnimationTest, PositionsAndObjectsOutOfRangeAreIgnored) {
  RecordSprite();
  std::vector<std::string> reports;
  SetScriptErrorHook([&](int, std::string_view text) { reports.emplace_back(text); });
  // Position 5 and object 32 are past the last valid index; each call reports once and draws
  // nothing.
  AnimateSprite(0, 5, 1000, 0, 0);
  AnimateScriptObject(0, 32, 1000, 0, 0);
  SetScriptErrorHook(nullptr);
  EXPECT_TRUE(frames().empty());
  EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
