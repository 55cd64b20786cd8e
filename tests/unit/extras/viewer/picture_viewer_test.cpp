#include "extras/viewer/picture_viewer.h"

#include <gtest/gtest.h>

#include "common/screen_origin.h"
#include "core/config/sprite_sets.h"
#include "picture_viewer_fixture.h"
#include "platform/input_state.h"

namespace {

using Row = PictureViewerTest::Row;

TEST_F(PictureViewerTest, UnseenAndMissingVariantsAreSkippedAndTheEndCloses) {
  Open();
  // A, then B (not seen) and MISSING (no picture) are skipped for C, then the end closes.
  std::vector<Row> rows = {OpenEntry(1), Click(), Click()};
  EXPECT_EQ(rows, (std::vector<Row>{{kA, 2, 2, 0, 0, 0, 0, 0, 0, 0},
                                    {kC, 5, 3, 0, 0, 0, 0, 0, 0, 0},
                                    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(gCgViewer.picture, -1);
  EXPECT_TRUE(Reported("MISSING"));
}

// A composite whose part picture the title lacks shows its base, and the part is reported.
TEST_F(PictureViewerTest, ACompositesMissingPartIsReported) {
  gBackgroundDefs = {"#CMP", "CBASE", "NOPART,350,250"};
  Open();
  OpenEntry(9);
  EXPECT_EQ(gCgViewer.picture_w, 400);
  EXPECT_TRUE(Reported("GRA:NOPART がない"));
}

TEST_F(PictureViewerTest, LoopShowsTheFirstAgainAndKeepsThePictureWhenNothingIsSeen) {
  Open();
  LeaveView();
  OpenView(2);
  std::vector<Row> rows = {OpenEntry(1), Click(), Click()};
  EXPECT_EQ(rows, (std::vector<Row>{{kA, 2, 2, 0, 0, 0, 0, 0, 0, 0},
                                    {kC, 4, 3, 0, 0, 0, 0, 0, 0, 0},
                                    {kA, 2, 4, 0, 0, 0, 0, 0, 0, 0}}));
  for (const char* name : {"A", "C"}) ClearSeenFlag(CgMasterIndex(name));
  // Two passes find nothing: the click changes nothing but the place it searched to.
  EXPECT_EQ(Click(), (Row{kA, 4, 5, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Click(2), (Row{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PictureViewerTest, TallUpPictureStartsAtItsBottomAndScrollsUpToItsTop) {
  Open();
  // The first frame has no speed yet; the pointer was moved 50 above the centre.
  std::vector<Row> rows = {OpenEntry(2)};
  int x = 0;
  int y = 0;
  GetMousePoint(&x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 250);
  PointAt(400, 250);  // 50 above: 4 a frame
  rows.push_back(Frame());
  PointAt(400, 270);  // 30 above: 2
  rows.push_back(Frame());
  PointAt(400, 290);  // within 29: still
  rows.push_back(Frame());
  PointAt(400, 0);  // far above: 32, and no more
  for (int i = 0; i < 30; ++i) Frame();
  rows.push_back(Frame());
  rows.push_back(Frame());
  EXPECT_EQ(rows, (std::vector<Row>{{kTall, 1, 1, kPanUp, 1, 0, -1000, 0, 0, 0},
                                    {kTall, 1, 1, kPanUp, 1, 0, -996, 0, 0, 0},
                                    {kTall, 1, 1, kPanUp, 1, 0, -994, 0, 0, 0},
                                    {kTall, 1, 1, kPanUp, 1, 0, -994, 0, 0, 0},
                                    {kTall, 1, 1, kPanUp, 1, 0, -2, 0, 0, 0},
                                    {kTall, 1, 1, kPanUp, 1, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(gCgViewer.speed_y, 32);
  PointAt(400, 600);  // below: back down, at most to the bottom
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(gCgViewer.offset_y, -1000);
}

TEST_F(PictureViewerTest, SecondUpPictureStartsWhereTheFirstStopped) {
  Open();
  OpenEntry(2);
  PointAt(400, 0);
  for (int i = 0; i < 10; ++i) Frame();
  gMouseX = 10;  // the pointer is not moved again
  std::vector<Row> rows = {Click(), Click(), Click()};
  EXPECT_EQ(rows, (std::vector<Row>{{kTall2, 2, 1, kPanUp, 1, 0, -648, 0, 0, 0},
                                    {kBase, 4, 2, kPanPlain, 0, 0, -648, 0, 0, 0},
                                    {0, 1, 0, kPanPlain, 0, 0, -648, 0, 0, 0}}));
  int x = 0;
  GetMousePoint(&x, nullptr);
  EXPECT_EQ(x, 400);
}

TEST_F(PictureViewerTest, FittedZoomPictureAndTheWheelsLimitsThenActualSize) {
  Open();
  // 1600 x 1200 fitted to 800: zoom 500, centred.
  std::vector<Row> rows = {OpenEntry(3)};
  gWheelDelta = 1;
  HandleViewWheel();  // 400 would be narrower than the screen
  rows.push_back(Frame());
  gWheelDelta = -1;
  for (int i = 0; i < 4; ++i) HandleViewWheel();
  rows.push_back(Frame());
  HandleViewWheel();
  HandleViewWheel();  // never above 1000
  rows.push_back(Frame());
  gWheelDelta = 1;
  HandleViewWheel();
  rows.push_back(Frame());
  // □ shows at 1000 whatever the zoom was, and the wheel leaves it.
  rows.push_back(Click());
  HandleViewWheel();
  rows.push_back(Frame());
  EXPECT_EQ(rows, (std::vector<Row>{{kWide, 2, 1, kPanZoom, 0, 0, 0, 500, 800, 600},
                                    {kWide, 2, 1, kPanZoom, 0, 0, 0, 500, 800, 600},
                                    {kWide, 2, 1, kPanZoom, 0, 0, 0, 900, 800, 600},
                                    {kWide, 2, 1, kPanZoom, 0, 0, 0, 1000, 800, 600},
                                    {kWide, 2, 1, kPanZoom, 0, 0, 0, 900, 800, 600},
                                    {kWide, 3, 1, kPanZoom, 0, 0, 0, 1000, 800, 600},
                                    {kWide, 3, 1, kPanZoom, 0, 0, 0, 1000, 800, 600}}));
  EXPECT_EQ(gCgViewer.zoom_mode, kZoomActual);
}

TEST_F(PictureViewerTest, SmallZoomPictureIsDrawnWhereThe500NudgesEnd) {
  Open();
  OpenEntry(4);
  // 200 x 100 at 1000 from its centre (100, 50): x moves 300, y the other 200.
  EXPECT_EQ(gCgViewer.centre_x, 400);
  EXPECT_EQ(gCgViewer.centre_y, 250);
  EXPECT_EQ(ScreenPixel(0, 51), kSmall);
  EXPECT_EQ(ScreenPixel(199, 150), kSmall);
  EXPECT_EQ(ScreenPixel(0, 50), kBase);
  EXPECT_EQ(ScreenPixel(200, 95), kBase);
}

TEST_F(PictureViewerTest, PictureAsWideAsAClassicScreenShowsUnscaledAtOnce) {
  Open();
  Row row = OpenEntry(7);
  EXPECT_EQ(row.step, 1);  // no zoom-in
  EXPECT_EQ(ScreenPixel(0, 0), kFull);
  EXPECT_EQ(ScreenPixel(799, 599), kFull);
}

TEST_F(PictureViewerTest, RightAndLeftPicturesMoveFromTheirStartTowardsTheirUnseenSide) {
  Open();
  std::vector<Row> rows = {OpenEntry(5)};
  int x = 0;
  GetMousePoint(&x, nullptr);
  EXPECT_EQ(x, 350);
  PointAt(350, 300);
  rows.push_back(Frame());
  HandleViewClick(2);
  rows.push_back(OpenEntry(6));
  GetMousePoint(&x, nullptr);
  EXPECT_EQ(x, 450);
  PointAt(450, 300);
  rows.push_back(Frame());
  PointAt(800, 300);
  for (int i = 0; i < 30; ++i) Frame();
  rows.push_back(Frame());
  EXPECT_EQ(rows, (std::vector<Row>{{kWide, 1, 1, kPanRight, 1, 0, 0, 0, 0, 0},
                                    {kWide, 1, 1, kPanRight, 1, -4, 0, 0, 0, 0},
                                    {kWide, 1, 1, kPanLeft, 1, -800, 0, 0, 0, 0},
                                    {kWide, 1, 1, kPanLeft, 1, -796, 0, 0, 0, 0},
                                    {kWide, 1, 1, kPanLeft, 1, 0, 0, 0, 0, 0}}));
}

TEST_F(PictureViewerTest, DownPictureStartsAtItsTopWithThePointerBelowTheCentre) {
  Open();
  EXPECT_EQ(OpenEntry(10), (Row{kTall, 1, 1, kPanDown, 1, 0, 0, 0, 0, 0}));
  int y = 0;
  GetMousePoint(nullptr, &y);
  EXPECT_EQ(y, 350);
  PointAt(400, 350);
  EXPECT_EQ(Frame().offset_y, -4);
}

TEST_F(PictureViewerTest, PointerAtAPanStartAddsTheLetterboxOrigin) {
  Open();
  ResizeBackBuffer(880, 720);
  gScreenOriginX = 40;
  gScreenOriginY = 60;
  OpenEntry(2);
  int x = 0;
  int y = 0;
  GetMousePoint(&x, &y);
  EXPECT_EQ(x, 440);
  EXPECT_EQ(y, 310);
  gScreenOriginX = 0;
  gScreenOriginY = 0;
}

TEST_F(PictureViewerTest, PanPictureSmallerThanTheScreenStaysWhereItStarts) {
  Open();
  // 200 x 100: its start offsets are inside the screen and no clamp range exists.
  EXPECT_EQ(OpenEntry(8), (Row{kBase, 1, 1, kPanUp, 1, 0, 500, 0, 0, 0}));
  PointAt(0, 0);
  EXPECT_EQ(Frame(), (Row{kBase, 1, 1, kPanUp, 1, 0, 500, 0, 0, 0}));
  EXPECT_EQ(gCgViewer.speed_x, -32);
  EXPECT_EQ(gCgViewer.speed_y, 32);
  EXPECT_EQ(ScreenPixel(0, 500), kSmall);
}

TEST_F(PictureViewerTest, RebuildingThePageGraphsClosesTheViewer) {
  Open();
  OpenEntry(2);
  BuildViewGraphs();
  EXPECT_FALSE(PictureViewerOpen());
  EXPECT_EQ(gCgViewer.pan_phase, 0);
  EXPECT_EQ(gCgViewer.picture, -1);
  // The page answers the pointer again.
  PointAt(15, 15);
  EXPECT_EQ(gViewScreen.hovered, 1);
}

TEST_F(PictureViewerTest, LeavingThePageClosesTheViewer) {
  Open();
  OpenEntry(2);
  LeaveView();  // a loaded game, the return to script mode
  EXPECT_FALSE(PictureViewerOpen());
  EXPECT_EQ(gCgViewer.picture, -1);
  EXPECT_EQ(gCgViewer.pan_phase, 0);
}

TEST_F(PictureViewerTest, WhileOpenThePageTakesNoHoverCodes) {
  Open();
  OpenEntry(1);
  PointAt(125, 15);
  EXPECT_EQ(gViewScreen.hovered, 0);
  EXPECT_EQ(SoundsPlayed(), 1);  // the opening click's hover only
}

}  // namespace
