/*
 * Exercises the frame loop through what it visibly does. Per-frame tests set globals, run one
 * RunFrame, and compare the ordered names logged in FrameCallLog or read V1, which the installed
 * script sets. Timing tests start a headless backend at a chosen refresh rate, make DrawScreen
 * sleep, and read gFramesBehind and gFrameCounter after PresentFrame, RunFrameLoop or
 * RunIdleFrame. The fixture turns recording on in SetUp and off in TearDown. The last test checks
 * the order of the steps in ShutDownGame.
 */
#include "core/loop/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../frame_test_support.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/loop/frame_clock.h"
#include "core/pictures/debug_panes.h"
#include "platform/registry.h"
#include "script/compiled_script.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "script_assembler.h"
#include "temp_dir.h"

namespace {

using Calls = std::vector<std::string>;

// Slot 0 runs a script that sets V1 to 5 and then ends the scene.
void InstallScript() {
  ScriptAssembler script;
  script.Assign(Compare(1, 0xF5, 5));
  script.End();
  static std::vector<uint8_t> bytes;
  bytes = script.Build();
  auto parsed = ParseCompiledScript(bytes);
  // An ASSERT in a helper returns only from InstallScript, so after a parse failure the calling
  // test keeps running.
  ASSERT_TRUE(parsed);
  StoreCompiledScript(gScriptSlots[0], *parsed);
  gScriptSlots[0].pc = 0;
}

// The calls of one RunFrame.
Calls CallsOfOneFrame() {
  FrameCallLog().clear();
  RunFrame();
  return FrameCallLog();
}

int64_t Now() {
  return static_cast<int64_t>(GetNowMillis());
}

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordFrameCalls(); }
  void TearDown() override { StopRecordingFrameCalls(); }
};

}  // namespace

// Three states each leave the frame with only sound, input and drawing: scene 2 with
// gEffectRunning 2, gConfirmKind 3, and input reported as used.
TEST_F(FrameLoopTest, FramesWhereOnlyTheDrawingFollows) {
  const Calls only_drawing = {"UpdateSound", "PollInput", "DrawScreen"};
  gSceneMode = 2;
  gEffectRunning = 2;
  EXPECT_EQ(CallsOfOneFrame(), only_drawing);
  gEffectRunning = 0;
  gConfirmKind = 3;
  EXPECT_EQ(CallsOfOneFrame(), only_drawing);
  gConfirmKind = 0;
  // This hook logs PollInput itself, because it replaces the recorder that would otherwise log it.
  gPollInputTestHook = [] {
    FrameCallLog().push_back("PollInput");
    return true;
  };
  EXPECT_EQ(CallsOfOneFrame(), only_drawing);
}

TEST_F(FrameLoopTest, UsedInputKeepsAReadyScriptFromStepping) {
  InstallScript();
  gSceneMode = 1;
  gPollInputTestHook = [] { return true; };
  RunFrame();
  EXPECT_EQ(gVarV[1], 0);
  // This hook reports unused input without logging. PollInput is therefore missing from the list,
  // while RunManpus runs and the script steps to V1 = 5.
  gPollInputTestHook = [] { return false; };
  EXPECT_EQ(CallsOfOneFrame(), (Calls{"UpdateSound", "RunManpus", "DrawScreen"}));
  EXPECT_EQ(gVarV[1], 5);
}

// Overlays 2, 4 and 6 tick their own screen instead of the scene, and overlays 1, 3 and 5 tick
// nothing. Overlay 9 with scene 4 runs the manpus and then the battle hook. With no overlay, only
// scenes 2 and 7 tick anything.
TEST_F(FrameLoopTest, OverlayInFrontOrElseTheSceneTicks) {
  const struct {
    int overlay;
    int scene;
    Calls tick;
  } cases[] = {
      {2, 2, {"TickBacklogList"}},
      {4, 2, {"TickConfigScreen"}},
      {6, 2, {"TickTitleOverlay"}},
      {1, 2, {}},
      {3, 2, {}},
      {5, 2, {}},
      {7, 2, {"RunManpus"}},
      {9, 4, {"RunManpus", "TickBattleHook"}},
      {0, 2, {"RunManpus"}},
      {0, 3, {}},
      {0, 5, {}},
      {0, 9, {}},
      {0, 0, {}},
      {0, 7, {"UpdateStaffRoll"}},
  };
  for (const auto& c : cases) {
    gOverlayScreen = c.overlay;
    // This is set equal to the current overlay so the frame sees no change of overlay, which would
    // add a quick-button refresh.
    gPreviousOverlayScreen = c.overlay;
    gSceneMode = c.scene;
    Calls expected = {"UpdateSound", "PollInput"};
    expected.insert(expected.end(), c.tick.begin(), c.tick.end());
    expected.push_back("DrawScreen");
    EXPECT_EQ(CallsOfOneFrame(), expected) << c.overlay << " " << c.scene;
  }
}

TEST_F(FrameLoopTest, ClosedOverlayRefreshesTheQuickButtonsOnce) {
  gSceneMode = 3;
  gOverlayScreen = 2;
  // This frame records overlay 2 as seen. Closing the overlay makes the next frame hit-test the
  // quick buttons, and the frame after that does not repeat it.
  RunFrame();
  gOverlayScreen = 0;
  EXPECT_EQ(CallsOfOneFrame(),
            (Calls{"UpdateSound", "PollInput", "HitTestQuickButtons", "DrawScreen"}));
  EXPECT_EQ(CallsOfOneFrame(), (Calls{"UpdateSound", "PollInput", "DrawScreen"}));
}

TEST_F(FrameLoopTest, StaffRollAsksTheScriptForOneStep) {
  InstallScript();
  gSceneMode = 7;
  gWaitState = 1;  // a step runs even though the roll holds a wait
  RunFrame();
  EXPECT_EQ(gVarV[1], 0);
  // Raising the request and clearing the wait lets the next frame step the script once, to V1 = 5.
  gStaffRollNeedsLine = 1;
  gWaitState = 0;
  RunFrame();
  EXPECT_EQ(gVarV[1], 5);
}

TEST_F(FrameLoopTest, SleepCountsDownSixteenMillisecondsATick) {
  InstallScript();
  gSceneMode = 1;
  gWaitTimer = 100;
  std::vector<int> left;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(CallsOfOneFrame(), (Calls{"UpdateSound", "PollInput", "DrawScreen"}));
    left.push_back(gWaitTimer);
  }
  // The timer drops 16 ms per frame from 100: 84, 68, 52, 36, 20, 4, and then 0 rather than -12.
  // The script steps in none of these frames.
  EXPECT_EQ(left, (std::vector<int>{84, 68, 52, 36, 20, 4, 0}));
  EXPECT_EQ(gVarV[1], 0);
  gWaitTimer = 100;
  // Two frames behind make this one frame count three ticks: 100 - 3 x 16 = 52.
  gFramesBehind = 2;
  RunFrame();
  EXPECT_EQ(gWaitTimer, 52);
}

TEST_F(FrameLoopTest, TheFrameEndsVoiceSoundAndZoomWaits) {
  static bool voice = false;
  static bool sound = false;
  gStageCalls.IsVoicePlaying.Bind([] { return voice; });
  gStageCalls.IsSoundEffectPlaying.Bind([] { return sound; });
  // Reading the rows by wait state: 3 ends once the voice is silent, whatever the sound; 4 ends
  // once the sound effect is silent; 5 ends only with both silent; 7 ends once no zoom frames are
  // left, even with voice and sound playing; 6 stays.
  const struct {
    int wait;
    bool voice;
    bool sound;
    int zoom;
    int after;
  } cases[] = {
      {3, true, false, 0, 3},  {3, false, true, 0, 0},  {4, false, true, 0, 4},
      {4, true, false, 0, 0},  {5, true, false, 0, 5},  {5, false, true, 0, 5},
      {5, false, false, 0, 0}, {7, false, false, 3, 7}, {7, true, true, 0, 0},
      {6, false, false, 0, 6},
  };
  gSceneMode = 1;
  for (const auto& c : cases) {
    voice = c.voice;
    sound = c.sound;
    gSystemVariables[SysBackgroundZoomFrames] = c.zoom;
    gWaitState = c.wait;
    EXPECT_EQ(CallsOfOneFrame(), (Calls{"UpdateSound", "PollInput", "RunManpus", "DrawScreen"}));
    EXPECT_EQ(gWaitState, c.after) << c.wait << " " << c.voice << c.sound << c.zoom;
  }
}

TEST_F(FrameLoopTest, SkipModeEndsPageWaitsAndTheScriptRunsOn) {
  InstallScript();
  gSceneMode = 1;
  gSkipMode = 1;
  gWaitState = 1;
  // Skip mode ends a wait 1 with a ClearMessage, and the script steps in the same frame to V1 = 5.
  EXPECT_EQ(CallsOfOneFrame(),
            (Calls{"UpdateSound", "PollInput", "ClearMessage", "RunManpus", "DrawScreen"}));
  EXPECT_EQ(gWaitState, 0);
  EXPECT_EQ(gVarV[1], 5);
  gWaitState = 2;
  gSceneMode = 1;  // the script's END halted the scene
  gScriptSlots[0].pc = 0;
  gVarV[1] = 0;
  EXPECT_EQ(CallsOfOneFrame(), (Calls{"UpdateSound", "PollInput", "RunManpus", "DrawScreen"}));
  EXPECT_EQ(gVarV[1], 5);
}

TEST_F(FrameLoopTest, AutoModeCountsDownAFullyShownPageAndWaitsForTheVoice) {
  static bool voice = false;
  gStageCalls.IsVoicePlaying.Bind([] { return voice; });
  gSceneMode = 1;
  gAutoMode = 1;
  gWaitState = 1;
  gAutoWait = 2;
  // The count goes from 2 to 1. While the voice plays, the count and the wait both hold. Once the
  // voice is silent, the count runs out, the page is cleared and the wait ends.
  EXPECT_EQ(CallsOfOneFrame(), (Calls{"UpdateSound", "PollInput", "RunManpus", "DrawScreen"}));
  EXPECT_EQ(gAutoWait, 1);
  voice = true;
  RunFrame();
  EXPECT_EQ(gAutoWait, 1);
  EXPECT_EQ(gWaitState, 1);
  voice = false;
  EXPECT_EQ(CallsOfOneFrame(),
            (Calls{"UpdateSound", "PollInput", "ClearMessage", "RunManpus", "DrawScreen"}));
  EXPECT_EQ(gWaitState, 0);

  // A wait 2 goes on without clearing the page; a page still being revealed, auto mode off or
  // a wait of 0 frames keep waiting.
  const struct {
    int wait, text_state, auto_mode, auto_wait, wait_after, auto_wait_after;
  } cases[] = {{2, 0, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 1}, {1, 0, 1, 0, 1, 0}};
  for (const auto& c : cases) {
    gWaitState = c.wait;
    gTextState = c.text_state;
    gAutoMode = c.auto_mode;
    gAutoWait = c.auto_wait;
    EXPECT_EQ(CallsOfOneFrame(), (Calls{"UpdateSound", "PollInput", "RunManpus", "DrawScreen"}));
    EXPECT_EQ(gWaitState, c.wait_after);
    EXPECT_EQ(gAutoWait, c.auto_wait_after);
  }
}

// At 60, 100, 144 and 22 Hz each present carries one logical frame, and at 30 Hz it carries two.
// At 25 Hz most presents carry two, with a third where counters 3 and 7 repeat, giving 18 logical
// frames over 8 presents. In every mode gFrameCounter ends at 8.
TEST_F(FrameLoopTest, LogicalFramesPerPresentInEachMode) {
  const struct {
    int rate;
    std::vector<uint32_t> counters;  // gFrameCounter at each logical frame
  } cases[] = {
      {60, {0, 1, 2, 3, 4, 5, 6, 7}},
      {100, {0, 1, 2, 3, 4, 5, 6, 7}},
      {144, {0, 1, 2, 3, 4, 5, 6, 7}},
      {22, {0, 1, 2, 3, 4, 5, 6, 7}},
      {30, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
      {25, {0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7}},
  };
  for (const auto& c : cases) {
    StartHeadless(c.rate);
    gFrameCounter = 0;
    static std::vector<uint32_t> counters;
    counters.clear();
    gStageCalls.DrawScreen.Bind([] { counters.push_back(gFrameCounter); });
    std::vector<int64_t> presented;
    RunFrameLoop({8, [&](int64_t frames) { presented.push_back(frames); }, {}});
    EXPECT_EQ(counters, c.counters) << c.rate;
    EXPECT_EQ(presented, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(gFrameCounter, 8u);
  }
}

TEST_F(FrameLoopTest, LagOfTheFrameIsItsTicksUpToTen) {
  StartHeadless(60);
  static int work = 0;
  gStageCalls.DrawScreen.Bind([] { Sleep(work); });
  // With 16 ms ticks, 40 ms is 2 whole ticks and 170 ms is 10, the most kept. 176 ms is 11 ticks
  // and 300 ms is more, so in those rows the lag is dropped to 0.
  for (auto [ms, behind] : {std::pair{5, 0}, {40, 2}, {170, 10}, {176, 0}, {300, 0}}) {
    work = ms;
    int32_t seen = -1;
    RunFrameLoop({FramesDone() + 1, [&](int64_t) { seen = gFramesBehind; }, {}});
    EXPECT_EQ(seen, behind) << ms;
  }
}

// At 1000 Hz the present ends on the next whole millisecond, so a frame that started `ms`
// milliseconds before a retrace has taken ms + 1 by the end of its present.
TEST_F(FrameLoopTest, FastDisplaysSleepShortFramesAndCatchUpLongOnes) {
  StartHeadless(1000);
  ASSERT_EQ(gFrameMode, 0);
  const struct {
    int64_t started_ago;
    int64_t frame_time;  // until the present returns
    int32_t behind_after;
  } cases[] = {
      {0, 1, 1},      // 1 ms: no sleep
      {7, 16, 1},     // 8 ms: sleeps 8
      {14, 30, 1},    // 15 ms: sleeps 15
      {15, 16, 1},    // exactly 16: neither
      {16, 17, 2},    // 17 ms: one more tick
      {39, 40, 3},    // 40 ms: two more ticks
      {400, 401, 0},  // past 20 ticks: dropped
  };
  for (const auto& c : cases) {
    ScreenFlip();
    int64_t retrace = Now();
    gFrameStartTime = retrace - c.started_ago;
    // Every row starts one frame behind. Extra ticks add to that, and a frame past 20 ticks resets
    // it to 0.
    gFramesBehind = 1;
    PresentFrame();
    EXPECT_EQ(Now() - gFrameStartTime, c.frame_time) << c.started_ago;
    EXPECT_EQ(gFramesBehind, c.behind_after) << c.started_ago;
  }
}

TEST_F(FrameLoopTest, ExtraFramesOfSlowDisplaysCountTheLagLessOne) {
  StartHeadless(30);
  // At 30 Hz the lag is its whole 16 ms ticks less one: 40 ms is 2 ticks, giving 1; 200 ms is 12,
  // giving 11; 20 ms is 1, giving 0. 400 ms is dropped to 0. Each present draws once, however late
  // it is.
  for (auto [ago, behind] : {std::pair{0, 0}, {20, 0}, {40, 1}, {200, 11}, {400, 0}}) {
    FrameCallLog().clear();
    gFrameStartTime = Now() - ago;
    gFramesBehind = 5;
    PresentFrame();
    EXPECT_EQ(std::count(FrameCallLog().begin(), FrameCallLog().end(), "DrawScreen"), 1);
    EXPECT_EQ(gFramesBehind, behind) << ago;
  }
}

TEST_F(FrameLoopTest, IdleFrameDrawsAndPresentsWithoutScriptProgress) {
  InstallScript();
  gSceneMode = 1;
  StartHeadless(60);
  static int work = 0;
  gStageCalls.DrawScreen.Bind([] {
    FrameCallLog().push_back("DrawScreen");
    Sleep(work);
  });
  // Idle frames keep at most 8 ticks: 143 ms is 8 ticks and is kept, while 144 ms is 9 and drops
  // to 0. The return value matches gFramesBehind.
  for (auto [ms, behind] : {std::pair{3, 0}, {15, 0}, {16, 1}, {40, 2}, {143, 8}, {144, 0}}) {
    work = ms;
    FrameCallLog().clear();
    EXPECT_EQ(RunIdleFrame(), behind) << ms;
    EXPECT_EQ(gFramesBehind, behind);
    // Input is polled before the sound update here, the reverse of RunFrame, and nothing steps the
    // script, so V1 stays 0.
    EXPECT_EQ(FrameCallLog(), (Calls{"PollInput", "UpdateSound", "DrawScreen"}));
  }
  EXPECT_EQ(gVarV[1], 0);
}

TEST_F(FrameLoopTest, AClosedWindowEndsTheLoopBeforeThePresent) {
  HeadlessFailures close_early;
  close_early.close_at_frame = 3;
  StartHeadless(60, close_early);
  int draws = 0;
  static int* counter = nullptr;
  counter = &draws;
  gStageCalls.DrawScreen.Bind([] { ++*counter; });
  int64_t presented = 0;
  RunFrameLoop({-1, [&](int64_t frames) { presented = frames; }, {}});
  EXPECT_EQ(presented, 3);
  // The fourth frame is drawn, and then the closed window ends the loop before that frame's
  // present. Draws therefore run one ahead of both presents and gFrameCounter.
  EXPECT_EQ(draws, 4);
  EXPECT_EQ(gFrameCounter, 3u);
}

// A message box's wait for a key ends frames too; the limit and the loop's hook count them.
TEST_F(FrameLoopTest, TheFrameLimitCountsTheFramesAKeyIsWaitedFor) {
  HeadlessOptions options;
  std::string error;
  options.input = *ParseScriptedInput("4 key Return\n", &error);
  SetBackend(std::make_unique<HeadlessBackend>(std::move(options)));
  DxLib_Init();
  MeasureRefreshRate();
  gFrameCounter = 0;
  gStageCalls.DrawScreen.Bind([] {
    // The frame drawn while gFrameCounter is 1 waits for a key. The hook's count then jumps from 1
    // to 5, and the limit of 6 is reached after only three presents.
    if (gFrameCounter == 1) WaitKey();
  });
  std::vector<int64_t> presented;
  RunFrameLoop({6, [&](int64_t frames) { presented.push_back(frames); }, {}});
  EXPECT_EQ(presented, (std::vector<int64_t>{1, 5, 6}));
}

TEST_F(FrameLoopTest, QuitRequestEndsTheLoopBeforeTheNextFrame) {
  StartHeadless(60);
  // The frame that raises the request is still presented, and the loop stops before starting
  // another.
  gStageCalls.DrawScreen.Bind([] { gQuitRequested = gFrameCounter == 4 ? 1 : 0; });
  int64_t presented = 0;
  RunFrameLoop({-1, [&](int64_t frames) { presented = frames; }, {}});
  EXPECT_EQ(presented, 5);
}

TEST_F(FrameLoopTest, TheStartHookRunsOnceBeforeTheFirstFrameIsDrawn) {
  StartHeadless(60);
  static std::vector<std::string> events;
  events.clear();
  gStageCalls.DrawScreen.Bind([] { events.push_back("draw"); });
  RunFrameLoop(
      {2, [](int64_t) { events.push_back("presented"); }, [] { events.push_back("start"); }});
  EXPECT_EQ(events, (std::vector<std::string>{"start", "draw", "presented", "draw", "presented"}));
}

TEST_F(FrameLoopTest, ShutDownWritesLogsThenLeavesFullScreenThenSaves) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  gRegistryKey = "Test";
  gRegistrySection = "Game";
  StartHeadless(60);
  gSequenceLogLines.emplace(std::vector<std::string>{"_start"});
  gScreenMode = 1;
  gManpuHold = 1;
  gSystemDataLoaded = true;
  static std::vector<std::string> seen;
  // The hook notes whether the log file exists at the moment of the switch. It also sets
  // gScreenMode, so the next ShutDownGame starts in a window.
  gSetScreenModeTestHook = [](int mode) {
    seen.push_back("SetScreenMode " + std::to_string(mode) + " logs " +
                   (std::filesystem::exists("_LOG_SEQ.TXT") ? "written" : "missing"));
    gScreenMode = mode;
  };
  gUiCalls.SaveGame.Bind([](int slot) {
    seen.push_back("SaveGame " + std::to_string(slot) + " hold " + std::to_string(gManpuHold) +
                   " CFG_SCR " +
                   std::to_string(RegIniFile("Test").ReadInteger("Game", "CFG_SCR", -1)));
  });
  ShutDownGame();
  // The logs are written before full screen is left. The save comes last, with the hold cleared
  // and CFG_SCR already holding 1, the mode the game was in.
  EXPECT_EQ(seen, (std::vector<std::string>{"SetScreenMode 0 logs written",
                                            "SaveGame 0 hold 0 CFG_SCR 1"}));
  EXPECT_EQ(ProcessMessage(), -1);  // the library has ended

  seen.clear();
  ShutDownGame();  // in a window: no mode change, nothing stored
  EXPECT_EQ(seen, (std::vector<std::string>{"SaveGame 0 hold 0 CFG_SCR 1"}));

  seen.clear();
  gSystemDataLoaded = false;
  ShutDownGame();  // the file was never read: it is left as it is
  EXPECT_EQ(seen, std::vector<std::string>{});
}
