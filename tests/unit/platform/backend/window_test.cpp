/*
 * Runs the window API on a HeadlessBackend whose input comes from a script, and whose failures,
 * refresh rate, desktop and modes come from HeadlessOptions. The tests cover graph modes, injected
 * failures, calls after close, retrace timing, frame counting and what a fresh backend resets.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/back_buffer.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"

namespace {

// Parses the script into options.input, installs a new HeadlessBackend as the current backend and
// returns it, so each test starts from a fresh backend.
HeadlessBackend& UseHeadless(const char* script = "", HeadlessOptions options = {}) {
  std::string error;
  auto events = ParseScriptedInput(script, &error);
  EXPECT_TRUE(events) << error;
  options.input = *events;
  SetBackend(std::make_unique<HeadlessBackend>(options));
  return *CurrentHeadlessBackend();
}

}  // namespace

TEST(Window, LibraryStartOpensAtTheGraphicsMode) {
  UseHeadless();
  EXPECT_EQ(SetGraphMode(800, 600, 32, 60), 0);
  // A depth of 24 bits and a zero width are refused; after the start, a 16-bit mode of a new size
  // is taken and resizes the back buffer.
  EXPECT_EQ(SetGraphMode(800, 600, 24, 60), -1);
  EXPECT_EQ(SetGraphMode(0, 600, 32, 60), -1);
  ASSERT_EQ(DxLib_Init(), 0);
  EXPECT_EQ(GetBackBufferView().width, 800);
  EXPECT_EQ(GetBackBufferView().height, 600);
  EXPECT_EQ(SetGraphMode(1067, 600, 16, 60), 0);
  EXPECT_EQ(GetBackBufferView().width, 1067);
}

TEST(Window, InjectedFailuresKeepTheOldState) {
  HeadlessOptions options;
  options.failures.library_start = true;
  UseHeadless("", options);
  EXPECT_EQ(DxLib_Init(), -1);

  options.failures = {};
  options.failures.graph_mode = true;
  options.failures.window_mode = true;
  HeadlessBackend& backend = UseHeadless("", options);
  ASSERT_EQ(SetGraphMode(640, 480, 32, 60), 0);  // before the start it is only kept
  ASSERT_EQ(DxLib_Init(), 0);
  // With graph_mode failing, the back buffer keeps its 640 width; window_mode makes the switch to
  // full screen fail, but not the call for window mode.
  EXPECT_EQ(SetGraphMode(1280, 720, 32, 60), -1);
  EXPECT_EQ(GetBackBufferView().width, 640);
  EXPECT_EQ(ChangeWindowMode(false), -1);
  EXPECT_EQ(ChangeWindowMode(true), 0);
  backend.Failures().graph_mode = false;
  EXPECT_EQ(SetGraphMode(1280, 720, 32, 60), 0);
  EXPECT_EQ(GetBackBufferView().width, 1280);
}

TEST(Window, AGraphModeFailureForOneSizeLeavesOtherSizes) {
  HeadlessOptions options;
  // An empty return means the setting was accepted. This failure matches 1067x600 at any depth,
  // and other sizes still succeed.
  ASSERT_EQ(ApplyHeadlessSetting("fail=graph-mode:1067x600", options), "");
  UseHeadless("", options);
  ASSERT_EQ(SetGraphMode(800, 600, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  EXPECT_EQ(SetGraphMode(1067, 600, 32, 60), -1);
  EXPECT_EQ(SetGraphMode(1067, 600, 16, 60), -1);
  EXPECT_EQ(GetBackBufferView().width, 800);
  EXPECT_EQ(SetGraphMode(1366, 768, 32, 60), 0);
  EXPECT_EQ(GetBackBufferView().width, 1366);
}

TEST(Window, CallsAfterTheWindowClosedAreHarmless) {
  UseHeadless("1 close\n");
  ASSERT_EQ(DxLib_Init(), 0);
  // The close is scripted for frame 1: the first ProcessMessage still returns 0 and each later one
  // returns -1, while the other calls keep returning 0.
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(ScreenFlip(), 0);
  EXPECT_EQ(ChangeWindowMode(true), 0);
  EXPECT_EQ(SetGraphMode(640, 480, 32, 60), 0);
  EXPECT_EQ(SetWindowStyleMode(0), 0);
  EXPECT_EQ(SetWindowSizeExtendRate(1.0), 0);
  EXPECT_EQ(WaitKey(), 0);
  EXPECT_EQ(DxLib_End(), 0);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(DxLib_End(), 0);
}

TEST(Window, ScreenFlipWaitsForTheRetrace) {
  HeadlessOptions options;
  options.refresh_rate = 144;
  UseHeadless("", options);
  ASSERT_EQ(DxLib_Init(), 0);
  ScreenFlip();
  ScreenFlip();
  // Two retraces at 144 Hz take 2 × 1000 / 144 ≈ 13.9 ms, and the millisecond clock reads 13.
  EXPECT_EQ(PlatformClockMillis(), 13u);
}

TEST(Window, UnknownRefreshRatesReadAs60) {
  for (int reported : {0, 1, 59, 144}) {
    HeadlessOptions options;
    options.refresh_rate = reported;
    UseHeadless("", options);
    // Reported rates of 0 and 1 read as 60, while 59 and 144 are kept.
    EXPECT_EQ(GetRefreshRate(), reported <= 1 ? 60 : reported) << reported;
  }
}

TEST(Window, DesktopWorkAreaAndModesComeFromTheBackend) {
  HeadlessOptions options;
  ASSERT_EQ(ApplyHeadlessSetting("desktop=1366x768", options), "");
  ASSERT_EQ(ApplyHeadlessSetting("work-area=1366x728", options), "");
  ASSERT_EQ(ApplyHeadlessSetting("modes=1280x720x32,1366x768x16", options), "");
  UseHeadless("", options);
  int width = 0, height = 0;
  GetDesktopSize(&width, &height);
  EXPECT_EQ(width, 1366);
  EXPECT_EQ(height, 768);
  GetWorkAreaSize(&width, &height);
  EXPECT_EQ(height, 728);
  DisplayMode mode;
  // Modes are indexed from 0 in the order given, so index 1 is 1366x768x16; index 2 is past the
  // end and -1 is before the start.
  ASSERT_EQ(EnumDisplayMode(1, &mode), 0);
  EXPECT_EQ(mode.width, 1366);
  EXPECT_EQ(mode.bits, 16);
  EXPECT_EQ(EnumDisplayMode(2, &mode), -1);
  EXPECT_EQ(EnumDisplayMode(-1, &mode), -1);
}

TEST(Window, WaitKeyWaitsForReleaseThenAPress) {
  HeadlessBackend& backend = UseHeadless(
      "0 keydown Space\n"
      "3 keyup Space\n"
      "6 click left 1 1\n");
  ASSERT_EQ(DxLib_Init(), 0);
  // Space is held from frame 0, so WaitKey first waits for its release at frame 3 and then for the
  // click at frame 6.
  EXPECT_EQ(WaitKey(), 0);
  EXPECT_EQ(backend.Frame(), 6);
  EXPECT_EQ(GetMouseInput(), 1);
  // With nothing more to come it returns at once instead of hanging.
  EXPECT_EQ(WaitKey(), 0);
  EXPECT_LE(backend.Frame(), 8);
}

// The frames the scripted input counts are the frames that end: each turn of messages, whether
// the loop takes it or WaitKey does; a present alone ends none.
TEST(Window, EveryTurnOfMessagesEndsOneFrameAsTheInputCountsThem) {
  HeadlessBackend& backend = UseHeadless("2 keydown Space\n5 keyup Space\n");
  std::vector<int64_t> ended;
  SetFrameEndHook([&](int64_t frame) { ended.push_back(frame); });
  ASSERT_EQ(DxLib_Init(), 0);
  EXPECT_EQ(FramesDone(), 0);
  ScreenFlip();
  // FramesDone counts only message turns: after three flips and one turn it is 1.
  EXPECT_EQ(ProcessMessage(), 0);
  ScreenFlip();
  ScreenFlip();
  EXPECT_EQ(FramesDone(), 1);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(CheckHitKey(kKeySpace), 1) << "frame 2's input came with frame 2's end";
  WaitKey();
  EXPECT_EQ(FramesDone(), backend.Frame());
  // The hook saw frames 1 to 5 once each and in order; the last three ended inside WaitKey.
  EXPECT_EQ(ended, (std::vector<int64_t>{1, 2, 3, 4, 5}));
  SetFrameEndHook({});
}

TEST(Window, WindowScaleFollowsTheSetter) {
  UseHeadless();
  // A rate of 0 is refused, and 0.75 set before the start is kept through DxLib_Init.
  EXPECT_EQ(SetWindowSizeExtendRate(0.0), -1);
  EXPECT_EQ(SetWindowSizeExtendRate(0.75), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  EXPECT_EQ(GetWindowSizeExtendRate(), 0.75);
  SetWindowSizeExtendRate(1.5);
  EXPECT_EQ(GetWindowSizeExtendRate(), 1.5);
}

TEST(Window, ANewBackendStartsTheWindowAndTheInputOver) {
  UseHeadless("0 keydown Left Shift\n0 press left 5 6\n");
  ASSERT_EQ(SetGraphMode(800, 600, 32, 60), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  ASSERT_EQ(CheckHitKey(kKeyLeftShift), 1);
  DxLib_End();
  EXPECT_EQ(DxLib_Init(), -1);

  // The new backend drops the held Shift and the pressed button, and starts at a width of 640
  // instead of the 800 set before.
  HeadlessBackend& fresh = UseHeadless();
  EXPECT_EQ(CheckHitKey(kKeyLeftShift), 0);
  EXPECT_EQ(GetMouseInput(), 0);
  ASSERT_EQ(DxLib_Init(), 0);
  EXPECT_EQ(GetBackBufferView().width, 640);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(fresh.Frame(), 1);
}
