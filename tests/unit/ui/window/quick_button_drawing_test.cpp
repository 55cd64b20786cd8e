/*
 * Checks how the quick buttons are drawn onto a painted test screen. The fixture loads pictures
 * whose colours encode button number and state, then places the buttons through the config cells
 * and window position. Each test sets states or global modes, calls DrawQuickButtons and reads
 * back screen pixels. Every draw starts from fresh ground, so a pixel shows only the latest draw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/graphics/draw_test_support.h"
#include "../message_window_fixture.h"
#include "common/screen_origin.h"
#include "ui/window/quick_buttons.h"

namespace {

constexpr uint32_t kGround = 0xFF000000u;
constexpr uint32_t kOverlay = 0xFF00FF00u;
constexpr uint32_t kOverlay2 = 0xFF00FFFFu;

// Each helper adds the button number to a per-state base, so one pixel tells both button and
// state: button 3 hovered reads 0xFF200003.
uint32_t Normal(int n) {
  return 0xFF100000u + static_cast<uint32_t>(n);
}
uint32_t Hover(int n) {
  return 0xFF200000u + static_cast<uint32_t>(n);
}
uint32_t On(int n) {
  return 0xFF300000u + static_cast<uint32_t>(n);
}

// Buttons 1..11 of 10 x 10 pixels, 20 pixels apart at y 5 of a window at (2, 20) on a black
// 240 x 60 screen; each has its three pictures.
class QuickButtonDrawingTest : public MessageWindowTest {
 protected:
  void SetUp() override {
    std::vector<FlatPicture> pictures = {{"SYS_QB_ON", 4, 4, kOverlay},
                                         {"SYS_QB_ON2", 4, 4, kOverlay2}};
    // Pictures exist only for buttons 1..11 while positions are set for all 16, so button 12 has a
    // cell but no picture.
    for (int n = 1; n <= 11; ++n) {
      char stem[24];
      std::snprintf(stem, sizeof stem, "SYS_QB%02d", n);
      pictures.push_back({stem + std::string("A"), 10, 10, Normal(n)});
      pictures.push_back({stem + std::string("B"), 10, 10, Hover(n)});
      pictures.push_back({stem + std::string("C"), 10, 10, On(n)});
    }
    StartWindow(pictures);
    for (int n = 1; n <= 16; ++n) {
      gConfig[52 + n] = (n - 1) * 20;
      gConfig[68 + n] = 5;
    }
    gSystemVariables[SysWindowX] = 2;
    gSystemVariables[SysWindowY] = 20;
    LoadQuickButtons();
    PaintScreen(240, 60, kGround);
  }

  // The screen pixel at (dx, dy) of button n's cell.
  static uint32_t At(int n, int dx = 0, int dy = 0) {
    // Screen x is the window's 2 plus (n - 1) * 20, and screen y is the window's 20 plus the
    // button's 5, so button 2's corner is (22, 25).
    return ScreenPixel(2 + (n - 1) * 20 + dx, 25 + dy);
  }
  static void Draw() {
    PaintScreen(240, 60, kGround);
    DrawQuickButtons(0);
  }
};

TEST_F(QuickButtonDrawingTest, EachButtonShowsThePictureOfItsState) {
  QuickButtonAt(2).state = kQuickButtonHovered;
  QuickButtonAt(3).state = kQuickButtonOn;
  gQuickButtonOverlayX = 3;
  gQuickButtonOverlayY = 1;
  Draw();
  EXPECT_EQ(At(1), Normal(1));
  EXPECT_EQ(At(1, 9, 9), Normal(1));
  EXPECT_EQ(At(1, 10, 0), kGround);
  EXPECT_EQ(At(2), kGround);  // the hover picture moves by the overlay offset
  // Shifted by (3, 1), the 10-pixel hover picture spans cell pixels 3..12 across and 1..10 down.
  EXPECT_EQ(At(2, 3, 1), Hover(2));
  EXPECT_EQ(At(2, 12, 10), Hover(2));
  EXPECT_EQ(At(3), On(3));
  EXPECT_EQ(At(12), kGround);  // absent
}

TEST_F(QuickButtonDrawingTest, OverlayStyleDrawsTheNormalPictureAndTheOverlayOverTheHovered) {
  gQuickButtonType = 1;
  LoadQuickButtons();
  gQuickButtonOverlayX = 3;
  gQuickButtonOverlayY = 1;
  QuickButtonAt(3).state = kQuickButtonHovered;
  QuickButtonAt(5).state = kQuickButtonOn;
  gQuickButtons.hovered = 3;
  Draw();
  EXPECT_EQ(At(3), Normal(3));
  // The hovered button keeps its normal picture, and the 4 x 4 overlay at (3, 1) covers cell
  // pixels 3..6 by 1..4, so (7, 5) is normal again.
  EXPECT_EQ(At(3, 3, 1), kOverlay);
  EXPECT_EQ(At(3, 6, 4), kOverlay);
  EXPECT_EQ(At(3, 7, 5), Normal(3));
  EXPECT_EQ(At(5), On(5));
  QuickButtonAt(2).state = kQuickButtonHovered;
  gQuickButtons.hovered = 2;
  Draw();
  EXPECT_EQ(At(2, 3, 1), kOverlay2);
}

TEST_F(QuickButtonDrawingTest, SkipAndAutoModesLightTheirButtons) {
  gSkipMode = 1;
  gAutoMode = 3;
  QuickButtonAt(4).state = kQuickButtonHovered;
  Draw();
  // Skip mode lights button 1, but button 4 shows its hover picture despite auto mode, so hovering
  // outranks the lit state.
  EXPECT_EQ(At(1), On(1));
  EXPECT_EQ(At(4), Hover(4));
  gSkipMode = 0;
  Draw();
  EXPECT_EQ(At(1), Normal(1));
}

TEST_F(QuickButtonDrawingTest, ReplayStylesAndTheEndButton) {
  struct Case {
    int play_state;
    int style;
    uint32_t button_6;  // what shows at button 6's cell
    bool end_button_shown;
  };
  // Style 2 blends button 6 at alpha 128 over the ground; PixelNear allows one step of rounding.
  const uint32_t half = ReferenceBlend(Normal(6), kGround, 128 / 255.0);
  for (Case c : std::vector<Case>{{kReplay, 0, Normal(6), true},
                                  {kReplay, 1, kGround, true},
                                  {kReplay, 2, half, true},
                                  {1, 2, Normal(6), false},
                                  {0, 1, Normal(6), true}}) {
    // In play, style 2 leaves button 6 normal and end button 11 hidden; with no game, style 1
    // hides nothing.
    gSystemVariables[SysPlayState] = c.play_state;
    gReplayButtonStyle = c.style;
    Draw();
    EXPECT_TRUE(PixelNear(At(6), c.button_6, 1)) << c.play_state << " style " << c.style;
    EXPECT_EQ(At(4), Normal(4));
    EXPECT_EQ(At(11) == Normal(11), c.end_button_shown) << c.play_state;
  }
}

TEST_F(QuickButtonDrawingTest, OffsetsAndTheScreenOriginMoveEveryButton) {
  gScreenOriginX = 7;
  gScreenOriginY = 3;
  PaintScreen(240, 60, kGround);
  // The origin (7, 3) moves every button and the -4 lifts them, so button 1's corner goes from (2,
  // 25) to (9, 24).
  DrawQuickButtons(-4);
  EXPECT_EQ(ScreenPixel(9, 24), Normal(1));
  EXPECT_EQ(ScreenPixel(8, 24), kGround);
  EXPECT_EQ(ScreenPixel(9, 23), kGround);
}

TEST_F(QuickButtonDrawingTest, AHoveredButtonGrowsTo120PercentInTwoFramesAndBackInFour) {
  gQuickButtonGrowLimit = 20;
  gQuickButtons.hovered = 2;
  QuickButtonAt(2).state = kQuickButtonHovered;
  std::vector<int> zooms;
  for (int frame = 0; frame < 3; ++frame) {
    Draw();
    zooms.push_back(QuickButtonAt(2).zoom);
  }
  // The zoom climbs 10 per frame to the limit of 20 and holds there.
  EXPECT_EQ(zooms, (std::vector<int>{10, 20, 20}));
  // 12 x 12 about the cell's centre (5, 5): from -1 to 10 inclusive.
  EXPECT_EQ(At(2, -1, -1), Hover(2));
  EXPECT_EQ(At(2, 10, 10), Hover(2));
  EXPECT_EQ(At(2, -2, 5), kGround);
  EXPECT_EQ(At(2, 11, 5), kGround);
  EXPECT_EQ(QuickButtonAt(1).zoom, 0);
  gQuickButtons.hovered = 0;
  QuickButtonAt(2).state = kQuickButtonNormal;
  zooms.clear();
  for (int frame = 0; frame < 4; ++frame) {
    Draw();
    zooms.push_back(QuickButtonAt(2).zoom);
  }
  // Unhovered, it shrinks 5 per frame back to 0 and fits its 10-pixel cell again.
  EXPECT_EQ(zooms, (std::vector<int>{15, 10, 5, 0}));
  EXPECT_EQ(At(2, -1, -1), kGround);
  EXPECT_EQ(At(2), Normal(2));
}

}  // namespace
