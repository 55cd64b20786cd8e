/*
 * Drives the backlog list overlay through its global state and checks positions, hover codes and
 * drawn pixels. OpenBacklogList turns gBacklog into gBacklogRows and gBacklogRowVoices, sizes the
 * view from config cells and sets gOverlayScreen. The hover, wheel, click, release and tick calls
 * read gMouseX, gMouseY, gMouseButtons and gWheelDelta, and move gBacklogPosition, knob_offset and
 * hover. DrawBacklogList paints into the back buffer, and CloseBacklogList releases the list.
 * gBacklogPosition counts up from 1, which shows the newest rows at the bottom of the view. Each
 * part picture is one flat colour, so a screen pixel tells which part drew it.
 */
#include "ui/backlog/backlog_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../message_window_fixture.h"
#include "../screens/screen_pixel.h"
#include "common/sjis.h"
#include "core/input/input_globals.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "played_voices.h"
#include "ui/backlog/backlog.h"
#include "ui/definitions/system_definitions.h"
#include "ui/window/system_parts.h"

namespace {

// Each hovered colour differs from its normal one by one in every channel, so a pixel shows which
// state was drawn.
constexpr uint32_t kBar = 0xFF101010u;
constexpr uint32_t kKnob = 0xFF202020u;
constexpr uint32_t kUp = 0xFF303030u;
constexpr uint32_t kUpHovered = 0xFF313131u;
constexpr uint32_t kDown = 0xFF404040u;
constexpr uint32_t kDownHovered = 0xFF414141u;
constexpr uint32_t kVoice = 0xFF505050u;
constexpr uint32_t kVoiceHovered = 0xFF515151u;
constexpr uint32_t kExit = 0xFF606060u;
constexpr uint32_t kExitHovered = 0xFF616161u;
constexpr uint32_t kOverlay = 0xFF707070u;
constexpr uint32_t kBase = 0xFF0000A0u;

// An 800 x 600 title whose list has its bar at (700, 100) with the knob's track from 30 to 230
// below it and 20 x 20 buttons at 0 and 260 below it, a 600 x 420 canvas at (50, 100) with
// rows 40 apart (10 visible), 16 x 16 voice buttons at x 20 and a 40 x 20 exit button at
// (740, 20); the message window's pitch is 24, so a row holds 48 bytes.
class BacklogListTest : public MessageWindowTest {
 protected:
  void SetUp() override {
    gConfig[CfgCharPitch] = 24;
    gConfig[47] = 200;  // the name canvas
    gConfig[48] = 30;
    StartWindow({{"sys_tw", 300, 80, 0xFF0000FFu},
                 {"sys_bl_bar", 20, 300, kBar},
                 {"sys_bl_cur", 20, 20, kKnob},
                 {"sys_bl_up1", 20, 20, kUp},
                 {"sys_bl_up2", 20, 20, kUpHovered},
                 {"sys_bl_down1", 20, 20, kDown},
                 {"sys_bl_down2", 20, 20, kDownHovered},
                 {"sys_bl_vr1", 16, 16, kVoice},
                 {"sys_bl_vr2", 16, 16, kVoiceHovered},
                 {"sys_bl_end1", 40, 20, kExit},
                 {"sys_bl_end2", 40, 20, kExitHovered},
                 {"sys_bl_line", 200, 2, 0xFFFFFFFFu},
                 {"sys_bl_om", 24, 24, kOverlay},
                 {"sys_bl_base", 800, 600, kBase}});
    LoadSystemParts();
    gScreenWidth = 800;
    gScreenHeight = 600;
    ResizeBackBuffer(800, 600);
    // From these cells, at x 700..719 the up button covers y 100..119, the knob's track y 130..330
    // and the down button y 360..379. A row pitch of 0 is read as 40.
    const std::vector<std::pair<int, int>> cells = {
        {CfgBacklogBarX, 700},         {CfgBacklogBarY, 100},   {CfgBacklogTrackTop, 30},
        {CfgBacklogTrackEnd, 230},     {CfgBacklogKnobX, 0},    {CfgBacklogUpY, 0},
        {CfgBacklogDownY, 260},        {CfgBacklogButtonX, 0},  {CfgBacklogCanvasWidth, 600},
        {CfgBacklogCanvasHeight, 420}, {CfgBacklogCanvasX, 50}, {CfgBacklogCanvasY, 100},
        {CfgBacklogRowPitch, 0},       {CfgBacklogVoiceX, 20},  {CfgBacklogBlankRows, 0}};
    for (const auto& [cell, value] : cells) gConfig[static_cast<size_t>(cell)] = value;
    gSystemDefs = {};
    gSystemDefs.backlog_exit = {740, 20, 780, 40};
    gBacklog.clear();
  }
  void TearDown() override {
    // Closed only when still open, since several tests close the list themselves.
    if (gOverlayScreen == kOverlayBacklogList) CloseBacklogList();
    MessageWindowTest::TearDown();
  }

  // Pages of one row each, "p1" the oldest.
  static void StorePlainPages(int count) {
    // A speaker of "," has no name and no voice, so each page makes exactly one row.
    for (int i = 1; i <= count; ++i) gBacklog.push_back({"p" + std::to_string(i), "BG", ",", ""});
  }
  static void MoveTo(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    HoverBacklogList();
  }
  static void Wheel(int delta) {
    gWheelDelta = delta;
    WheelBacklogList();
  }
  // The row at the top of the view.
  static int32_t FirstRow() {
    const int32_t count = static_cast<int32_t>(gBacklogRows.size());
    // Example: 30 rows, 10 visible and position 1 give 30 + 1 - 10 - 1 = 20, so rows 20..29 show.
    // Positions above 21 would go below 0 and are held at 0.
    return std::max(count + 1 - gBacklogList.visible_rows - gBacklogPosition, 0);
  }
};

TEST_F(BacklogListTest, OpensAtTheNewestRowsWithTheKnobAtTheBottom) {
  StorePlainPages(30);
  OpenBacklogList();
  EXPECT_EQ(gOverlayScreen, kOverlayBacklogList);
  EXPECT_EQ(gConfig[CfgBacklogRowPitch], 40) << "0 reads as 40 and is written back";
  EXPECT_EQ(gBacklogList.visible_rows, 10);
  EXPECT_EQ(gBacklogRows.size(), 30u);
  EXPECT_EQ(gBacklogPosition, 1);
  EXPECT_EQ(FirstRow(), 20);
  // 200 is the track's length, 230 - 30.
  EXPECT_EQ(gBacklogList.knob_offset, 200);
  EXPECT_NE(gBacklogList.canvas.graph, -1);
  EXPECT_NE(gBacklogParts[kPartBar].graph, -1);
  EXPECT_EQ(gBacklogParts[kPartRule].graph, -1) << "the rule is only copied into the canvas";
}

TEST_F(BacklogListTest, TheWheelScrollsPastTheTopOnlyAsFarAsTheRowCountAndBackAgain) {
  StorePlainPages(30);
  OpenBacklogList();
  // The position stops at 31, one past the row count, although the first row is already 0 from
  // position 21.
  for (int i = 0; i < 40; ++i) Wheel(120);
  EXPECT_EQ(gBacklogPosition, 31);
  EXPECT_EQ(FirstRow(), 0);
  EXPECT_EQ(gBacklogList.knob_offset, 0);
  // Each step of -1 moves one position: ten steps bring 31 back to 21.
  for (int i = 0; i < 10; ++i) Wheel(-1);
  EXPECT_EQ(FirstRow(), 0) << "the steps past the top are scrolled back first";
  Wheel(-1);
  EXPECT_EQ(FirstRow(), 1);
  // Knob offsets 0, 10 and 200 for first rows 0, 1 and 20 lie on a line of 10 pixels a row over
  // the 20 rows that scroll.
  EXPECT_EQ(gBacklogList.knob_offset, 10);
  for (int i = 0; i < 40; ++i) Wheel(-1);
  EXPECT_EQ(gBacklogPosition, 1);
}

TEST_F(BacklogListTest, HeldButtonsScrollOneRowAFrame) {
  StorePlainPages(30);
  OpenBacklogList();
  // The bar's y of 100 plus the up button's y of 0 puts the up button at y 100..119.
  MoveTo(705, 105);
  EXPECT_EQ(gBacklogList.hover, kBacklogHoverUp);
  gMouseButtons = 1;
  TickBacklogList();
  // Each tick with the button held moves one row, so two ticks take the position from 1 to 3.
  TickBacklogList();
  EXPECT_EQ(gBacklogPosition, 3);
  // A down y of 260 puts the down button at y 360..379, and one tick moves back to 2.
  MoveTo(705, 365);
  EXPECT_EQ(gBacklogList.hover, kBacklogHoverDown);
  TickBacklogList();
  EXPECT_EQ(gBacklogPosition, 2);
  gMouseButtons = 0;
  // Once the button is released, a tick does not move the position.
  TickBacklogList();
  EXPECT_EQ(gBacklogPosition, 2);
}

TEST_F(BacklogListTest, HoverCodesLaterTestsWinning) {
  gBacklog = {{"a", "BG", "A,v1", ""}};
  gConfig[CfgBacklogDownY] = 200;  // inside the bar's rows: the knob track and the knob's height
  OpenBacklogList();
  struct Case {
    int x, y;
    int32_t hover;
  };
  // Bands in y at x 705: up 100..119, nothing 120..129, bar 130..299 and 320..349 (the track
  // 130..330 plus the knob's 20), and down 300..319 taking precedence inside the bar. x 720 and
  // the exit's right edge 780 are outside. The voice button covers x 20..35, y 100..115 of the
  // only voiced row.
  for (Case c : std::vector<Case>{{705, 105, kBacklogHoverUp},
                                  {705, 119, kBacklogHoverUp},
                                  {705, 125, kBacklogHoverNone},
                                  {705, 130, kBacklogHoverBar},
                                  {719, 299, kBacklogHoverBar},
                                  {705, 300, kBacklogHoverDown},
                                  {705, 319, kBacklogHoverDown},
                                  {705, 320, kBacklogHoverBar},
                                  {705, 349, kBacklogHoverBar},
                                  {705, 350, kBacklogHoverNone},
                                  {720, 200, kBacklogHoverNone},
                                  {740, 20, kBacklogHoverExit},
                                  {780, 20, kBacklogHoverNone},
                                  {20, 100, kBacklogHoverFirstVoice},
                                  {35, 115, kBacklogHoverFirstVoice},
                                  {20, 140, kBacklogHoverNone},
                                  {10, 100, kBacklogHoverNone}}) {
    MoveTo(c.x, c.y);
    EXPECT_EQ(gBacklogList.hover, c.hover) << c.x << "," << c.y;
  }
}

TEST_F(BacklogListTest, EveryVoiceOfAPageGetsAButtonOnTheSpeakerRowAndTheRowsBelow) {
  gBacklog = {{"one", "BG", ",", ""}, {"two", "BG", Sjis("ミカ,v1,v2,v3"), ""}};
  OpenBacklogList();
  // The speaker row comes before its page's text.
  EXPECT_EQ(gBacklogRows, (std::vector<std::string>{"one", Sjis(">ミカ,v1,v2,v3"), "two"}));
  EXPECT_EQ(gBacklogRowVoices[0], "");
  EXPECT_EQ(gBacklogRowVoices[1], "v1");
  EXPECT_EQ(gBacklogRowVoices[2], "v2");
  EXPECT_EQ(gBacklogRowVoices[3], "v3") << "a row past the rows there are";
  // Rows are 40 apart from y 100, so y 185 falls in the third row, index 2, which holds v2.
  MoveTo(25, 185);
  ASSERT_EQ(gBacklogList.hover, kBacklogHoverFirstVoice + 2);
  // Clicking a voice plays it and leaves the list open.
  ClickBacklogList(1);
  EXPECT_EQ(PlayedVoices(reports), "v2");
  EXPECT_EQ(gOverlayScreen, kOverlayBacklogList);
}

TEST_F(BacklogListTest, VoicesPastTheTwentiethRowAreDropped) {
  std::string speaker = "A";
  // Thirty voices on one speaker row against twenty voice slots.
  for (int i = 1; i <= 30; ++i) speaker += ",v" + std::to_string(i);
  gBacklog = {{"x", "BG", speaker, ""}};
  OpenBacklogList();
  EXPECT_EQ(gBacklogRowVoices[0], "v1");
  EXPECT_EQ(gBacklogRowVoices[19], "v20");
}

TEST_F(BacklogListTest, VisibleRowsStayWithinTheTwentyRowVoices) {
  StorePlainPages(30);
  gConfig[CfgBacklogCanvasHeight] = 1020;  // 25 rows
  OpenBacklogList();
  // 1020 / 40 gives 25 rows, cut to the 20 voice slots.
  EXPECT_EQ(gBacklogList.visible_rows, 20);
  CloseBacklogList();
  gConfig[CfgBacklogCanvasHeight] = 10;  // a negative count
  OpenBacklogList();
  EXPECT_EQ(gBacklogList.visible_rows, 0);
  Wheel(1);
  // With no visible rows, the first voice button does not answer the pointer.
  MoveTo(20, 100);
  EXPECT_EQ(gBacklogList.hover, kBacklogHoverNone);
}

TEST_F(BacklogListTest, DraggingTheKnobSetsThePositionFromThePointer) {
  StorePlainPages(30);
  OpenBacklogList();
  // y 140 puts the knob's middle 10 below the track's top at y 130.
  MoveTo(705, 140);
  ASSERT_EQ(gBacklogList.hover, kBacklogHoverBar);
  ClickBacklogList(1);
  EXPECT_TRUE(gBacklogList.dragging);
  EXPECT_EQ(gBacklogPosition, 22) << "the knob's middle at the track's top";
  EXPECT_EQ(FirstRow(), 0);
  MoveTo(0, 255);  // half way, anywhere across: 21 x 115 / 230 + 1
  EXPECT_EQ(gBacklogPosition, 11);
  EXPECT_EQ(gBacklogList.hover, kBacklogHoverBar) << "no hover while dragging";
  // Far below the bar, the position is held at 1, the newest rows.
  MoveTo(705, 900);
  EXPECT_EQ(gBacklogPosition, 1);
  ReleaseBacklogList();
  EXPECT_FALSE(gBacklogList.dragging);
  // Once released, the pointer no longer moves the position.
  MoveTo(705, 140);
  EXPECT_EQ(gBacklogPosition, 1);
}

TEST_F(BacklogListTest, WithFewRowsTheKnobStaysAtTheTopAndDraggingLeavesThePosition) {
  // Four rows fit within the 10 visible, so position 1 is the only one the drag reaches.
  StorePlainPages(4);
  OpenBacklogList();
  EXPECT_EQ(gBacklogList.knob_offset, 0);
  MoveTo(705, 200);
  ClickBacklogList(1);
  EXPECT_TRUE(gBacklogList.dragging);
  for (int y : {0, 140, 255, 900}) {
    MoveTo(705, y);
    EXPECT_EQ(gBacklogPosition, 1) << y;
    EXPECT_EQ(gBacklogList.knob_offset, 0) << y;
  }
}

TEST_F(BacklogListTest, ATrackWithoutLengthLeavesThePosition) {
  StorePlainPages(30);
  // The track now lies at y 70..100, so y 80 hits the bar.
  gConfig[CfgBacklogTrackTop] = -30;
  gConfig[CfgBacklogTrackEnd] = 0;
  OpenBacklogList();
  // The wheel sets position 2, which the drag must leave unchanged.
  Wheel(1);
  MoveTo(705, 80);
  ASSERT_EQ(gBacklogList.hover, kBacklogHoverBar);
  ClickBacklogList(1);
  MoveTo(705, 200);
  EXPECT_EQ(gBacklogPosition, 2);
}

TEST_F(BacklogListTest, ExitButtonAndRightClickClose) {
  StorePlainPages(3);
  for (int way = 0; way < 2; ++way) {
    OpenBacklogList();
    gSkipMode = 1;
    if (way == 0) {
      // (750, 30) lies inside the exit rectangle, x 740..779 by y 20..39.
      MoveTo(750, 30);
      ClickBacklogList(1);
    } else {
      // Button 2 closes the list wherever the pointer is.
      ClickBacklogList(2);
    }
    EXPECT_EQ(gOverlayScreen, kOverlayNone) << way;
    EXPECT_EQ(gSkipMode, 0) << way;
    EXPECT_TRUE(gBacklogRows.empty()) << way;
    EXPECT_EQ(gBacklogList.canvas.image, -1) << way;
    EXPECT_EQ(gBacklogList.backdrop.image, -1) << way;
    EXPECT_EQ(gBacklogParts[kPartBar].graph, -1) << way;
    EXPECT_NE(gBacklogParts[kPartBar].image, -1) << "the parts stay loaded";
  }
}

TEST_F(BacklogListTest, NotDuringTheBattle) {
  // A save control of 3 keeps the list from opening; it is set back to 0 so the value does not
  // outlive the test.
  gSystemVariables[SysSaveControl] = 3;
  OpenBacklogList();
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  gSystemVariables[SysSaveControl] = 0;
}

TEST_F(BacklogListTest, DrawsTheBackdropPartsAndVoiceButtonsHovered) {
  // An opaque backdrop colour with blue 0x40, so every pixel that no part covers reads 0x000040.
  gSystemDefs.backlog_backdrop = {0, 0, 0x40, 255};
  gBacklog = {{"x", "BG", "A,v1,v2", ""}};
  OpenBacklogList();
  // The pointer rests on the second voice button, which should draw hovered.
  MoveTo(20, 140);  // the second voice button
  DrawBacklogList();
  // ScreenPixelAt gives 24-bit RGB, hence the masks on the part colours.
  EXPECT_EQ(ScreenPixelAt(0, 0), 0x000040u);
  EXPECT_EQ(ScreenPixelAt(710, 99), 0x000040u);
  EXPECT_EQ(ScreenPixelAt(715, 102), kUp & 0xFFFFFF);
  EXPECT_EQ(ScreenPixelAt(715, 362), kDown & 0xFFFFFF);
  EXPECT_EQ(ScreenPixelAt(715, 200), kBar & 0xFFFFFF);
  EXPECT_EQ(ScreenPixelAt(715, 131), kKnob & 0xFFFFFF) << "few rows: the knob at the top";
  EXPECT_EQ(ScreenPixelAt(745, 25), kExit & 0xFFFFFF);
  EXPECT_EQ(ScreenPixelAt(25, 105), kVoice & 0xFFFFFF);
  EXPECT_EQ(ScreenPixelAt(25, 145), kVoiceHovered & 0xFFFFFF);
  EXPECT_EQ(ScreenPixelAt(25, 185), 0x000040u) << "no third voice";
}

// The backdrop picture is asked for only without a BLOG_DARK colour and the overlay only with the
// overlay button style, and then a missing one is reported; the part pictures, which every title
// loads at start-up, are not.
TEST_F(BacklogListTest, TheBackdropAndOverlayAreReportedMissingWhenAskedFor) {
  // Only the message window's picture is registered, so every list picture is missing.
  StartWindow({{"sys_tw", 300, 80, 0xFF0000FFu}});
  LoadSystemParts();
  const std::string missing = " " + Sjis("がない");
  const struct {
    BacklogBackdrop dark;
    int32_t type;
    std::vector<std::string> reported;
  } cases[] = {
      {{0, 0, 0x40, 255}, 0, {}},
      {{}, 1, {"1 GRA:sys_bl_base" + missing, "1 GRA:sys_bl_om" + missing}},
  };
  // The first case has a BLOG_DARK colour and the plain style, and reports nothing. The second
  // case asks for both pictures, so both are reported.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    gSystemDefs.backlog_backdrop = c.dark;
    gSystemDefs.backlog_button_type = c.type;
    reports.clear();
    OpenBacklogList();
    CloseBacklogList();
    EXPECT_EQ(reports, c.reported);
  }
}

TEST_F(BacklogListTest, OverlayButtonStyleDrawsOnlyTheOverlayOverTheHoveredButton) {
  gSystemDefs.backlog_button_type = 1;
  OpenBacklogList();
  EXPECT_EQ(gBacklogList.button.width, 24) << "the overlay gives the button size";
  // With the 24-wide overlay button, x 722 still falls on the down button.
  MoveTo(722, 362);
  ASSERT_EQ(gBacklogList.hover, kBacklogHoverDown);
  DrawBacklogList();
  EXPECT_EQ(ScreenPixelAt(698, 358), kOverlay & 0xFFFFFF);
  EXPECT_EQ(ScreenPixelAt(715, 102), kBar & 0xFFFFFF) << "no up button";
  EXPECT_EQ(ScreenPixelAt(602, 0), kBase & 0xFFFFFF) << "sys_bl_base without BLOG_DARK";
}

// BLOG_DARK's backdrop holds no picture: it is a fill with the pixels a screen-size picture of its
// colour (channels clamped) would show over what lies under it.
TEST_F(BacklogListTest, TheDarkBackdropIsAFillOfThePixelsAPictureOfItsColourShows) {
  const int under = MakeARGB8ColorSoftImage(800, 600);
  uint32_t* pixels = GetSoftImagePixels(under, nullptr, nullptr);
  // A varied opaque background, so a fill that ignored what lies under it would not match.
  for (uint32_t i = 0; i < 800u * 600u; ++i) pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  const int under_graph = CreateGraphFromSoftImage(under);
  // Rows that no part of the list covers.
  const auto rows = [] {
    std::vector<uint32_t> shown;
    // Rows 50 and 590 lie clear of the exit button (y 20..39), the bar and the canvas (y 100
    // onward), so they show the backdrop alone.
    for (int y : {50, 590}) {
      for (int x = 0; x < 800; ++x) shown.push_back(ScreenPixelAt(x, y));
    }
    return shown;
  };
  for (const BacklogBackdrop& dark : std::vector<BacklogBackdrop>{
           {8, 12, 40, 210}, {300, -5, 128, 255}, {10, 20, 30, 1}, {1, 2, 3, 400}}) {
    gSystemDefs.backlog_backdrop = dark;
    OpenBacklogList();
    // The dark backdrop creates no image.
    EXPECT_EQ(gBacklogList.backdrop.image, -1) << dark.alpha;
    DrawGraph(0, 0, under_graph, 0);
    DrawBacklogList();
    const std::vector<uint32_t> filled = rows();
    CloseBacklogList();
    // The reference is the same colour as a screen-size picture, alpha-blended over the same
    // background.
    const int picture = MakeARGB8ColorSoftImage(800, 600);
    FillSoftImage(picture, dark.red, dark.green, dark.blue, dark.alpha);
    const int graph = CreateGraphFromSoftImage(picture);
    DrawGraph(0, 0, under_graph, 0);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
    DrawGraph(0, 0, graph, 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    EXPECT_TRUE(rows() == filled) << dark.red << " " << dark.alpha;
    DeleteGraph(graph);
    DeleteSoftImage(picture);
  }
}

}  // namespace
