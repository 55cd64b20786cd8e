/*
 * Checks SetScreenMode between window, full-screen and maximised modes on a headless backend.
 * Start builds the backend from setting strings for desktop size, display modes, injected failures
 * and work area, with the config home in a temp dir, so no "CFG_SCR" exists at first. It also
 * binds the rebuild and window-menu calls to counters. Switch returns the result together with
 * every visible effect as a ModeState, and Describe turns that into a string so a mismatch shows
 * all fields at once.
 */
#include "core/loop/screen_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/input/window_menu_input.h"
#include "core/loop/screen_ratio.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/back_buffer.h"
#include "platform/headless_backend.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "temp_dir.h"

namespace {

// Counts RebuildGraphics calls; Start resets it to 0.
int gRebuilds = 0;
int gWindowMenu = -1;  // the last BuildWindowMenu argument

void CountRebuild(int) {
  ++gRebuilds;
}
void KeepWindowMenu(int mode) {
  gWindowMenu = mode;
}

// What a player could see of the screen mode after a switch.
struct ModeState {
  // 0 on success and 1 on failure in these tests.
  int result;
  int mode;
  int stored;  // "CFG_SCR", -1 when never written
  int origin_x;
  int origin_y;
  // In every row here, 1 goes with a horizontal origin offset, 2 with a vertical one, and 3 with
  // both.
  int flags;
  int buffer_width;
  int buffer_height;
};

// One string per state, so a failing comparison prints every field.
std::string Describe(const ModeState& s) {
  return "result " + std::to_string(s.result) + " mode " + std::to_string(s.mode) + " CFG_SCR " +
         std::to_string(s.stored) + " origin " + std::to_string(s.origin_x) + "," +
         std::to_string(s.origin_y) + " flags " + std::to_string(s.flags) + " buffer " +
         std::to_string(s.buffer_width) + "x" + std::to_string(s.buffer_height);
}

class ScreenModeTest : public ::testing::Test {
 protected:
  void Start(int width, int height, const std::vector<std::string>& settings = {}) {
    std::filesystem::remove_all(dir_.Path() / "config");  // no "CFG_SCR" stored yet
    setenv("XDG_CONFIG_HOME", (dir_.Path() / "config").c_str(), 1);
    gRegistryKey = "Test";
    gRegistrySection = "Game";
    HeadlessOptions options;
    // Each setting must parse with an empty error. An ASSERT in a helper returns from Start only.
    for (const std::string& setting : settings)
      ASSERT_EQ(ApplyHeadlessSetting(setting, options), "") << setting;
    SetBackend(std::make_unique<HeadlessBackend>(options));
    gScreenWidth = width;
    gScreenHeight = height;
    // The display size starts equal to the game size, which the failure rows expect to find again
    // afterwards.
    gDisplayWidth = width;
    gDisplayHeight = height;
    ASSERT_EQ(SetGraphMode(width, height, 32, 60), 0);
    ASSERT_EQ(DxLib_Init(), 0);
    gStageCalls.RebuildGraphics.Bind(&CountRebuild);
    gUiCalls.BuildWindowMenu.Bind(&KeepWindowMenu);
    gRebuilds = 0;
    gWindowMenu = -1;
  }

  // Captures the switch's result and all its visible effects in one value.
  ModeState Switch(int mode) {
    int result = SetScreenMode(mode);
    return {result,
            gScreenMode,
            RegIniFile("Test").ReadInteger("Game", "CFG_SCR", -1),
            gScreenOriginX,
            gScreenOriginY,
            gLetterboxFlags,
            GetBackBufferView().width,
            GetBackBufferView().height};
  }

  TempDir dir_;
};

// Examples: 1366/768 (about 1.7786) and 16/9 (about 1.7778) count as equal, and 1.049999 against
// 1.0 is equal while 1.05 differs. 16:9 against 4:3 differs in either order.
TEST(ScreenRatio, RatiosDifferFromFiveHundredthsTruncated) {
  EXPECT_TRUE(RatiosDiffer(16.0 / 9.0, 4.0 / 3.0));
  EXPECT_TRUE(RatiosDiffer(4.0 / 3.0, 16.0 / 9.0));
  EXPECT_FALSE(RatiosDiffer(1366.0 / 768.0, 16.0 / 9.0));
  EXPECT_FALSE(RatiosDiffer(1.049999, 1.0));
  EXPECT_TRUE(RatiosDiffer(1.05, 1.0));
  EXPECT_EQ(AbsValue(-7), 7);
  EXPECT_EQ(AbsValue(7), 7);
  EXPECT_EQ(AbsValue(0), 0);
}

// Maximising 800x600 on the default desktop widens it to 1067 x 600 (600 x 16/9 = 1066.7), with
// origin (1067 - 800) / 2 = 133. 1024x768 on 1280x1024 grows to 819 high (1024 x 4/5 = 819.2),
// with origin (819 - 768) / 2 = 25. Full-screen origins are also half the spare size: (1365 -
// 1024) / 2 = 170, (1600 - 1024) / 2 = 288, (900 - 768) / 2 = 66 and (1024 - 600) / 2 = 212.
TEST_F(ScreenModeTest, ModesFollowTheRatioRuleAndTheModeChoices) {
  const struct {
    const char* what;
    int width, height;
    std::vector<std::string> settings;
    FullScreenSize forced;
    int mode;
    int display_width, display_height;
    int origin_x, origin_y, flags;
  } cases[] = {
      {"800x600 maximised on 16:9", 800, 600, {}, {}, 2, 1067, 600, 133, 0, 1},
      {"1280x720 maximised on 16:9", 1280, 720, {}, {}, 2, 1280, 720, 0, 0, 0},
      {"1024x768 maximised on 5:4", 1024, 768, {"desktop=1280x1024"}, {}, 2, 1024, 819, 0, 25, 2},
      {"800x600 full screen", 800, 600, {}, {}, 1, 800, 600, 0, 0, 0},
      {"1024x768 full, 16:9 widening at 32 bits",
       1024,
       768,
       {"desktop=1600x900", "modes=1366x768x32,1365x768x32"},
       {},
       1,
       1365,
       768,
       170,
       0,
       1},
      {"1024x768 full, 16:9 widening at 16 bits",
       1024,
       768,
       {"desktop=1600x900", "modes=1366x768x32,1365x768x16"},
       {},
       1,
       1365,
       768,
       170,
       0,
       1},
      {"1024x768 full, smallest larger under 2730x1536",
       1024,
       768,
       {"desktop=1600x900", "modes=1920x1080x32,1600x900x32,1440x900x32,2730x1536x32"},
       {},
       1,
       1600,
       900,
       288,
       66,
       3},
      {"1024x768 full on 1920x1080, the 768-high from the last",
       1024,
       768,
       {"modes=1280x768x32,1366x768x32,1360x768x32,1366x768x16"},
       {},
       1,
       1360,
       768,
       168,
       0,
       1},
      {"forced FS 1280x1024", 800, 600, {}, {1280, 1024}, 1, 1280, 1024, 240, 212, 3},
      {"forced FS below the game screen is ignored",
       800,
       600,
       {},
       {640, 480},
       1,
       800,
       600,
       0,
       0,
       0},
  };
  // Each row restarts from a window. A successful switch stores its mode as CFG_SCR, rebuilds
  // graphics once, and builds the window menu with 0.
  for (const auto& c : cases) {
    Start(c.width, c.height, c.settings);
    gFullScreenSize = c.forced;
    gScreenMode = kWindowMode;
    ModeState s = Switch(c.mode);
    EXPECT_EQ(Describe(s), Describe({0, c.mode, c.mode, c.origin_x, c.origin_y, c.flags,
                                     c.display_width, c.display_height}))
        << c.what;
    EXPECT_EQ(gDisplayWidth, c.display_width) << c.what;
    EXPECT_EQ(gDisplayHeight, c.display_height) << c.what;
    EXPECT_EQ(gRebuilds, 1) << c.what;
    EXPECT_EQ(gWindowMenu, 0) << c.what;
  }
}

TEST_F(ScreenModeTest, MaximisedWindowFillsTheDesktopByTheEnlargedSide) {
  Start(800, 600);
  ASSERT_EQ(SetScreenMode(kMaximisedMode), 0);
  // The scale is the desktop side over the enlarged side: 1920 / 1067 by width here, and 1024 /
  // 819 by height on the 5:4 desktop.
  EXPECT_DOUBLE_EQ(gWindowScale, 1920.0 / 1067.0);
  EXPECT_DOUBLE_EQ(GetWindowSizeExtendRate(), 1920.0 / 1067.0);

  Start(1024, 768, {"desktop=1280x1024"});
  gScreenMode = kWindowMode;
  ASSERT_EQ(SetScreenMode(kMaximisedMode), 0);
  EXPECT_DOUBLE_EQ(gWindowScale, 1024.0 / 819.0);
}

TEST_F(ScreenModeTest, TheCurrentModeChangesNothing) {
  Start(800, 600);
  gScreenMode = kMaximisedMode;
  // Switching to the mode already set returns 0, leaves CFG_SCR unwritten and rebuilds nothing.
  EXPECT_EQ(Describe(Switch(kMaximisedMode)), Describe({0, 2, -1, 0, 0, 0, 800, 600}));
  EXPECT_EQ(gRebuilds, 0);
}

TEST_F(ScreenModeTest, MaximisingTwiceReturnsToTheWindow) {
  Start(800, 600);
  gScreenMode = kWindowMode;
  ASSERT_EQ(Switch(kMaximisedMode).result, 0);
  EXPECT_EQ(Describe(Switch(kWindowMode)), Describe({0, 0, 0, 0, 0, 0, 800, 600}));
  EXPECT_EQ(gDisplayWidth, 800);
  EXPECT_EQ(gWindowScale, 1.0);
  EXPECT_EQ(gWindowMenu, 1);
  EXPECT_EQ(gRebuilds, 2);
}

TEST_F(ScreenModeTest, FullScreenReturnsToTheWindowAtTheGameSize) {
  Start(800, 600, {});
  gFullScreenSize = {1280, 1024};
  gScreenMode = kWindowMode;
  ASSERT_EQ(Switch(kFullScreenMode).result, 0);
  EXPECT_EQ(Describe(Switch(kWindowMode)), Describe({0, 0, 0, 0, 0, 0, 800, 600}));
  EXPECT_EQ(gDisplayWidth, 800);
  EXPECT_EQ(gDisplayHeight, 600);
}

// Every row ends with result 1, in window mode, with the display back at the game size. CFG_SCR is
// still unwritten (-1) only in the first row and in the row where full screen from a window finds
// no mode; in every other row it reads 0.
TEST_F(ScreenModeTest, FailedSwitchesEndConsistentWithTheMode) {
  const struct {
    const char* what;
    int width, height;
    std::vector<std::string> settings;
    FullScreenSize forced;
    int from;  // switched to first, from a window
    int to;
    ModeState after;
  } cases[] = {
      {"maximise from a window, no graphics mode",
       800,
       600,
       {"fail=graph-mode:1067x600"},
       {},
       0,
       2,
       {1, 0, -1, 0, 0, 0, 800, 600}},
      {"maximise from full screen, no graphics mode",
       800,
       600,
       {"fail=graph-mode:1067x600"},
       {},
       1,
       2,
       {1, 0, 0, 0, 0, 0, 800, 600}},
      {"full screen refused twice",
       800,
       600,
       {"fail=window-mode"},
       {},
       0,
       1,
       {1, 0, 0, 0, 0, 0, 800, 600}},
      {"full screen without its graphics mode",
       800,
       600,
       {"fail=graph-mode:1280x1024"},
       {1280, 1024},
       0,
       1,
       {1, 0, 0, 0, 0, 0, 800, 600}},
      {"full screen refused, then no graphics mode",
       800,
       600,
       {"fail=window-mode,graph-mode:1280x1024"},
       {1280, 1024},
       0,
       1,
       {1, 0, 0, 0, 0, 0, 800, 600}},
      {"full screen from a window, no mode found",
       1024,
       768,
       {"desktop=1600x900", "modes=2730x1536x32"},
       {},
       0,
       1,
       {1, 0, -1, 0, 0, 0, 1024, 768}},
      {"full screen from maximised, no mode found",
       1024,
       768,
       {"desktop=1600x900", "modes=2730x1536x32"},
       {},
       2,
       1,
       {1, 0, 0, 0, 0, 0, 1024, 768}},
  };
  for (const auto& c : cases) {
    Start(c.width, c.height, c.settings);
    gFullScreenSize = c.forced;
    gScreenMode = kWindowMode;
    // An ASSERT here ends the whole test if the first switch fails.
    if (c.from != kWindowMode) {
      ASSERT_EQ(SetScreenMode(c.from), 0) << c.what;
    }
    EXPECT_EQ(Describe(Switch(c.to)), Describe(c.after)) << c.what;
    EXPECT_EQ(gDisplayWidth, c.width) << c.what;
    EXPECT_EQ(gDisplayHeight, c.height) << c.what;
    // Where window mode was stored, the window menu must have been built with 1.
    if (c.after.stored == 0) {
      EXPECT_EQ(gWindowMenu, 1) << c.what;
    }
  }
}

TEST_F(ScreenModeTest, ResizingTheMaximisedWindowEndsInAWindow) {
  Start(800, 600);
  gScreenMode = kWindowMode;
  ASSERT_EQ(SetScreenMode(kMaximisedMode), 0);
  // A changed scale while maximised makes FollowWindowResize fall back to window mode, store 0,
  // and clear the origin, the letterbox flags and the enlarged buffer.
  SetWindowSizeExtendRate(1.25);
  FollowWindowResize();
  EXPECT_EQ(gScreenMode, kWindowMode);
  EXPECT_EQ(RegIniFile("Test").ReadInteger("Game", "CFG_SCR", -1), 0);
  EXPECT_EQ(gScreenOriginX, 0);
  EXPECT_EQ(gLetterboxFlags, 0);
  EXPECT_EQ(GetBackBufferView().width, 800);
  EXPECT_EQ(gWindowMenu, 1);
}

TEST_F(ScreenModeTest, LeavingMaximisedFitsALowWorkArea) {
  Start(1024, 1000, {"work-area=1920x1040"});
  gScreenMode = kWindowMode;
  ASSERT_EQ(SetScreenMode(kMaximisedMode), 0);
  // With CfgWindowSizing 0, the window left from maximised is scaled to fit the 1040-high work
  // area, giving 1040 / 1064. With CfgWindowSizing 1, the scale stays 1.0.
  gConfig[CfgWindowSizing] = 0;
  ASSERT_EQ(SetScreenMode(kWindowMode), 0);
  EXPECT_DOUBLE_EQ(gWindowScale, 1040.0 / 1064.0);
  gConfig[CfgWindowSizing] = 1;
  ASSERT_EQ(SetScreenMode(kMaximisedMode), 0);
  ASSERT_EQ(SetScreenMode(kWindowMode), 0);
  EXPECT_EQ(gWindowScale, 1.0);
}

}  // namespace
