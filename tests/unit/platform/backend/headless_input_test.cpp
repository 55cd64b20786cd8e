/*
 * Tests the headless backend's scripted input, its settings parser and its injected failures.
 * StartWithInput parses a script of "frame verb arguments" lines, installs a backend with those
 * events and starts it. Frame 0's events can be read at once, and each PumpEvents moves to the
 * next frame and delivers that frame's events. The tests read them through the engine's polling
 * calls. ApplyHeadlessSetting returns an empty string when it accepts a setting, and each flag in
 * options.failures shows up in the backend call it names.
 */
#include <gtest/gtest.h>

#include "common/sjis.h"
#include "platform/graph.h"
#include "platform/headless_backend.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/key_input.h"
#include "platform/window.h"
#include "platform/window_menu.h"

namespace {

// Frame 0's events can already be read when this returns, before any PumpEvents.
HeadlessBackend& StartWithInput(const char* script, HeadlessOptions options = {}) {
  std::string error;
  auto events = ParseScriptedInput(script, &error);
  EXPECT_TRUE(events) << error;
  options.input = *events;
  SetBackend(std::make_unique<HeadlessBackend>(options));
  HeadlessBackend& backend = *CurrentHeadlessBackend();
  EXPECT_TRUE(backend.Start({}));
  return backend;
}

struct Seen {
  int x, y, buttons, wheel, shift;
};

Seen Poll() {
  Seen seen;
  GetMousePoint(&seen.x, &seen.y);
  seen.buttons = GetMouseInput();
  seen.wheel = GetMouseWheelRotVol();
  char keys[256];
  GetHitKeyStateAll(keys);
  seen.shift = keys[kKeyLeftShift];
  // Checks that the key array and CheckHitKey agree on left shift.
  EXPECT_EQ(seen.shift, CheckHitKey(kKeyLeftShift));
  return seen;
}

// Counts restore-callback calls; each case zeroes it after Start.
int gRestoreCalls = 0;

}  // namespace

TEST(HeadlessInput, EventsArriveInTheirFrames) {
  HeadlessBackend& backend = StartWithInput(
      "0 move 10 20\n"
      "1 click left 30 40\n"
      "2 wheel -2\n"
      "2 wheel 5\n"
      "3 key Left Shift\n"
      "4 press right 5 5\n"
      "6 release right 6 6\n");
  struct Frame {
    int x, y, buttons, wheel, shift;
  };
  // Frame 1's click shows button 1 for one frame. Frame 2's wheel events add up to -2 + 5 = 3. The
  // shift key shows in frame 3 only. The right press (2) holds through frame 5 until its release
  // in frame 6.
  const Frame expected[] = {{10, 20, 0, 0, 0}, {30, 40, 1, 0, 0}, {30, 40, 0, 3, 0},
                            {30, 40, 0, 0, 1}, {5, 5, 2, 0, 0},   {5, 5, 2, 0, 0},
                            {6, 6, 0, 0, 0}};
  for (int frame = 0; frame < 7; ++frame) {
    if (frame > 0) {
      ASSERT_TRUE(backend.PumpEvents());
    }
    ASSERT_EQ(backend.Frame(), frame);
    Seen seen = Poll();
    EXPECT_EQ(seen.x, expected[frame].x) << "frame " << frame;
    EXPECT_EQ(seen.y, expected[frame].y) << "frame " << frame;
    EXPECT_EQ(seen.buttons, expected[frame].buttons) << "frame " << frame;
    EXPECT_EQ(seen.wheel, expected[frame].wheel) << "frame " << frame;
    EXPECT_EQ(seen.shift, expected[frame].shift) << "frame " << frame;
  }
  // Once the last scripted event has been delivered, no more input can come.
  EXPECT_FALSE(backend.InputMayArrive());
}

// A press and its release in one frame gap: the press shows in the next read, the release in
// the read after, for buttons and keys alike; a press already read is released at once.
TEST(HeadlessInput, APressAndReleaseBetweenTwoReadsAreBothSeen) {
  HeadlessBackend& backend = StartWithInput(
      "1 press left 30 40\n"
      "1 release left 30 40\n"
      "3 keydown Left Shift\n"
      "3 keyup Left Shift\n"
      "5 press right 5 5\n"
      "6 release right 5 5\n");
  struct Frame {
    int buttons, shift;
  };
  // The left press and release share frame 1, so the button shows in frame 1 and is gone in frame
  // 2. The right press read in frame 5 is released in frame 6 as scripted.
  const Frame expected[] = {{0, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 0}, {2, 0}, {0, 0}};
  for (int frame = 0; frame < 7; ++frame) {
    if (frame > 0) {
      ASSERT_TRUE(backend.PumpEvents());
    }
    Seen seen = Poll();
    EXPECT_EQ(seen.buttons, expected[frame].buttons) << "frame " << frame;
    EXPECT_EQ(seen.shift, expected[frame].shift) << "frame " << frame;
  }
}

TEST(HeadlessInput, WheelReadWithoutClearingKeepsTheCount) {
  StartWithInput("0 wheel 2\n");
  // false reads without clearing, so the next call with true still sees 2 and clears it.
  EXPECT_EQ(GetMouseWheelRotVol(false), 2);
  EXPECT_EQ(GetMouseWheelRotVol(true), 2);
  EXPECT_EQ(GetMouseWheelRotVol(true), 0);
}

TEST(HeadlessInput, CloseEndsTheFrameItHappensIn) {
  HeadlessBackend& backend = StartWithInput("2 close\n");
  EXPECT_TRUE(backend.PumpEvents());  // frame 1
  EXPECT_TRUE(backend.PumpEvents());  // frame 2, which sees the close
  // After frame 2 sees the close, input may still arrive until the next pump reports the end.
  EXPECT_TRUE(backend.InputMayArrive());
  EXPECT_FALSE(backend.PumpEvents());
  EXPECT_FALSE(backend.PumpEvents());
  EXPECT_FALSE(backend.InputMayArrive());
}

TEST(HeadlessInput, DropsFocusTextAndMenu) {
  // Items are named in GBK and Shift-JIS. The script names the menu item in UTF-8 and matches the
  // Shift-JIS item.
  AddMenuItem_Name("", Gbk("保存"));
  AddMenuItem_Name("", Sjis("最大化"));
  // The field allows Esc cancel and is made active before Start, so frame 0's text goes into it.
  int field = MakeKeyInput(12, true, false, false, false);
  SetActiveKeyInput(field);
  HeadlessBackend& backend = StartWithInput(
      "0 drop /games/タイトル/_start.s\n"
      "0 text なまえ\n"
      "1 focus off\n"
      "1 menu 最大化\n"
      "2 key Return\n");
  ASSERT_EQ(GetDragFileNum(), 1);
  std::string path;
  EXPECT_EQ(GetDragFilePath(&path), 0);
  // The dropped path comes back in Shift-JIS.
  EXPECT_EQ(path, Sjis("/games/タイトル/_start.s"));
  // Each read takes one file, so a second read has nothing left and gives -1.
  EXPECT_EQ(GetDragFilePath(&path), -1);
  EXPECT_EQ(GetActiveFlag(), 1);

  ASSERT_TRUE(backend.PumpEvents());
  EXPECT_EQ(GetActiveFlag(), 0);
  EXPECT_EQ(CheckMenuItemSelect_Name(Sjis("最大化")), 1);
  EXPECT_EQ(CheckMenuItemSelect_Name(Gbk("保存")), 0);
  // The text is in the field, but the field has not ended until Return arrives in frame 2.
  EXPECT_EQ(CheckKeyInput(field), 0);

  ASSERT_TRUE(backend.PumpEvents());
  EXPECT_EQ(CheckKeyInput(field), 1);
  std::string name;
  EXPECT_EQ(GetKeyInputString(field, &name), 0);
  EXPECT_EQ(name, Sjis("なまえ"));
}

TEST(HeadlessInput, DropWithoutAnEngineFormIsUnreadable) {
  // The file name contains a character with no engine form.
  StartWithInput("0 drop /tmp/\xF0\x9F\x98\x80.s\n");
  EXPECT_EQ(GetDragFileNum(), 1);
  std::string path;
  EXPECT_EQ(GetDragFilePath(&path), -1);
  // A failed read still removes the file from the count.
  EXPECT_EQ(GetDragFileNum(), 0);
}

TEST(HeadlessSettings, ParseAndRefuse) {
  HeadlessOptions options;
  // Each call adds to the same options, so both fail= settings below set their flags.
  EXPECT_EQ(ApplyHeadlessSetting("refresh=144", options), "");
  EXPECT_EQ(ApplyHeadlessSetting("desktop=1366x768", options), "");
  EXPECT_EQ(ApplyHeadlessSetting("work-area=1366x728", options), "");
  EXPECT_EQ(ApplyHeadlessSetting("modes=800x600x32,1365x768x16", options), "");
  EXPECT_EQ(ApplyHeadlessSetting("fail=graph-mode,sound-start,close@9", options), "");
  EXPECT_EQ(ApplyHeadlessSetting("date=2024-02-29T23:59:58", options), "");
  EXPECT_EQ(ApplyHeadlessSetting("fail=device-reset@4,graphs-lost@6", options), "");
  EXPECT_EQ(ApplyHeadlessSetting("fail=missing-library:avcodec", options), "");
  EXPECT_EQ(options.refresh_rate, 144);
  EXPECT_EQ(options.desktop.width, 1366);
  EXPECT_EQ(options.work_area.height, 728);
  ASSERT_EQ(options.modes.size(), 2u);
  EXPECT_EQ(options.modes[1].width, 1365);
  EXPECT_EQ(options.modes[1].bits, 16);
  EXPECT_TRUE(options.failures.graph_mode);
  EXPECT_TRUE(options.failures.sound_start);
  EXPECT_FALSE(options.failures.window_mode);
  EXPECT_EQ(options.failures.close_at_frame, 9);
  EXPECT_EQ(options.start_date.Year, 2024);
  EXPECT_EQ(options.start_date.Day, 29);
  EXPECT_EQ(options.start_date.Sec, 58);
  EXPECT_EQ(options.failures.device_reset_at_frame, 4);
  EXPECT_EQ(options.failures.graphs_lost_at_frame, 6);
  EXPECT_EQ(options.failures.missing_libraries, std::vector<std::string>{"avcodec"});
  // graph-mode takes no argument, empty or not.
  EXPECT_NE(ApplyHeadlessSetting("fail=graph-mode:800", options), "");
  EXPECT_NE(ApplyHeadlessSetting("fail=graph-mode:", options), "");

  // Rejected in turn: a negative or non-numeric rate, a size without height or with zero width, a
  // mode without bits, an unknown failure, a missing, zero or non-numeric frame, an empty library
  // name, an unknown key, no '=', an unreadable input file, 29 February 2023, hour 24, a space
  // instead of T, an unpadded month, a signed year and year 0.
  for (const char* bad :
       {"refresh=-1", "refresh=fast", "desktop=1366", "desktop=0x768", "modes=800x600",
        "fail=everything", "fail=close@", "fail=missing-library:", "fail=device-reset@0",
        "fail=graphs-lost@x", "colour=red", "refresh", "input=/no/such/file",
        "date=2023-02-29T00:00:00", "date=2024-01-01T24:00:00", "date=2024-01-01 00:00:00",
        "date=2024-1-01T00:00:00", "date=+024-01-01T00:00:00", "date=0000-01-01T00:00:00"}) {
    EXPECT_NE(ApplyHeadlessSetting(bad, options), "") << bad;
  }
}

TEST(HeadlessFailures, InjectedFailuresReachTheirCallers) {
  HeadlessOptions options;
  options.failures.library_start = true;
  HeadlessBackend failing(options);
  // library_start makes Start itself fail.
  EXPECT_FALSE(failing.Start({}));

  options.failures = {};
  options.failures.graph_mode = true;
  options.failures.window_mode = true;
  options.failures.sound_start = true;
  options.failures.close_at_frame = 1;
  options.failures.missing_libraries = {"avcodec"};
  HeadlessBackend backend(options);
  ASSERT_TRUE(backend.Start({}));
  WindowSettings settings;
  EXPECT_FALSE(backend.ApplyGraphMode(settings));
  // window_mode fails only a switch to fullscreen; the windowed settings still apply.
  EXPECT_TRUE(backend.ApplyWindowMode(settings));
  settings.windowed = false;
  EXPECT_FALSE(backend.ApplyWindowMode(settings));
  EXPECT_TRUE(backend.SoundStartFails());
  EXPECT_TRUE(backend.LibraryMissing("avcodec"));
  EXPECT_FALSE(backend.LibraryMissing("avformat"));
  EXPECT_TRUE(backend.PumpEvents());
  // With close_at_frame 1, the pump into frame 1 still succeeds and the next one ends.
  EXPECT_FALSE(backend.PumpEvents());
}

// A device reset loses every graph in the message processing of its frame and calls the restore
// callback; lost graphs alone call nothing.
TEST(HeadlessFailures, DeviceResetAndLostGraphsComeInTheirFrame) {
  SetRestoreGraphCallback([] { ++gRestoreCalls; });
  struct Case {
    int64_t reset_at, lost_at;
    int restores;
  };
  // The first case resets the device at frame 2 and should restore once. The second case only
  // loses graphs at frame 2 and should restore nothing.
  for (Case c : {Case{2, -1, 1}, Case{-1, 2, 0}}) {
    HeadlessOptions options;
    options.failures.device_reset_at_frame = c.reset_at;
    options.failures.graphs_lost_at_frame = c.lost_at;
    HeadlessBackend backend(options);
    ASSERT_TRUE(backend.Start({}));
    gRestoreCalls = 0;
    int graph = MakeGraph(1, 1);
    EXPECT_TRUE(backend.PumpEvents());
    EXPECT_EQ(GetGraphSize(graph, nullptr, nullptr), 0) << "frame 1 keeps its graphs";
    EXPECT_TRUE(backend.PumpEvents());
    // -1 shows the graph handle no longer works after frame 2.
    EXPECT_EQ(GetGraphSize(graph, nullptr, nullptr), -1);
    EXPECT_EQ(gRestoreCalls, c.restores);
    EXPECT_TRUE(backend.PumpEvents());
    EXPECT_EQ(gRestoreCalls, c.restores) << "once";
  }
  // Cleared here as well as in OnTestStart, so the lambda never reaches a later test.
  SetRestoreGraphCallback(nullptr);
}
