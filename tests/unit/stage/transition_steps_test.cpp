#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/mask_image.h"
#include "core/archive/archive_file_layer.h"
#include "core/archive/archive_tables.h"
#include "core/archive/folder_archive_writer.h"
#include "core/archive/table_archive_writer.h"
#include "platform/file_ops.h"
#include "platform/png_writer.h"
#include "temp_dir.h"
#include "transition_test_support.h"

namespace {

struct EndCase {
  int32_t code;
  int width;
  int height;
  int32_t speed;  // S11
  int frames_behind;
  int frames;  // the frame in which the transition ends
};

// Frames counted on the headless clock: each frame advances 1 + gFramesBehind steps.
TEST(TransitionSteps, EachFamilyEndsInItsFrame) {
  const EndCase cases[] = {
      {1, 64, 48, 0, 0, 8},       // 255 - 32 k
      {1, 64, 48, 0, 1, 4},       // 64 a frame
      {2, 64, 48, 0, 0, 16},      // 239, 223 .. 15, then below 0
      {2, 64, 48, 0, 1, 8},       // one frame behind each frame
      {3, 64, 48, 0, 0, 64},      // 4 a step
      {5, 64, 48, 0, 0, 16},      // rule fades through the mask: 16, 8, 4 a step
      {6, 64, 48, 0, 0, 32},      //
      {7, 64, 48, 0, 2, 22},      // 12 a frame
      {8, 64, 48, 0, 0, 16},      //
      {9, 64, 48, 0, 0, 32},      //
      {10, 64, 48, 0, 0, 64},     // 4 + 8 f: 4 a frame on time
      {10, 64, 48, 0, 1, 22},     // 12 a frame one behind
      {10, 64, 48, 0, 3, 10},     // 28 a frame three behind
      {14, 64, 48, 0, 0, 32},     // c14 = 8
      {15, 64, 48, 1, 0, 16},     // c14 = 16
      {16, 64, 48, 2, 1, 32},     // c14 = 4, two steps a frame
      {19, 64, 48, 3, 0, 128},    // c14 = 2
      {24, 64, 48, 4, 0, 256},    // c14 = 1
      {11, 640, 480, 0, 0, 53},   // e = P passes 52
      {11, 640, 480, 1, 0, 18},   // e = 3 P
      {11, 640, 480, 2, 0, 106},  // e = P / 2
      {11, 640, 480, 3, 1, 80},   // e = P / 3, P two a frame
      {11, 640, 480, 4, 0, 212},  // e = P / 4
      {13, 640, 480, 0, 0, 53},   //
      {12, 800, 600, 0, 0, 50},   // e passes 49
      {17, 640, 480, 0, 0, 20},   // r = 20 P passes 384
      {17, 640, 480, 1, 0, 10},   // c17 = 40
      {18, 640, 480, 4, 0, 129},  // c17 = 3
      {18, 640, 480, 2, 3, 10},   // c17 = 10, four steps a frame
      {144, 64, 48, 0, 0, 100},   // 1700 ms, 17 ms a frame
      {144, 64, 48, 0, 5, 100},   // whatever gFramesBehind says
      {128, 64, 48, 0, 0, 6},     // 100 ms: 83, 66, 49, 32, 15, then 0
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " S11 " + std::to_string(c.speed) + " behind " +
                 std::to_string(c.frames_behind));
    gTransition = {};
    SetUpGameScreen(c.width, c.height);
    gSystemVariables[SysTransitionSpeed] = c.speed;
    StartFrom(kOldColour, c.code);
    ASSERT_EQ(gEffectRunning, 2);
    EXPECT_EQ(FramesUntilEnd(1000, c.frames_behind), c.frames);
    EXPECT_EQ(gEffectRunning, 0);
    EXPECT_EQ(gSystemVariables[SysTransitionSpeed], 0);
    EXPECT_EQ(gTransition.old_picture, -1);
    EXPECT_EQ(gTransition.pattern_graph, -1);
    EXPECT_EQ(gTransition.pattern_image, -1);
    EXPECT_EQ(GamePixel(0, 0), kNewColour);  // the last frame shows the new scene whole
  }
}

TEST(TransitionSteps, TypeTwoLevelsFallBySixteen) {
  SetUpGameScreen(16, 16);
  StartFrom(kOldColour, 2);
  std::vector<int32_t> levels;
  while (gTransition.type != 0) {
    RunTransitionFrame();
    levels.push_back(gTransition.progress);
  }
  std::vector<int32_t> expected;
  for (int32_t level = 239; level >= 0; level -= 16) expected.push_back(level);
  expected.push_back(0);  // the last step drew at 0
  EXPECT_EQ(levels, expected);
}

TEST(TransitionSteps, TypeOneAtLevel127MixesOldAndNewEvenly) {
  const uint32_t old_colour = 0xFFC08040u, new_colour = 0xFF204060u;
  SetUpGameScreen(32, 24);
  StartFrom(old_colour, 1);
  for (int frame = 0; frame < 4; ++frame) RunTransitionFrame(new_colour);
  ASSERT_EQ(gTransition.progress, 127);
  EXPECT_TRUE(PixelNear(GamePixel(5, 7), ReferenceBlend(old_colour, new_colour, 127 / 255.0), 1));
  // The draw alpha is back at 255 for whatever is drawn next.
  PaintGameScreen(old_colour);
  EXPECT_EQ(GamePixel(5, 7), old_colour);
}

TEST(TransitionSteps, TimedFadeOf1700MsIsAtAlpha127AtStep50) {
  const uint32_t old_colour = 0xFFFF0000u, new_colour = 0xFF0000FFu;
  SetUpGameScreen(32, 24);
  StartFrom(old_colour, 144);
  EXPECT_EQ(gTransition.type, 127);
  EXPECT_EQ(gTransition.length, 1700);
  for (int step = 0; step < 50; ++step) RunTransitionFrame(new_colour, 2);
  EXPECT_EQ(gTransition.progress, 850);
  EXPECT_TRUE(PixelNear(GamePixel(3, 3), ReferenceBlend(old_colour, new_colour, 127 / 255.0), 1));
}

// Types 5 and 8 through a ramp mask (rule value x) at level 127, border 128: the soft band where
// the rule fade puts it (old gone below rule 96, whole above 160), the hard edge at rule 128.
TEST(TransitionSteps, MaskRuleFadesPutTheirEdgeAtTheBorder) {
  SetUpGameScreen(256, 4);
  gMaskImage.graph = MakeRuleGraph([](int x, int) { return static_cast<uint8_t>(x); });
  StartFrom(kOldColour, 5);
  for (int frame = 0; frame < 8; ++frame) RunTransitionFrame();
  ASSERT_EQ(gTransition.progress, 127);
  for (int x = 0; x < 256; ++x)
    ASSERT_NEAR(OldShare(x, 2), ReferenceBandWeight(x, 128, 64) * 255, 1.0) << x;
  EXPECT_EQ(OldShare(95, 0), 0);
  EXPECT_GT(OldShare(97, 0), 0);
  EXPECT_LT(OldShare(159, 0), 255);
  EXPECT_EQ(OldShare(161, 0), 255);

  StartFrom(kOldColour, 8);
  for (int frame = 0; frame < 8; ++frame) RunTransitionFrame();
  for (int x = 0; x < 256; ++x) ASSERT_EQ(OldShare(x, 1), x >= 128 ? 255 : 0) << x;
}

// MFADE through a ramp picture of the title: at 507 ms left of 1000 the border is 255 - 129.
TEST(TransitionSteps, MaskFileFadeAtHalfWayPutsItsBandAtTheBorder) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  std::vector<uint8_t> ramp;
  for (int x = 0; x < 256; ++x) ramp.insert(ramp.end(), {0, 0, static_cast<uint8_t>(x), 255});
  std::vector<uint8_t> png = EncodePng(PixelView{ramp.data(), 256, 1, 256 * 4});
  dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
  dir.Write("zt_pg.zlk",
            BuildFolderArchive({{"RULE_RAMP.png", std::string(png.begin(), png.end())}}));
  SetDXArchiveExtension("ZLK");
  ASSERT_EQ(LoadArchiveTables(), 0);
  StartArchiveFileLayer();

  SetUpGameScreen(256, 1);
  PaintGameScreen(kOldColour);
  StartMaskFileTransition(1000, "rule_ramp");
  EXPECT_EQ(gMaskImageName, "rule_ramp");
  ASSERT_NE(gMaskImage.graph, -1);
  for (int frame = 0; frame < 29; ++frame) RunTransitionFrame(kNewColour, 1);
  ASSERT_EQ(gTransition.progress, 507);
  for (int x = 0; x < 256; ++x)
    ASSERT_NEAR(OldShare(x, 0), ReferenceBandWeight(x, 255 - 129, 64) * 255, 1.0) << x;
  EXPECT_EQ(FramesUntilEnd(100), 30);
  EndArchiveFileLayer();
  SetFileOpTable(nullptr);
}

TEST(TransitionSteps, MaskTypesWithoutAMaskDrawNothingButRunTheirCourse) {
  SetUpGameScreen(32, 24);
  StartFrom(kOldColour, 6);
  RunTransitionFrame();
  EXPECT_EQ(GamePixel(10, 10), kNewColour);
  EXPECT_EQ(gEffectRunning, 2);
  EXPECT_EQ(FramesUntilEnd(100), 31);
}

// Types 1 and 3 end when the old picture cannot be drawn; type 2 runs on.
TEST(TransitionSteps, LostOldPictureEndsTypesOneAndThree) {
  for (int32_t code : {1, 2, 3}) {
    SetUpGameScreen(16, 16);
    StartFrom(kOldColour, code);
    DeleteGraph(gTransition.old_picture);
    RunTransitionFrame();
    EXPECT_EQ(gTransition.type, code == 2 ? 2 : 0) << code;
  }
}

}  // namespace
