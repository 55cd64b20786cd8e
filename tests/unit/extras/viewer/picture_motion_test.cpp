#include "extras/viewer/picture_motion.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureMotion, PanSpeedBandsFollowTheDistanceWithItsSign) {
  const std::pair<int, int> cases[] = {{0, 0},   {29, 0},   {-29, 0},  {30, 2},    {-30, -2},
                                       {49, 2},  {50, 4},   {69, 4},   {70, 8},    {89, 8},
                                       {90, 16}, {109, 16}, {110, 32}, {-500, -32}};
  for (auto [d, speed] : cases) EXPECT_EQ(PanSpeed(d), speed) << d;
}

TEST(PictureMotion, PanOffsetStaysBetweenTheFarEdgeAndZero) {
  struct Case {
    int offset, speed, screen, picture, result;
  };
  const Case cases[] = {
      {-1000, 32, 600, 1600, -968},   // a tall picture moving down
      {-10, 32, 600, 1600, 0},        // stops at its top
      {-990, -32, 600, 1600, -1000},  // stops at its bottom
      {0, 32, 600, 600, 0},           // as tall as the screen
      {0, -4, 600, 400, 0},           // shorter than the screen: stays where it is
      {-5, 4, 600, 400, -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepPanOffset(c.offset, c.speed, c.screen, c.picture), c.result)
        << c.offset << " " << c.speed << " " << c.picture;
  }
}

TEST(PictureMotion, WheelZoomNeverNarrowerThanTheScreenNorAbove1000) {
  EXPECT_EQ(FitZoom(800, 1600), 500);
  EXPECT_EQ(WheelZoom(500, true, 800, 1600), 500);  // 400 would be narrower than the screen
  EXPECT_EQ(WheelZoom(700, true, 800, 1600), 600);
  EXPECT_EQ(WheelZoom(900, false, 800, 1600), 1000);
  EXPECT_EQ(WheelZoom(1000, false, 800, 1600), 1000);
  EXPECT_EQ(WheelZoom(950, false, 800, 1600), 1000);
  // A picture wide enough that its width times the zoom passes 32 bits.
  EXPECT_EQ(WheelZoom(1000, true, 800, 3'000'000), 900);
}

TEST(PictureMotion, NudgedCentreCoversTheScreen) {
  // 1600 x 1200 at 500 is 800 x 600: x moves 20 pixels, then y 10, until the screen is covered.
  ZoomView view = NudgeZoomCentre(780, 590, 500, 1600, 1200, 800, 600);
  EXPECT_EQ(view.rect, (ViewerRect{0, 0, 800, 600}));
  EXPECT_EQ(view.centre_x, 800);
  EXPECT_EQ(view.centre_y, 600);
  // Already covering: nothing moves.
  view = NudgeZoomCentre(800, 600, 1000, 1600, 1200, 800, 600);
  EXPECT_EQ(view.rect, (ViewerRect{-400, -300, 1200, 900}));
  EXPECT_EQ(view.centre_x, 800);
  // The right edge short of the screen pulls the centre back.
  view = NudgeZoomCentre(1500, 600, 1000, 1600, 1200, 800, 600);
  EXPECT_EQ(view.rect, (ViewerRect{-800, -300, 800, 900}));
  EXPECT_EQ(view.centre_x, 1200);
  // 800 nudges needed: 500 end the frame half way, drawn where they stopped.
  view = NudgeZoomCentre(0, 0, 500, 1600, 1200, 800, 600);
  EXPECT_EQ(view.centre_x, 500);
  EXPECT_EQ(view.centre_y, 0);
  EXPECT_EQ(view.rect, (ViewerRect{151, 300, 950, 900}));
}

TEST(PictureMotion, SmallZoomPictureIsNudged500TimesAndDrawnWhereItEnds) {
  // 200 x 100 at 1000 on 800 x 600 can never cover the screen: 300 nudges of x bring its left
  // edge to 0, the other 200 go to y.
  ZoomView view = NudgeZoomCentre(100, 50, 1000, 200, 100, 800, 600);
  EXPECT_EQ(view.centre_x, 400);
  EXPECT_EQ(view.centre_y, 250);
  EXPECT_EQ(view.rect, (ViewerRect{0, 51, 200, 151}));
}

TEST(PictureMotion, ZoomInGrowsFromTheThumbnailToTheScreen) {
  // Thumbnail 100 x 75 at (200, 150) on 800 x 600.
  EXPECT_EQ(ZoomInRect(0, 200, 150, 100, 75, 800, 600), (ViewerRect{200, 150, 300, 225}));
  EXPECT_EQ(ZoomInRect(2, 200, 150, 100, 75, 800, 600), (ViewerRect{175, 131, 362, 271}));
  EXPECT_EQ(ZoomInRect(16, 200, 150, 100, 75, 800, 600), (ViewerRect{0, 0, 800, 600}));
}

}  // namespace
