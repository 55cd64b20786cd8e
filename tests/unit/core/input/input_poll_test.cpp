/*
 * Drives PollInput through a headless backend fed with scripted events, and checks what reaches
 * the scene handlers, the mouse and key globals and the window state. Each test ties its events to
 * frame numbers, and Poll advances the backend to that frame before polling once, so a second Poll
 * at the same number polls again with no new events. The tests show one input used per poll and
 * the rest kept for the next poll: a press before a release that came with it, the wheel before
 * keys, a drop before a press, and a key edge after a press.
 */
#include "core/input/input_poll.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../input_test_support.h"
#include "common/confirm_texts.h"
#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "common/sjis.h"
#include "common/window_menu_names.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/game_config.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/loop/frame_clock.h"
#include "platform/headless_backend.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/window.h"
#include "platform/window_menu.h"
#include "script/call_stack.h"
#include "script/interpreter.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "script_assembler.h"
#include "temp_dir.h"

namespace {

using Calls = std::vector<std::string>;

// A started headless library fed with scripted input; Poll(n) runs the poll of frame n, whose
// events have arrived. The frame counter stays off the every-8th-frame pointer re-send.
class InputPollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartInScriptScene();
    gFrameCounter = 1;
  }

  // Parses the script into events and fails the test with the parser's message on bad input; it
  // then installs a fresh headless backend that replays them, and DxLib_Init must return 0 before
  // any poll.
  void Start(const char* script) {
    std::string error;
    auto events = ParseScriptedInput(script, &error);
    ASSERT_TRUE(events) << error;
    HeadlessOptions options;
    options.input = *events;
    SetBackend(std::make_unique<HeadlessBackend>(std::move(options)));
    ASSERT_EQ(DxLib_Init(), 0);
  }

  // Runs ProcessMessage until the backend reaches the frame, so every event scripted up to it has
  // arrived; if the backend is already there, no frame passes. Clearing the recorded calls first
  // means each check sees only this poll's calls. In these tests the result is true after a used
  // press, release, key, wheel turn or drop, and false for a bare move.
  bool Poll(int64_t frame) {
    while (CurrentHeadlessBackend()->Frame() < frame) ProcessMessage();
    RecordedCalls().clear();
    return PollInput();
  }
};

TEST_F(InputPollTest, PressesReleasesAndMovesReachTheScene) {
  gSceneMode = 9;
  Start(
      "0 move 30 40\n"
      "1 press left 30 40\n"
      "2 release left 31 40\n");
  EXPECT_FALSE(Poll(0));
  EXPECT_EQ(RecordedCalls(), Calls{"HandleSelTreeHover"});
  EXPECT_EQ(gMouseX, 30);
  // The press is where the move left the pointer, so no hover comes; StopVoice precedes the click,
  // and both gMouseButtons and the system variable hold the left bit.
  EXPECT_TRUE(Poll(1));
  EXPECT_EQ(RecordedCalls(), (Calls{"StopVoice", "HandleSelTreeClick 1"}));
  EXPECT_EQ(gMouseButtons, 1);
  EXPECT_EQ(gSystemVariables[SysMouseButtons], 1);
  // The release is 1 pixel right of the press, so a hover comes before it.
  EXPECT_TRUE(Poll(2));
  EXPECT_EQ(RecordedCalls(), (Calls{"HandleSelTreeHover", "HandleSelTreeRelease"}));
  EXPECT_EQ(gMouseButtons, 0);
  gFrameCounter = 8;  // the pointer is handed out again every 8th frame
  // No events arrive here, yet the pointer is handed out as a hover; the poll still returns false.
  EXPECT_FALSE(Poll(3));
  EXPECT_EQ(RecordedCalls(), Calls{"HandleSelTreeHover"});
}

TEST_F(InputPollTest, PointerIsInGameScreenPixels) {
  gScreenOriginX = 80;
  gScreenOriginY = 20;
  Start("0 move 70 25\n");
  Poll(0);
  EXPECT_EQ(gRawMouseX, 70);
  EXPECT_EQ(gRawMouseY, 25);
  // Game-screen pixels are raw minus origin: 70 - 80 = -10 and 25 - 20 = 5, so the pointer can sit
  // left of the game screen.
  EXPECT_EQ(gMouseX, -10);
  EXPECT_EQ(gMouseY, 5);
}

TEST_F(InputPollTest, InactiveWindowIgnoresInputUntilItIsActiveAgain) {
  gSceneMode = 9;
  Start(
      "0 focus off\n"
      "0 press left 5 5\n"
      "0 keydown Left Ctrl\n"
      "1 focus on\n");
  // While the window has no focus, the press and the Ctrl key are neither handled nor dropped.
  EXPECT_FALSE(Poll(0));
  EXPECT_TRUE(RecordedCalls().empty());
  EXPECT_EQ(gMouseButtons, 0);
  EXPECT_EQ(gSkipMode, 0);
  // Once focus is back, the held press is handled first, with a hover for the pointer at 5,5.
  EXPECT_TRUE(Poll(1));
  EXPECT_EQ(RecordedCalls(), (Calls{"HandleSelTreeHover", "StopVoice", "HandleSelTreeClick 1"}));
  EXPECT_TRUE(Poll(1));  // the key edge kept for the poll after
  EXPECT_EQ(gSkipKeyHeld, 1);
}

TEST_F(InputPollTest, AReleaseThatComesWithAUsedPressIsHandledNextFrame) {
  gSceneMode = 9;
  Start(
      "0 press left 5 5\n"
      "1 release left 5 5\n"
      "1 press right 5 5\n");
  EXPECT_TRUE(Poll(0));
  // At frame 1 the right press is handled while the left release waits, so gMouseButtons shows
  // both bits (1 | 2 = 3) and the system variable only the pressed button.
  EXPECT_TRUE(Poll(1));
  EXPECT_EQ(RecordedCalls(), Calls{"HandleSelTreeClick 2"});
  EXPECT_EQ(gMouseButtons, 3);
  EXPECT_EQ(gSystemVariables[SysMouseButtons], 2);
  // This poll handles the held-back left release and leaves the right bit.
  EXPECT_TRUE(Poll(2));
  EXPECT_EQ(RecordedCalls(), Calls{"HandleSelTreeRelease"});
  EXPECT_EQ(gMouseButtons, 2);
}

// A click or a key tap whose press and release both fall in one frame gap is a press in the
// next poll and a release in the one after.
TEST_F(InputPollTest, APressAndReleaseInOneFrameGapAreSeenInTwoPolls) {
  gSceneMode = 9;
  Start(
      "1 press left 5 5\n"
      "1 release left 5 5\n"
      "3 keydown Return\n"
      "3 keyup Return\n");
  EXPECT_TRUE(Poll(1));
  EXPECT_EQ(RecordedCalls(), (Calls{"HandleSelTreeHover", "StopVoice", "HandleSelTreeClick 1"}));
  EXPECT_TRUE(Poll(2));
  EXPECT_EQ(RecordedCalls(), Calls{"HandleSelTreeRelease"});
  EXPECT_EQ(gMouseButtons, 0);
  gSceneMode = 0;
  gWaitState = 2;
  // In scene 0 with wait state 2, the Return tap of frame 3 is used as a click; the key is handed
  // out as down now and as up on the next poll.
  EXPECT_TRUE(Poll(3));
  EXPECT_EQ(gWaitState, 0) << "Return acts as a click";
  EXPECT_EQ(gDeliveredKeys[kKeyReturn], 1);
  Poll(4);
  EXPECT_EQ(gDeliveredKeys[kKeyReturn], 0);
}

TEST_F(InputPollTest, ACtrlReleaseThatComesWithAUsedEnterIsHandledNextFrame) {
  gSceneMode = 0;
  gWaitState = 2;
  Start(
      "0 keydown Left Ctrl\n"
      "1 keyup Left Ctrl\n"
      "1 keydown Return\n");
  // Left Ctrl down turns skip mode on and marks Ctrl held.
  EXPECT_TRUE(Poll(0));
  EXPECT_EQ(gSkipMode, 1);
  EXPECT_EQ(gCtrlHeld, 1);
  // The Return is used this poll; gCtrlHeld already shows the key up, but gSkipKeyHeld stays 1
  // until the Ctrl release is handled on the next poll, which ends skip mode.
  EXPECT_TRUE(Poll(1));
  EXPECT_EQ(gWaitState, 0);
  EXPECT_EQ(gCtrlHeld, 0);
  EXPECT_EQ(gSkipKeyHeld, 1);
  EXPECT_TRUE(Poll(2));
  EXPECT_EQ(gSkipMode, 0);
  EXPECT_EQ(gSkipKeyHeld, 0);
  // Nothing is left to hand out, so the poll uses nothing.
  EXPECT_FALSE(Poll(3));
}

TEST_F(InputPollTest, WheelBeforeKeysAndEscAndEnterActAsClicks) {
  gWaitState = 1;
  gSettings[SettingClickKeepsVoice] = 1;
  Start(
      "0 wheel 1\n"
      "0 key Return\n"
      "2 key Escape\n");
  EXPECT_TRUE(Poll(0));  // the wheel up opens the page-back; the key waits
  EXPECT_EQ(RecordedCalls(), (Calls{"CompleteMessageReveal", "EnterBacklogPageBack"}));
  // Polling the same frame again hands out the Return; the voice-keeping setting keeps StopVoice
  // out, and the message is cleared, which ends wait state 1.
  EXPECT_TRUE(Poll(0));
  EXPECT_EQ(RecordedCalls(), (Calls{"ClickSystemPopup 1", "ClickQuickButton 1", "ClearMessage"}));
  EXPECT_EQ(gWaitState, 0);
  // Frame 1 brings no events.
  EXPECT_FALSE(Poll(1));
  EXPECT_TRUE(RecordedCalls().empty());
  EXPECT_TRUE(Poll(2));  // a right click, which the wait rules leave; the key is used all the same
  EXPECT_EQ(RecordedCalls(), (Calls{"ClickSystemPopup 2", "ClickQuickButton 2"}));
}

TEST_F(InputPollTest, ADroppedScriptStartsAfreshAndOtherFilesChangeNothing) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  ScriptAssembler script;
  script.End();
  dir.Write("zt_scr.zlk",
            WriteScriptArchive({{"_START", script.Build()}, {"CHAPTER2", script.Build()}}, false));
  ASSERT_EQ(LoadArchiveTables(), 0);
  gSceneMode = 4;
  gOverlayScreen = 2;
  gCallDepth = 3;
  gBlockNest = 2;
  Start(
      "0 drop /home/p/notes.txt\n"
      "1 drop /home/p/src/chapter2.s\n"
      "1 drop /home/p/ignored.s\n");
  // A dropped file that is not a script is used and taken off the drop list, and the scene stays
  // unchanged.
  EXPECT_TRUE(Poll(0));
  EXPECT_TRUE(RecordedCalls().empty());
  EXPECT_EQ(gSceneMode, 4);
  EXPECT_EQ(GetDragFileNum(), 0);

  // The poll empties the drop list of both files and starts CHAPTER2, named by chapter2.s, in slot
  // 0 at its start; it also moves scene 4 to scene 1 and clears the call and block depth.
  EXPECT_TRUE(Poll(1));
  EXPECT_EQ(GetDragFileNum(), 0);
  EXPECT_EQ(gSceneMode, 1);
  EXPECT_EQ(gCallDepth, 0);
  EXPECT_EQ(gBlockNest, 0);
  EXPECT_EQ(gScriptSlots[0].name, "CHAPTER2");
  EXPECT_EQ(gScriptSlots[0].pc, 0);
  EXPECT_EQ(gSystemVariables[SysSpriteAlpha], 255);
  const Calls& calls = RecordedCalls();
  // The backlog list overlay and the battle scene are closed; these two are checked by presence,
  // not by order.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "CloseBacklogList"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "EndBattle"), calls.end());
}

TEST_F(InputPollTest, HeldBackInputWaitsForThePollAfterTheHold) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  ScriptAssembler script;
  script.End();
  dir.Write("zt_scr.zlk", WriteScriptArchive({{"CHAPTER2", script.Build()}}, false));
  ASSERT_EQ(LoadArchiveTables(), 0);
  gSceneMode = 9;
  Start(
      "0 press left 5 5\n"
      "0 drop /home/p/chapter2.s\n");
  {
    // While the hold lives, polls hand out nothing: the press is not applied and the drop stays on
    // the list.
    InputHoldBack hold;
    EXPECT_FALSE(Poll(0));
    EXPECT_FALSE(Poll(1));
    EXPECT_TRUE(RecordedCalls().empty());
    EXPECT_EQ(gMouseButtons, 0);
    EXPECT_EQ(GetDragFileNum(), 1);
  }
  EXPECT_EQ(gInputHeldBack, 0);
  EXPECT_TRUE(Poll(1));  // the drop first, then the press
  EXPECT_EQ(gScriptSlots[0].name, "CHAPTER2");
  EXPECT_EQ(gSceneMode, 1);
  // The press, kept back behind the drop, is applied on the poll after it.
  Poll(1);
  EXPECT_EQ(gMouseButtons, 1);
}

TEST_F(InputPollTest, WindowMenuChoicesInWindowMode) {
  struct Case {
    std::string item;
    Calls calls;
  };
  const WindowMenuNames& names = WindowMenuItemNames();
  gConfirmTexts[kConfirmExit] = "exit?";
  gConfirmTexts[kConfirmKaiso] = "kaiso?";
  gConfirmTexts[kConfirmTitle] = "title?";
  // Each choice is made while a button is down and handled on the next poll; only the load screen
  // leaves gMouseButtons cleared afterwards.
  const Case cases[] = {
      {names.save, {"OpenSaveLoadScreen 1 1"}},
      {names.load, {"OpenSaveLoadScreen 0 1"}},
      {names.settings, {"OpenConfigScreen 1"}},
      {names.end_game, {"OpenConfirmDialog \"exit?\" 2"}},
      {names.end_recollection, {"OpenConfirmDialog \"kaiso?\" 8"}},
      {names.to_title, {"OpenConfirmDialog \"title?\" 3"}},
      {names.maximise, {"SetScreenMode 2"}},
  };
  Start("");
  // The three end choices sit under an end menu; the other choices are top-level items.
  AddMenuItem_Name("", names.end);
  for (const std::string* sub : {&names.end_game, &names.end_recollection, &names.to_title})
    AddMenuItem_Name(names.end, *sub);
  for (const std::string* top : {&names.save, &names.load, &names.settings, &names.maximise})
    AddMenuItem_Name("", *top);
  for (const Case& c : cases) {
    gMouseButtons = 1;
    ASSERT_TRUE(ChooseMenuItem(c.item));
    EXPECT_TRUE(Poll(0));
    EXPECT_EQ(RecordedCalls(), c.calls);
    EXPECT_EQ(gMouseButtons, c.item == names.load ? 0 : 1);
  }

  gManpuHold = 1;  // held: choices are dropped
  ASSERT_TRUE(ChooseMenuItem(names.save));
  EXPECT_FALSE(Poll(0));
  // The choice made during the hold is gone rather than kept, so the poll after the hold ends uses
  // nothing.
  gManpuHold = 0;
  EXPECT_FALSE(Poll(0));

  gScreenMode = 1;  // full screen: the menu is not read
  ASSERT_TRUE(ChooseMenuItem(names.save));
  EXPECT_FALSE(Poll(0));
  // The choice is still marked selected because nothing read it.
  EXPECT_EQ(CheckMenuItemSelect_Name(names.save), 1);
}

struct ResizeCase {
  int rule;
  double factor;
  double kept;  // gWindowScale and the window afterwards
  // 1 when the normal-size menu item should be present after the resize, 0 when it should not.
  int item_shown;
};

TEST_F(InputPollTest, WindowResizeFollowsTheRecordsRule) {
  // Rule 0 keeps any factor, rule 1 puts the scale back to 1.0, and rule 2 keeps a growth but
  // undoes a shrink; the normal-size item shows only when a scale other than 1.0 is kept.
  const ResizeCase cases[] = {
      {0, 1.5, 1.5, 1}, {0, 0.5, 0.5, 1}, {1, 1.5, 1.0, 0}, {2, 1.5, 1.5, 1}, {2, 0.5, 1.0, 0},
  };
  std::string script;
  for (int i = 0; i < 5; ++i) {
    // Resize i+1 lands on frame i+1, so each case's poll sees only its own event; std::to_string
    // writes 1.5 as 1.500000.
    script += std::to_string(i + 1) + " resize " + std::to_string(cases[i].factor) + "\n";
  }
  Start(script.c_str());
  for (int i = 0; i < 5; ++i) {
    const ResizeCase& c = cases[i];
    // The rule is read from gConfig[95]; the scale, window rate, item flag and menu are reset so
    // one case does not leak into the next.
    gConfig[95] = c.rule;
    SetWindowSizeExtendRate(1.0);
    gWindowScale = 1.0;
    gNormalSizeItemShown = 0;
    ClearMenu();
    EXPECT_FALSE(Poll(i + 1));
    EXPECT_EQ(gWindowScale, c.kept) << c.rule << " " << c.factor;
    EXPECT_EQ(GetWindowSizeExtendRate(), c.kept) << c.rule << " " << c.factor;
    EXPECT_EQ(gNormalSizeItemShown, c.item_shown) << c.rule << " " << c.factor;
    // CheckMenuItemSelect_Name answers 0 for a present, unchosen item and -1 when the item is
    // absent.
    EXPECT_EQ(CheckMenuItemSelect_Name(WindowMenuItemNames().normal_size), c.item_shown ? 0 : -1)
        << c.rule << " " << c.factor;
  }
}

TEST_F(InputPollTest, NormalSizeItemPutsTheWindowBack) {
  Start("1 resize 2\n");
  // The doubling at frame 1 is kept and brings the normal-size item.
  EXPECT_FALSE(Poll(1));
  ASSERT_EQ(gNormalSizeItemShown, 1);
  ASSERT_TRUE(ChooseMenuItem(WindowMenuItemNames().normal_size));
  // Choosing the item puts both scale and window rate back to 1.0 and removes the item again.
  EXPECT_FALSE(Poll(1));
  EXPECT_EQ(gNormalSizeItemShown, 0);
  EXPECT_EQ(gWindowScale, 1.0);
  EXPECT_EQ(GetWindowSizeExtendRate(), 1.0);
  EXPECT_EQ(CheckMenuItemSelect_Name(WindowMenuItemNames().normal_size), -1);

  gScreenMode = 2;  // a resize of the maximised window leaves it first
  EXPECT_FALSE(Poll(1));
  // Setting the rate directly, with no scripted event, is enough for the next poll to see a
  // resize.
  SetWindowSizeExtendRate(1.25);
  EXPECT_FALSE(Poll(1));
  EXPECT_EQ(RecordedCalls().front(), "SetScreenMode 0");
}

}  // namespace
