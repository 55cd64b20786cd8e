#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/mask_image.h"
#include "golden_frame.h"
#include "platform/date_time.h"
#include "stage/transitions/transition_mask.h"
#include "transition_test_support.h"

// Reviewed frames of the transitions, each a sheet of small game screens placed side by side
// through the screen origin. Rewritten only with ZOLT_UPDATE_GOLDENS=1.

namespace {

constexpr int kTileWidth = 160, kTileHeight = 120, kColumns = 4;

// The old picture: a warm diagonal gradient with a dark grid every 20 pixels.
uint32_t OldScene(int x, int y) {
  if (x % 20 == 0 || y % 20 == 0) return 0xFF302020u;
  return 0xFF000000u | (200 + x / 4) << 16 | (80 + y) << 8 | (40 + (x + y) / 8);
}

// The new picture: cool vertical bands.
uint32_t NewScene(int x, int y) {
  return 0xFF000000u | (20 + y / 2) << 16 | (60 + (x / 10 % 2) * 60) << 8 | 180;
}

void UseTile(int index) {
  gScreenOriginX = index % kColumns * kTileWidth;
  gScreenOriginY = index / kColumns * kTileHeight;
}

// One tile: the transition started over the old scene and run for `frames` frames over the new.
void DrawMidFrame(int index, int32_t code, int frames, int32_t speed = 0) {
  UseTile(index);
  DrawGameScene(OldScene);
  gSystemVariables[SysTransitionSpeed] = speed;
  StartTransition(code);
  for (int frame = 0; frame < frames; ++frame) {
    DrawGameScene(NewScene);
    StepTransition();
  }
  EndTransition();
}

void SetUpSheet(int tiles) {
  int rows = (tiles + kColumns - 1) / kColumns;
  ResizeBackBuffer(kColumns * kTileWidth, rows * kTileHeight);
  gScreenWidth = kTileWidth;
  gScreenHeight = kTileHeight;
  SeedRandom(27);
}

// A rule picture over the game screen: rule value = distance from the top-left corner.
uint8_t CornerRule(int x, int y) {
  return static_cast<uint8_t>((x + y) * 255 / (kTileWidth + kTileHeight - 2));
}

// Wipes and circles part-way: exact copies of the old picture's spans.
TEST(TransitionGolden, WipesAndCircles) {
  SetUpSheet(8);
  DrawMidFrame(0, 11, 20);     // columns from the left, e = 20
  DrawMidFrame(1, 13, 20);     // columns from the right
  DrawMidFrame(2, 12, 14);     // rows from the top, e = 14
  DrawMidFrame(3, 11, 10, 1);  // S11 = 1: e = 30
  DrawMidFrame(4, 17, 2);      // circle opening, r = 40
  DrawMidFrame(5, 17, 4);      // r = 80
  DrawMidFrame(6, 18, 2);      // circle closing, r = 96 - 40
  DrawMidFrame(7, 18, 18, 3);  // S11 = 3: r = 96 - 90
  EXPECT_EQ(CompareWithGolden(GoldenPath("transition_wipes_circles"), GetBackBufferView()), "");
}

// Fades at level 127 (half-way): alpha, the mask picture's soft band and hard edge, and every
// pattern type. The blends round as the renderer does: 1 of tolerance per channel.
TEST(TransitionGolden, FadesAtHalfWay) {
  SetUpSheet(12);
  gMaskImage.graph = MakeRuleGraph(CornerRule);
  DrawMidFrame(0, 1, 4);     // alpha 127
  DrawMidFrame(1, 5, 8);     // mask, soft band at border 128
  DrawMidFrame(2, 8, 8);     // mask, hard edge at rule 128
  DrawMidFrame(3, 15, 16);   // pattern 0: alternating row ramps
  DrawMidFrame(4, 16, 16);   // pattern 1: alternating column ramps
  DrawMidFrame(5, 19, 16);   // pattern 2: random pixels
  DrawMidFrame(6, 20, 16);   // pattern 3: random 4-pixel blocks
  DrawMidFrame(7, 21, 16);   // pattern 5: random 64-pixel blocks
  DrawMidFrame(8, 22, 16);   // pattern 8: diagonal tiles
  DrawMidFrame(9, 23, 16);   // pattern 9: strip ramp
  DrawMidFrame(10, 24, 16);  // pattern 7: random rows
  DrawMidFrame(11, 14, 16);  // the mask picture at c14 = 8
  EXPECT_EQ(CompareWithGolden(GoldenPath("transition_fades"), GetBackBufferView(), 1), "");
}

// The pattern images 0..9 themselves, as grey pictures.
TEST(TransitionGolden, Patterns) {
  SetUpSheet(10);
  for (int32_t pattern = 0; pattern < 10; ++pattern) {
    UseTile(pattern);
    MakeTransitionMask(pattern);
    int graph = CreateGraphFromSoftImage(gTransition.pattern_image);
    DrawGraph(gScreenOriginX, gScreenOriginY, graph, 0);
    DeleteGraph(graph);
  }
  EXPECT_EQ(CompareWithGolden(GoldenPath("transition_patterns"), GetBackBufferView()), "");
}

}  // namespace
