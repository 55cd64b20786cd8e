/*
 * Tests the right-click system popup and the full-screen menu bar against an 800 x 600 game.
 * Helpers set the mouse globals and then call ClickSystemPopup or HoverSystemPopup. The popup's
 * rectangle and its enabled and hovered rows are read from gSystemPopup, and its look is checked
 * by reading its own picture rather than the screen. Tests share global state such as gPopupKind,
 * gConfirmKind, gSkipMode, gOverlayScreen and the settings arrays, so each test resets what it
 * changes between cases. TearDown closes any popup or dialog left open before the base fixture
 * tears down.
 */
#include "ui/screens/system_popup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../message_window_fixture.h"
#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/moving_pictures.h"
#include "common/screen_origin.h"
#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/loop/screen_mode.h"
#include "core/pictures/debug_font.h"
#include "core/startup/initialize_game.h"
#include "platform/png_writer.h"
#include "platform/soft_image.h"
#include "ui/save/load_game.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/system_menu_texts.h"
#include "ui/screens/window_menu_states.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The popup's fill as stored in its picture, alpha byte included; PixelAt compares whole 32-bit
// values, so the alpha must match as well as the colour.
constexpr uint32_t kBackground = 0xC0C0C0C0;

// An 800 x 600 game in the script scene, a game in play, the popup's six rows offered.
class SystemPopupTest : public MessageWindowTest {
 protected:
  // A quick-save page of 1 gives six popup rows, where 0 gives four. A last read line of 1 keeps
  // the skip row on. A right-click setting of 0 makes a right press open the popup.
  void SetUp() override {
    StartWindow({{"sys_panel", 40, 20, 0xFFFFFFFF}});
    gScreenWidth = 800;
    gScreenHeight = 600;
    gConfig[CfgQuickSavePage] = 1;
    gSystemVariables[SysLastLineRead] = 1;
    gSettings[SettingRightClick] = 0;
    gConfirmTexts[kConfirmExit] = "exit?";
    gConfirmTexts[kConfirmTitle] = "title?";
    gConfirmTexts[kConfirmKaiso] = "end replay?";
    gConfirmTexts[kConfirmQuickSave] = "saved";
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    BuildDebugFontAtlas();
    InitSystemMenuTexts();
  }
  // Closes the popup and then the dialog, so no later test starts with either open or with their
  // pictures still held.
  void TearDown() override {
    if (gPopupKind != kPopupNone) CloseSystemPopup();
    if (gConfirmKind != kDialogNone) CloseConfirmDialog();
    MessageWindowTest::TearDown();
  }

  // Sets only the game coordinates, which the popup is placed and hit-tested by; button 2 is the
  // right press, and the result says whether the press was used.
  static bool RightClickAt(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    return ClickSystemPopup(2);
  }
  static void HoverAt(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    HoverSystemPopup();
  }
  // Sets only the raw coordinates, which the menu bar's opening and item hovering go by.
  static void HoverRaw(int x, int y) {
    gRawMouseX = x;
    gRawMouseY = y;
    HoverSystemPopup();
  }
  // Sets the raw position as the game position plus the screen origin, so the popup (game
  // coordinates) and the bar (raw coordinates) see the same point.
  static bool LeftClickAt(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    gRawMouseX = x + gScreenOriginX;
    gRawMouseY = y + gScreenOriginY;
    return ClickSystemPopup(1);
  }
  // Full-screen mode with the raw mouse on the top edge drops the bar in.
  static void OpenBar() {
    gScreenMode = 1;
    HoverRaw(400, 0);
  }

  // Pixels are row-major with a stride of the picture's width.
  static uint32_t PixelAt(int x, int y) {
    int width = 0;
    const uint32_t* pixels = GetSoftImagePixels(gSystemPopup.picture.image, &width, nullptr);
    return pixels[y * width + x];
  }
  // Whether any pixel of the rectangle has the colour.
  static bool Holds(int x1, int y1, int x2, int y2, uint32_t colour) {
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        if (PixelAt(x, y) == colour) return true;
      }
    }
    return false;
  }
  // The label colour of popup row i (inside the frame).
  static bool PopupRowHolds(int i, uint32_t colour) {
    // Rows are 20 pixels high below a 1-pixel top border, so for row 3 this scans y 62 to 80 and x
    // 2 to 77.
    return Holds(2, 20 * i + 2, 78, 20 * i + 21, colour);
  }
  static bool BarItemHolds(int i, uint32_t colour) {
    // Bar items are 120 pixels wide in a 24-pixel bar, and the item's edge pixels are skipped;
    // item 2 scans x 241 to 358.
    return Holds(120 * i + 1, 1, 120 * i + 119, 23, colour);
  }
};

// A right press is used up first by stopping skip, then by stopping auto mode, and only a press
// with neither running opens the popup at the mouse.
TEST_F(SystemPopupTest, ARightClickInSkipOnlyStopsSkipTheNextOpensThePopup) {
  gSkipMode = 1;
  EXPECT_TRUE(RightClickAt(100, 100));
  EXPECT_EQ(gSkipMode, 0);
  EXPECT_EQ(gPopupKind, kPopupNone);
  gAutoMode = 3;
  EXPECT_TRUE(RightClickAt(100, 100));
  EXPECT_EQ(gAutoMode, 0);
  EXPECT_EQ(gPopupKind, kPopupNone);
  EXPECT_TRUE(RightClickAt(100, 100));
  EXPECT_EQ(gPopupKind, kPopupRightClick);
  EXPECT_EQ(gSystemPopup.x, 100);
  EXPECT_EQ(gSystemPopup.y, 100);
}

struct PlaceCase {
  int32_t quick_save_page;
  int mouse_x, mouse_y;
  int rows, x, y;
};

TEST_F(SystemPopupTest, ThePopupHasFourRowsWithoutAQuickSavePageAndStaysOnTheScreen) {
  // The popup is 80 wide and 20 x rows + 2 high, and it is clamped inside the screen. For example,
  // at 799,599 with six rows it goes to 800 − 80 = 720 and 600 − 122 = 478; a negative mouse
  // clamps to 0,0.
  const std::vector<PlaceCase> cases = {
      {0, 100, 100, 4, 100, 100}, {1, 100, 100, 6, 100, 100}, {0, 799, 599, 4, 720, 518},
      {1, 799, 599, 6, 720, 478}, {1, 720, 478, 6, 720, 478}, {0, -30, -50, 4, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    gConfig[CfgQuickSavePage] = c.quick_save_page;
    ASSERT_TRUE(RightClickAt(c.mouse_x, c.mouse_y));
    int width = 0;
    int height = 0;
    GetSoftImageSize(gSystemPopup.picture.image, &width, &height);
    EXPECT_EQ(gSystemPopup.rows, c.rows) << c.mouse_x;
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 20 * c.rows + 2);
    EXPECT_EQ(gSystemPopup.x, c.x) << c.mouse_x;
    EXPECT_EQ(gSystemPopup.y, c.y) << c.mouse_y;
    // A right press while the popup is open closes it wherever the press lands, even on the popup
    // itself in the last case.
    EXPECT_TRUE(RightClickAt(0, 0));  // closes it
    EXPECT_EQ(gPopupKind, kPopupNone);
  }
}

TEST_F(SystemPopupTest, ThePopupIsGreyOutlinedInBlackWithItsLabels) {
  RightClickAt(100, 100);
  // Opposite corners of the 80 x 122 picture belong to the black outline, and (78,2) falls inside
  // the fill with no label ink.
  EXPECT_EQ(PixelAt(0, 0), kBlack);
  EXPECT_EQ(PixelAt(79, 121), kBlack);
  EXPECT_EQ(PixelAt(78, 2), kBackground);
  for (int row = 0; row < 6; ++row) EXPECT_TRUE(PopupRowHolds(row, kBlack)) << row;
  EXPECT_NE(gSystemPopup.picture.graph, -1);
  DrawSystemPopup();  // opaque: the alpha of the fill does not reach the screen
}

struct RightClickCase {
  int32_t setting;  // G66
  int32_t variant;
  bool used;
  int32_t popup, overlay, skip;
  std::vector<std::string> opened;
};

TEST_F(SystemPopupTest, TheRightClickSettingChoosesWhatARightClickDoes) {
  gSettings[SettingSkipMode] = 2;
  // Setting 0 opens the popup, 1 hides the window, and 2 starts skip. Setting 3 goes by the
  // variant: variant 0 opens the config screen, and variants 2 and 7 change none of these. Setting
  // 5 leaves the press unused.
  const std::vector<RightClickCase> cases = {
      {0, 0, true, kPopupRightClick, kOverlayNone, 0, {}},
      {1, 0, true, kPopupNone, kOverlayWindowHidden, 0, {}},
      {2, 0, true, kPopupNone, kOverlayNone, 1, {}},
      {3, 0, true, kPopupNone, kOverlayNone, 0, {"config 1"}},
      {3, 2, true, kPopupNone, kOverlayNone, 0, {}},
      {3, 7, true, kPopupNone, kOverlayNone, 0, {}},
      {5, 0, false, kPopupNone, kOverlayNone, 0, {}},
  };
  for (const RightClickCase& c : cases) {
    gSettings[SettingRightClick] = c.setting;
    gRightClickVariant = c.variant;
    opened().clear();
    EXPECT_EQ(RightClickAt(10, 10), c.used) << c.setting << " " << c.variant;
    NoteOpenedScreen();
    EXPECT_EQ(gPopupKind, c.popup) << c.setting;
    EXPECT_EQ(gOverlayScreen, c.overlay) << c.setting;
    EXPECT_EQ(gSkipMode, c.skip) << c.setting;
    EXPECT_EQ(opened(), c.opened) << c.setting;
    // Each case starts from no popup, no overlay and no skip.
    if (gPopupKind != kPopupNone) CloseSystemPopup();
    gOverlayScreen = kOverlayNone;
    gSkipMode = 0;
  }
  // Setting 3 with variant 2 starts auto mode.
  gSettings[SettingRightClick] = 3;
  gRightClickVariant = 2;
  EXPECT_TRUE(RightClickAt(10, 10));
  EXPECT_NE(gAutoMode, 0);
}

TEST_F(SystemPopupTest, PanicByTheSettingOrItsVariant) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
  // A 4 x 4 picture with 16 bytes a row gives the panic overlay a file to show.
  ASSERT_TRUE(WritePng((dir.Path() / "PANIC.BMP").string(), {pixels.data(), 4, 4, 16}));
  for (int32_t variant : {1, 0}) {
    // Setting 3 with variant 1, and setting 4 with variant 0, both show the panic picture.
    gSettings[SettingRightClick] = variant == 1 ? 3 : 4;
    gRightClickVariant = variant;
    RightClickAt(10, 10);
    EXPECT_EQ(gOverlayScreen, kOverlayPanicPicture) << variant;
    gOverlayScreen = kOverlayNone;
  }
}

TEST_F(SystemPopupTest, PressesArePassedOnWhileSomethingElseHoldsThePlayer) {
  const std::vector<std::function<void()>> holds = {
      [] { gMovieGraph = 5; },
      [] { gConfirmKind = kDialogToast; },
      [] { gAnimRate = 1; },
      [] { gManpuHold = 1; },
      [] { gSceneMode = kSceneBattle; },
      [] { gSystemVariables[SysPlayState] = 0; },
      [] { gOverlayScreen = kOverlayBacklogList; },
  };
  for (size_t i = 0; i < holds.size(); ++i) {
    // The scene is saved here because one hold changes it and it must be restored.
    const int32_t scene = gSceneMode;
    holds[i]();
    gSkipMode = 1;
    // The movie, toast, frame animation and emotion-symbol holds pass a press on even while skip
    // runs. The battle scene, play state 0 and the backlog overlay still let the press stop skip.
    // The second press finds skip already stopped, so it is never used and no popup opens.
    EXPECT_EQ(RightClickAt(10, 10), i >= 4) << i;  // from the battle scene on, skip still stops
    EXPECT_EQ(RightClickAt(10, 10), false) << i;
    EXPECT_EQ(gPopupKind, kPopupNone) << i;
    gMovieGraph = -1;
    gConfirmKind = kDialogNone;
    gAnimRate = 0;
    gManpuHold = 0;
    gSceneMode = scene;
    gSystemVariables[SysPlayState] = 1;
    gOverlayScreen = kOverlayNone;
    gSkipMode = 0;
  }
  // With no popup open, a left press is not used.
  EXPECT_FALSE(LeftClickAt(10, 10));
}

// A popup left open when a movie, a frame animation or an emotion symbol comes to hold the script
// greys every row and lights none, as its presses are passed on; its rows come back after.
TEST_F(SystemPopupTest, ItsRowsAreGreyWhileSomethingHoldsTheScriptAndComeBackAfter) {
  const std::vector<std::function<void(int32_t)>> holds = {
      [](int32_t on) { gMovieGraph = on != 0 ? 5 : -1; },
      [](int32_t on) { gAnimRate = on; },
      [](int32_t on) { gManpuHold = on; },
  };
  for (size_t i = 0; i < holds.size(); ++i) {
    RightClickAt(100, 100);
    HoverAt(110, 165);  // row 4, log
    holds[i](1);
    // Lets the open popup take up the hold that was just set or lifted before its rows are
    // checked.
    FollowMenuChoiceHold();
    for (int row = 0; row < 6; ++row) {
      EXPECT_TRUE(PopupRowHolds(row, kGrey)) << i << " " << row;
      EXPECT_FALSE(PopupRowHolds(row, kBlack)) << i << " " << row;
    }
    // The lit row is dropped when the hold begins, and hovering lights nothing while it lasts.
    EXPECT_EQ(gSystemPopup.hovered, 0) << i;
    HoverAt(110, 145);
    EXPECT_EQ(gSystemPopup.hovered, 0) << i;
    holds[i](0);
    FollowMenuChoiceHold();
    // Once the hold is lifted, the fourth row's label is black again and hovering it gives hovered
    // 3, since hovered counts rows from 1.
    EXPECT_TRUE(PopupRowHolds(3, kBlack)) << i;
    HoverAt(110, 145);
    EXPECT_EQ(gSystemPopup.hovered, 3) << i;
    CloseSystemPopup();
  }
}

TEST_F(SystemPopupTest, HoveringLightsAnEnabledRowAndItsTextTurnsWhite) {
  gSystemVariables[SysLastLineRead] = 0;
  // With skip set to read lines only, the skip row is off on an unread line.
  gSettings[SettingSkipMode] = 1;  // the skip item is off on an unread line
  RightClickAt(100, 100);
  EXPECT_TRUE(PopupRowHolds(1, kGrey));
  HoverAt(110, 165);  // row 3, log
  EXPECT_EQ(gSystemPopup.hovered, 4);
  // (2,62) lies in the third row's highlight band, so its colour shows whether that row is lit.
  EXPECT_EQ(PixelAt(2, 62), 0xFF3030FFu);
  EXPECT_TRUE(PopupRowHolds(3, kWhite));
  EXPECT_FALSE(PopupRowHolds(3, kBlack));
  HoverAt(110, 125);  // the disabled skip row
  EXPECT_EQ(gSystemPopup.hovered, 0);
  EXPECT_EQ(PixelAt(2, 62), kBackground);
  HoverAt(180, 125);  // right of the popup
  EXPECT_EQ(gSystemPopup.hovered, 0);
  // Hovering goes by (y − popup y) / 20 + 1 over 20 x rows pixels, so offset 119 is row 6 while
  // offset 120 is past the rows, though the frame is 122 high.
  HoverAt(179, 219);  // the last pixel of row 6
  EXPECT_EQ(gSystemPopup.hovered, 6);
  HoverAt(179, 220);
  EXPECT_EQ(gSystemPopup.hovered, 0);
}

TEST_F(SystemPopupTest, PopupItemsRunTheirActions) {
  gSettings[SettingSkipMode] = 2;
  RightClickAt(100, 100);
  // With the popup at y 100, y 105, 125, 145, 165 and 185 fall in the rows for hiding the window,
  // skip, auto, log and quick save.
  EXPECT_TRUE(LeftClickAt(110, 165));  // log
  NoteBacklogList();
  EXPECT_EQ(opened(), std::vector<std::string>{"backlog"});
  EXPECT_EQ(gPopupKind, kPopupNone);
  RightClickAt(100, 100);
  EXPECT_TRUE(LeftClickAt(110, 125));  // skip
  EXPECT_EQ(gSkipMode, 1);
  gSkipMode = 0;
  RightClickAt(100, 100);
  EXPECT_TRUE(LeftClickAt(110, 145));  // auto
  EXPECT_NE(gAutoMode, 0);
  gAutoMode = 0;
  RightClickAt(100, 100);
  EXPECT_TRUE(LeftClickAt(110, 105));  // hide the window
  EXPECT_EQ(gOverlayScreen, kOverlayWindowHidden);
}

TEST_F(SystemPopupTest, ALeftPressBesideThePopupClosesItAndGoesOn) {
  RightClickAt(100, 100);
  // The press closes the popup but returns false, so the game still gets it.
  EXPECT_FALSE(LeftClickAt(300, 300));
  EXPECT_EQ(gPopupKind, kPopupNone);
  RightClickAt(100, 100);
  gMouseX = 110;
  gMouseY = 165;
  EXPECT_TRUE(ClickSystemPopup(2));  // a right press on an item only closes
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(gPopupKind, kPopupNone);
}

TEST_F(SystemPopupTest, QuickSaveWritesTheRingSlotAndShowsTheToastOnlyWhenItSaved) {
  gSaveFolder = (dir.Path() / "save").string();
  // A null hook makes the click run the real ring save.
  gQuickSaveTestHook = nullptr;  // the real ring save
  RightClickAt(100, 100);
  gSystemVariables[SysPlayState] = 0;  // the quick save refuses
  EXPECT_TRUE(LeftClickAt(110, 185));
  EXPECT_EQ(gConfirmKind, kDialogNone);
  // The refused quick save writes no slot file and shows no toast.
  EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kMissing);
  gSystemVariables[SysPlayState] = 1;
  RightClickAt(100, 100);
  EXPECT_TRUE(LeftClickAt(110, 185));
  EXPECT_EQ(gConfirmKind, kDialogToast);
  EXPECT_NE(ReadSlotSummary(1).state, SlotState::kMissing);  // no script is loaded here
}

TEST_F(SystemPopupTest, SavingControlOneGreysQuickSaveAndSaveButNotTheLoads) {
  // Save control 1 turns off the popup's quick-save row but leaves the row below it on, and it
  // turns off the bar's third item.
  gSystemVariables[SysSaveControl] = 1;
  RightClickAt(100, 100);
  EXPECT_TRUE(PopupRowHolds(4, kGrey));
  EXPECT_TRUE(PopupRowHolds(5, kBlack));
  HoverAt(110, 185);
  EXPECT_EQ(gSystemPopup.hovered, 0);
  EXPECT_FALSE(LeftClickAt(110, 185));
  CloseSystemPopup();
  OpenBar();
  ASSERT_EQ(gPopupKind, kPopupMenuBar);
  EXPECT_TRUE(BarItemHolds(2, kGrey));
  EXPECT_FALSE(BarItemHolds(2, kBlack));
  EXPECT_TRUE(BarItemHolds(3, kBlack));
  // The fourth bar item stays on and opens the save/load screen in mode 0.
  EXPECT_TRUE(LeftClickAt(3 * 120 + 40, 10));
  NoteOpenedScreen();
  EXPECT_EQ(opened(), std::vector<std::string>{"save/load 0"});
}

struct ControlCase {
  int32_t control;
  std::vector<bool> popup, bar;
};

TEST_F(SystemPopupTest, SavingControlTurnsItemsOff) {
  // The columns are the popup rows and bar items in order. Control 1 turns off quick save and bar
  // item 3. Control 2 also turns off popup row 6 and bar item 4. Control 3 also turns off bar item
  // 5.
  const std::vector<ControlCase> cases = {
      {0, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
      {1, {1, 1, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 1}},
      {2, {1, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 1, 1}},
      {3, {1, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 0, 1}},
  };
  for (const ControlCase& c : cases) {
    gSystemVariables[SysSaveControl] = c.control;
    OpenSystemPopup(kPopupRightClick);
    // enabled is copied into a vector<bool> so that it can be compared with the table.
    EXPECT_EQ(std::vector<bool>(gSystemPopup.enabled.begin(), gSystemPopup.enabled.end()), c.popup)
        << c.control;
    CloseSystemPopup();
    OpenSystemPopup(kPopupMenuBar);
    EXPECT_EQ(std::vector<bool>(gSystemPopup.enabled.begin(), gSystemPopup.enabled.end()), c.bar)
        << c.control;
    CloseSystemPopup();
  }
}

TEST_F(SystemPopupTest, TheBarDropsInAtTheTopEdgeOfAFullScreenAndLeavesAt24) {
  HoverRaw(400, 0);
  EXPECT_EQ(gPopupKind, kPopupNone);  // window mode
  for (int32_t mode : {1, 2}) {
    gScreenMode = mode;
    // Any raw y up to 23 opens the bar in both full-screen modes, and y 24 closes it.
    HoverRaw(400, 23);
    ASSERT_EQ(gPopupKind, kPopupMenuBar);
    int width = 0;
    int height = 0;
    GetSoftImageSize(gSystemPopup.picture.image, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 24);
    HoverRaw(400, 24);
    EXPECT_EQ(gPopupKind, kPopupNone);
  }
}

struct BarHoverCase {
  int raw_x;
  int32_t hovered;  // after a hover of item 2
};

TEST_F(SystemPopupTest, BarItemsAreHoveredByTheRawXFromTheScreenOrigin) {
  gScreenOriginX = 100;
  // Hovering goes by raw x minus the origin, so raw 230 is offset 130 and lights item 2. Item 1
  // starts at offset 16. Offsets below 16, offsets from 720 on, and raw x left of the origin keep
  // the item that was already lit.
  const std::vector<BarHoverCase> cases = {
      {100 + 15, 2},  {100 + 16, 1},  {100 + 119, 1}, {100 + 120, 2}, {100 + 600, 6},
      {100 + 719, 6}, {100 + 720, 2}, {100 + 735, 2}, {100 + 799, 2}, {50, 2},
  };
  OpenBar();
  for (const BarHoverCase& c : cases) {
    // Every case starts from item 2 being lit, so an unchanged 2 means the position lit nothing
    // new.
    HoverRaw(100 + 130, 5);
    ASSERT_EQ(gSystemPopup.hovered, 2);
    HoverRaw(c.raw_x, 5);
    EXPECT_EQ(gSystemPopup.hovered, c.hovered) << c.raw_x;
  }
  HoverRaw(100 + 130, 5);
  // Item 2's highlight fills x 121 to 239 and y 1 to 23 of the picture, and x 240 is back to the
  // plain fill.
  EXPECT_EQ(PixelAt(121, 1), 0xFF3030C0u);
  EXPECT_EQ(PixelAt(239, 23), 0xFF3030C0u);
  EXPECT_EQ(PixelAt(240, 1), kBackground);
  EXPECT_TRUE(BarItemHolds(1, kWhite));
}

TEST_F(SystemPopupTest, BarLabelsStayWithinNinetyPixels) {
  OpenBar();
  for (int item = 0; item < 6; ++item) {
    // Each label's black ink stays within x offsets 16 to 105 of its item, and none reaches 106 to
    // 119.
    EXPECT_TRUE(Holds(120 * item + 16, 4, 120 * item + 106, 20, kBlack)) << item;
    EXPECT_FALSE(Holds(120 * item + 106, 0, 120 * item + 120, 24, kBlack)) << item;
  }
}

struct BarClickCase {
  int item;
  int32_t play_state;
  int32_t dialog;
  std::vector<std::string> opened;
};

TEST_F(SystemPopupTest, BarItemsAskOrOpenTheirScreens) {
  std::vector<int> modes;
  // The hook records each screen-mode change instead of applying it.
  gSetScreenModeTestHook = [&modes](int mode) { modes.push_back(mode); };
  const std::vector<BarClickCase> cases = {
      {1, 1, kDialogEndGame, {}},
      {2, 1, kDialogBackToTitle, {}},
      {2, 2, kDialogEndReplay, {}},
      {3, 1, kDialogNone, {"save/load 1"}},
      {4, 1, kDialogNone, {"save/load 0"}},
      {5, 1, kDialogNone, {"config 0"}},
      {6, 1, kDialogNone, {}},
  };
  for (const BarClickCase& c : cases) {
    gSystemVariables[SysPlayState] = c.play_state;
    opened().clear();
    OpenBar();
    ASSERT_EQ(gPopupKind, kPopupMenuBar);
    // Play state 2 swaps the title item's label for the replay one.
    EXPECT_EQ(gMenuTexts[kMenuTitleItem], c.play_state == 2 ? Gbk("回想结束") : Sjis("タイトルヘ"));
    EXPECT_FALSE(ClickSystemPopup(2)) << c.item;  // a right press is not the bar's
    // Clicks the middle of the item: for item 3, x = 240 + 60 = 300.
    EXPECT_TRUE(LeftClickAt(120 * (c.item - 1) + 60, 10)) << c.item;
    NoteOpenedScreen();
    EXPECT_EQ(gPopupKind, kPopupNone);
    EXPECT_EQ(gConfirmKind, c.dialog) << c.item;
    EXPECT_EQ(opened(), c.opened) << c.item;
    if (gConfirmKind != kDialogNone) CloseConfirmDialog();
  }
  // Across the seven cases exactly one screen-mode change, to 0, is recorded.
  EXPECT_EQ(modes, std::vector<int>{0});
  // Clears the hook so that later tests change the mode for real.
  gSetScreenModeTestHook = {};
}

TEST_F(SystemPopupTest, ALeftPressBesideTheBarItemsIsNotUsed) {
  OpenBar();
  // Offsets 5 and 725 lie outside the items, so the presses go unused and the bar stays open.
  EXPECT_FALSE(LeftClickAt(5, 10));
  EXPECT_FALSE(LeftClickAt(725, 10));
  EXPECT_EQ(gPopupKind, kPopupMenuBar);
}

}  // namespace
