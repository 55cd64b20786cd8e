/*
 * Checks what the staff roll puts on screen. Its two background layers and its lines are drawn
 * offset by the screen origin, each blended over black at its own alpha. The closing fade scales
 * every alpha down over 256 drawn frames before control returns to the script scene, and graphs
 * rebuilt after a device loss give the same picture. The fixture moves the origin to (30, 20)
 * inside a back buffer grown by that offset. It starts a roll whose lines centre on 400 and are 40
 * pixels high. DrawFrame clears to black before each draw, so no frame sees the one before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../platform/graphics/draw_test_support.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "staff_roll_fixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// A nonzero origin lets the pixels just left of it and just above it show that layers and lines
// are placed relative to it.
constexpr int kOriginX = 30;
constexpr int kOriginY = 20;

// What a draw at alpha p / 255 leaves over an opaque pixel.
uint32_t Over(uint32_t source, uint32_t destination, int p) {
  // Turns a 0..255 alpha into the fraction ReferenceBlend takes; 155 becomes about 0.608.
  return ReferenceBlend(source, destination, p / 255.0);
}

// One frame of the roll on a black screen.
void DrawFrame() {
  ClearDrawScreen();
  DrawStaffRoll();
}

}  // namespace

class StaffRollDrawingTest : public StaffRollTest {
 protected:
  void SetUp() override {
    StaffRollTest::SetUp();
    // The buffer grows by the origin so that the 800 x 600 screen placed at (30, 20) still fits
    // inside it.
    ResizeBackBuffer(kOriginX + 800, kOriginY + 600);
    gScreenOriginX = kOriginX;
    gScreenOriginY = kOriginY;
    StartStaffRoll(400, 30000, 40);
  }

  // The newest line made opaque white, so that its place and alpha show.
  static void WhitenNewestLine() {
    // The soft image is changed behind the graphs, so they are rebuilt for the draw to show the
    // white.
    FillSoftImage(Line(gStaffRoll.position).image, 255, 255, 255, 255);
    BuildStaffRollGraphs();
  }

  // One pixel inside the origin lies within the 8 x 8 background pictures.
  static uint32_t Background() { return ScreenPixel(kOriginX + 1, kOriginY + 1); }
};

TEST_F(StaffRollDrawingTest, LayersMixAtTheOriginAndLinesDrawAtTheirPlaceAndAlpha) {
  SetStaffRollBackground("RED");
  // Red fades fully in over 255 steps. Blue then takes layer 0 from alpha 0 while red in layer 1
  // falls by one a step, so 100 steps later they stand at 100 and 155.
  Steps(255);
  SetStaffRollBackground("BLUE");
  Steps(100);
  ASSERT_EQ(Layer(0).alpha, 100);
  ASSERT_EQ(Layer(1).alpha, 155);
  DrawFrame();
  // Layer 1 is blended over layer 0, so red at 155 covers blue at 100, which covers black.
  EXPECT_EQ(Background(), Over(kRed, Over(kBlue, kBlack, 100), 155));
  EXPECT_EQ(ScreenPixel(kOriginX - 1, kOriginY), kBlack) << "the layers start at the origin";
  // The pictures are 8 pixels wide, so the first column past them stays black.
  EXPECT_EQ(ScreenPixel(kOriginX + kPictureSide, kOriginY), kBlack);

  AddStaffRollLine("AB");
  WhitenNewestLine();
  Steps(50);
  const StaffRollLine& line = Line(gStaffRoll.position);
  // The line starts at 600 and rises one pixel a step, 600 - 50 = 550, while its alpha grows by
  // two from 1, 1 + 2 * 50 = 101.
  ASSERT_EQ(line.y, 550);
  ASSERT_EQ(line.alpha, 101);
  DrawFrame();
  int left = kOriginX + line.x;
  int top = kOriginY + line.y;
  EXPECT_EQ(ScreenPixel(left, top), Over(kWhite, kBlack, 101));
  // Black just left of and just above the corner shows that the line's image begins exactly at (x,
  // y) from the origin.
  EXPECT_EQ(ScreenPixel(left - 1, top), kBlack);
  EXPECT_EQ(ScreenPixel(left, top - 1), kBlack);
}

TEST_F(StaffRollDrawingTest, TheClosingFadeTakes256DrawnFramesThenTheScriptGoesOn) {
  SetStaffRollBackground("RED");
  Steps(255);
  AddStaffRollLine("A");
  WhitenNewestLine();
  // A click wait is set before the end so that the end of the fade can be seen clearing it.
  gWaitState = kWaitClick;
  EndStaffRoll();
  AddStaffRollLine("B");
  EXPECT_EQ(gStaffRoll.position, 1) << "no line while closing";
  // Play-once music stays set while the fade runs.
  EXPECT_EQ(gSystemVariables[SysBgmOnce], 1);
  // A timer far past the interval would ask for a line in a running roll, so this shows the
  // closing roll makes no request.
  gStaffRoll.timer = 30000 * 10;
  UpdateStaffRoll();
  EXPECT_EQ(gStaffRollNeedsLine, 0) << "no request while closing";

  struct Row {
    int frame;  // drawn since the end
    int fade;
  };
  int drawn = 0;
  // Frame n of the fade draws at fade 256 - n out of 256.
  for (const Row& row : {Row{1, 255}, Row{2, 254}, Row{128, 128}, Row{255, 1}}) {
    while (drawn < row.frame) {
      DrawFrame();
      ++drawn;
    }
    // The layer's alpha of 255 is scaled by fade / 256 in integers: at frame 128, 128 * 255 / 256
    // = 127.
    EXPECT_EQ(Background(), Over(kRed, kBlack, row.fade * 255 / 256)) << row.frame;
    EXPECT_EQ(gSceneMode, kSceneStaffRoll);
  }
  // Through 255 frames the restore and rebuild hooks have not run.
  EXPECT_TRUE(calls.empty());
  // The 256th frame ends the fade. The screen is black, restore and then rebuild run with 0, and
  // the scene, wait, music flag and closing flag go back.
  DrawFrame();
  EXPECT_EQ(Background(), kBlack);
  EXPECT_EQ(calls, (std::vector<std::string>{"RestoreScreenState 0", "RebuildGraphics 0"}));
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gSystemVariables[SysBgmOnce], 0);
  EXPECT_EQ(gWaitState, kWaitNone);
  EXPECT_EQ(gStaffRoll.closing, 0);
  EXPECT_EQ(Live(), baseline) << "a finished roll leaves nothing";
}

// A lost device takes every graph; the roll makes its own again from the pictures it keeps,
// during the roll and during the closing fade alike.
TEST_F(StaffRollDrawingTest, ARebuildKeepsLinesAndBackgroundsUntilTheFadeEnds) {
  // The graph state is reset first and the baseline taken after, so the final count compares
  // against that same state.
  InitGraph();
  baseline = Live();
  SetStaffRollBackground("RED");
  Steps(255);
  AddStaffRollLine("A");
  WhitenNewestLine();
  Steps(10);
  const StaffRollLine& line = Line(1);
  // Ten steps give 1 + 2 * 10 = 21.
  ASSERT_EQ(line.alpha, 21);
  LivePictures during = Live();
  auto line_pixel = [&line] { return ScreenPixel(kOriginX + line.x, kOriginY + line.y); };

  // Every graph is dropped, as a lost device would do, so the roll draws nothing until its graphs
  // are made again.
  InitGraph();
  DrawFrame();
  EXPECT_EQ(Background(), kBlack) << "the graphs are gone";
  EXPECT_EQ(line_pixel(), kBlack);
  // The graphs are made again from the soft images the roll still holds.
  BuildStaffRollGraphs();
  DrawFrame();
  EXPECT_EQ(Background(), kRed);
  EXPECT_EQ(line_pixel(), Over(kWhite, kBlack, 21)) << "below the small background";
  // The rebuild replaces graphs rather than adding them, so the counts match those before the
  // loss.
  EXPECT_EQ(Live(), during);

  EndStaffRoll();
  // Ten fade frames are drawn before the loss, so the graphs are lost and remade partway through
  // the fade.
  for (int frame = 0; frame < 10; ++frame) DrawFrame();
  InitGraph();
  BuildStaffRollGraphs();
  DrawFrame();  // the 11th frame of the fade: 245 / 256
  uint32_t background = Over(kRed, kBlack, 245 * 255 / 256);
  EXPECT_EQ(Background(), background);
  // The line's alpha of 21 is scaled the same way: 245 * 21 / 256 = 20.
  EXPECT_EQ(line_pixel(), Over(kWhite, kBlack, 245 * 21 / 256));
  EXPECT_EQ(Live(), during);

  // Finishing the fade frees everything the roll made, including the graphs rebuilt during the
  // fade.
  DrawUntilScriptScene();
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(Live(), baseline);
}
