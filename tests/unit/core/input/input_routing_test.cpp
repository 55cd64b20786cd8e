/*
 * Calls the input routing handlers directly, with the scene, overlay, dialog, wait and effect
 * globals set by hand. It checks each handler's return value and the order of the screen calls it
 * makes; the test support records those calls and answers queries with the values set in
 * Answers(). The case tables pin the order in which takers are asked: the popup, a dialog, an
 * overlay, effects, skip and auto mode, the quick buttons, then the scene. The wait rules decide
 * what a press or wheel turn does to a shown message.
 */
#include "core/input/input_routing.h"

#include <gtest/gtest.h>

#include "../input_test_support.h"
#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "core/loop/frame_clock.h"
#include "script/choice_table.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

using Calls = std::vector<std::string>;

// These are the button bits that HandleMousePress takes and gMouseButtons holds; with both buttons
// down the poll test sees 3.
constexpr int kLeft = 1;
constexpr int kRight = 2;

class InputRoutingTest : public ::testing::Test {
 protected:
  // The pointer starts at 100,100, inside the game screen, so the bounds checks pass unless a case
  // moves it out.
  void SetUp() override {
    StartInScriptScene();
    gMouseX = 100;
    gMouseY = 100;
  }
};

// Holds the state a case sets, the buttons pressed, whether HandleMousePress reports the press
// used, and the calls expected in order.
struct PressCase {
  const char* what;
  void (*setup)();
  int buttons;
  bool used;
  Calls calls;
};

// Each case starts in scene 1 with the pointer on the game screen and the popup declining.
TEST_F(InputRoutingTest, PressGoesToTheFirstScreenThatTakesIt) {
  const PressCase cases[] = {
      {"the popup takes it first",
       [] { Answers()["ClickSystemPopup"] = true; },
       kLeft,
       true,
       {"ClickSystemPopup 1"}},
      {"no popup in the staff roll",
       [] { gSceneMode = 7; },
       kLeft,
       true,
       {"StopVoice", "HandleStaffRollClick 1"}},
      {"no popup while a CANCEL choice waits",
       [] {
         // With a cancel target, a right press in scene 2 skips the popup and the voice stop; the
         // quick buttons are tried before and after the base-image query, and the choice is then
         // confirmed with button 2.
         gSceneMode = 2;
         gChoiceCancelTarget = 40;
       },
       kRight,
       true,
       {"ClickQuickButton 2", "ClickMapHasBaseImage", "ClickQuickButton 2", "ConfirmChoice 2"}},
      {"above the game screen", [] { gMouseY = -1; }, kLeft, false, {"ClickSystemPopup 1"}},
      {"a dialog before the overlay",
       [] {
         // With a dialog open the press goes to it, the overlay underneath is not asked, and no
         // voice stop is made.
         gConfirmKind = 3;
         gOverlayScreen = 2;
       },
       kLeft,
       true,
       {"ClickSystemPopup 1", "ClickConfirmDialog 1"}},
      {"voice kept by a right press",
       [] { gOverlayScreen = 4; },
       kRight,
       true,
       {"ClickSystemPopup 2", "ClickConfigScreen 2"}},
      {"voice kept by the setting",
       [] {
         // The keep-voice setting spares the voice on a left press, as a right press does in the
         // case before.
         gSettings[SettingClickKeepsVoice] = 1;
         gOverlayScreen = 5;
       },
       kLeft,
       true,
       {"ClickSystemPopup 1", "ClickSaveLoadScreen 1"}},
      {"hidden window shown again",
       [] { gOverlayScreen = 1; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "StartWindowFadeIn 500"}},
      {"backlog page-back",
       [] { gOverlayScreen = 3; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "ClickBacklogPageBack 1"}},
      {"title overlay",
       [] { gOverlayScreen = 6; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "ClickTitleOverlay 1"}},
      {"panic picture closed",
       [] { gOverlayScreen = 7; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "RefreshVolumes", "DeletePanicPicture"}},
      {"script-forced auto mode",
       [] { gSystemVariables[SysAutoSpeed] = 3; },
       kLeft,
       false,
       {"ClickSystemPopup 1", "StopVoice"}},
      {"skippable frame animation stopped, press not used",
       [] {
         // A skippable frame animation is torn down, its sound faded and the menu states updated,
         // yet the press is reported unused.
         gEffectRunning = 1;
         gAnimRate = 30;
       },
       kLeft,
       false,
       {"ClickSystemPopup 1", "StopVoice", "DeleteAnimFrameGraph", "FadeOutSoundEffect",
        "SettleEffectRunning", "UpdateMenuItemStates 0"}},
      {"unskippable frame animation",
       [] {
         gEffectRunning = 1;
         gAnimRate = 30;
         // SysAnimNoSkip keeps the animation running, so nothing happens past the voice stop.
         gSystemVariables[SysAnimNoSkip] = 1;
       },
       kLeft,
       false,
       {"ClickSystemPopup 1", "StopVoice"}},
      {"transition cut short",
       [] { gEffectRunning = 2; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "CancelTransition", "SettleEffectRunning"}},
      {"skip mode ends first",
       [] { gSkipMode = 1; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "HitTestQuickButtons"}},
      {"auto mode ends first",
       [] { gAutoMode = 2; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "HitTestQuickButtons"}},
      {"quick button takes it",
       [] { Answers()["ClickQuickButton"] = true; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "ClickQuickButton 1"}},
      {"right of the game screen",
       [] { gMouseX = 640; },
       kLeft,
       false,
       {"ClickSystemPopup 1", "StopVoice"}},
      {"left letterbox bar",
       [] { gMouseX = -5; },
       kLeft,
       false,
       {"ClickSystemPopup 1", "StopVoice"}},
      {"click map with a base image skips the quick buttons",
       [] {
         // In scene 3 a click map with a base image goes straight to the choice without the quick
         // buttons.
         gSceneMode = 3;
         Answers()["ClickMapHasBaseImage"] = true;
       },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "ClickMapHasBaseImage", "ConfirmChoice 1"}},
      {"battle",
       [] { gSceneMode = 4; },
       kLeft,
       true,
       {"ClickSystemPopup 1", "StopVoice", "ClickBattle 1"}},
      {"extras view",
       [] { gSceneMode = 5; },
       kRight,
       true,
       {"ClickSystemPopup 2", "HandleViewClick 2"}},
      {"selection tree",
       [] { gSceneMode = 9; },
       kLeft,
       true,
       {"StopVoice", "HandleSelTreeClick 1"}},
      {"title scene", [] { gSceneMode = 10; }, kLeft, true, {"StopVoice", "ClickTitleScene 1"}},
  };
  // Each case re-runs SetUp and zeroes the settings, system variables, overlay, dialog, effect,
  // skip, auto and choice state before applying its own setup.
  for (const PressCase& c : cases) {
    SetUp();
    gSettings = {};
    gSystemVariables = {};
    gSystemVariables[SysPlayState] = 1;
    gOverlayScreen = gConfirmKind = gEffectRunning = gAnimRate = gSkipMode = gAutoMode = 0;
    gChoiceCancelTarget = 0;
    // The wait-rules test below shows that wait state 6 neither acts on nor uses a left press, so
    // the result and calls here come from the screens.
    gWaitState = 6;
    Answers().clear();
    RecordedCalls().clear();
    c.setup();
    EXPECT_EQ(HandleMousePress(c.buttons), c.used) << c.what;
    EXPECT_EQ(RecordedCalls(), c.calls) << c.what;
  }
}

TEST_F(InputRoutingTest, PressSideEffectsOnTheWayToTheScreen) {
  gSceneMode = 0;
  gWaitState = 2;
  gWaitTimer = 800;
  gClickTagState = 1;
  gOverlayScreen = 7;
  // The press cuts the 800 timer to 0 and moves the click tag from 1 to 2, while the panic picture
  // takes the press, so the wait state stays 2.
  EXPECT_TRUE(HandleMousePress(kLeft));
  EXPECT_EQ(gWaitTimer, 0);
  EXPECT_EQ(gClickTagState, 2);
  EXPECT_EQ(gOverlayScreen, 0);
  EXPECT_EQ(gWaitState, 2);  // the panic picture took the press

  gWaitTimer = 800;
  // Under SysForceEffects the press still cancels the running transition, setting
  // SysTransitionCancelled and zeroing the speed.
  gSystemVariables[SysForceEffects] = 1;
  gEffectRunning = 2;
  gSystemVariables[SysTransitionSpeed] = 3;
  EXPECT_TRUE(HandleMousePress(kLeft));
  EXPECT_EQ(gWaitTimer, 800);  // a forced SLEEP is not cut
  EXPECT_EQ(gEffectRunning, 0);
  EXPECT_EQ(gSystemVariables[SysTransitionCancelled], 1);
  EXPECT_EQ(gSystemVariables[SysTransitionSpeed], 0);

  gSceneMode = 1;
  // In scene 1 a press clears skip mode, read skip and SysSkipCopy together.
  gSkipMode = gReadSkip = gSystemVariables[SysSkipCopy] = 1;
  EXPECT_TRUE(HandleMousePress(kLeft));
  EXPECT_EQ(gSkipMode + gReadSkip + gSystemVariables[SysSkipCopy], 0);

  // The skippable animation stops and its rate is zeroed, but the press is reported unused.
  gEffectRunning = 1;
  gAnimRate = 30;
  EXPECT_FALSE(HandleMousePress(kLeft));
  EXPECT_EQ(gAnimRate, 0);
  EXPECT_EQ(gEffectRunning, 0);
}

// Describes one press in scene 0: the wait and text state before, the result, the wait state
// after, and the calls.
struct WaitCase {
  int wait;
  int text_state;
  int buttons;
  bool used;
  int wait_after;
  Calls calls;
};

TEST_F(InputRoutingTest, WaitRulesOfALeftPress) {
  // A press while text reveals completes it or shows it all and keeps a page wait of 1. On a shown
  // page it clears the message. Waits 2 and 5 end, wait 7 is kept but the press is still used,
  // wait 6 leaves the press unused, and a right press leaves wait 1 alone.
  const WaitCase cases[] = {
      {0, 1, kLeft, true, 0, {"CompleteMessageReveal"}},
      {1, 1, kLeft, true, 1, {"RevealAllGlyphs"}},
      {1, 0, kLeft, true, 0, {"ClearMessage"}},
      {2, 0, kLeft, true, 0, {}},
      {5, 0, kLeft, true, 0, {}},
      {7, 0, kLeft, true, 7, {}},
      {6, 0, kLeft, false, 6, {}},
      {1, 0, kRight, false, 1, {}},
  };
  gSceneMode = 0;
  // Scene 0 with the voice-keeping setting leaves only the wait rules' own calls in the record.
  gSettings[SettingClickKeepsVoice] = 1;
  for (const WaitCase& c : cases) {
    gWaitState = c.wait;
    gTextState = c.text_state;
    RecordedCalls().clear();
    EXPECT_EQ(HandleMousePress(c.buttons), c.used) << "wait " << c.wait;
    EXPECT_EQ(gWaitState, c.wait_after) << "wait " << c.wait;
    EXPECT_EQ(RecordedCalls(), c.calls) << "wait " << c.wait;
  }
}

TEST_F(InputRoutingTest, ReleaseGoesToTheOverlayOrTheScene) {
  struct Case {
    int overlay, scene;
    bool used;
    Calls calls;
  };
  // A right release goes to the backlog list, settings or title overlay, which report it used. The
  // page-back overlay reports it unused, and with overlay 0 or 7 the battle and extras scenes take
  // it unused; scene 2 drops it.
  const Case cases[] = {
      {2, 1, true, {"ReleaseBacklogList"}},   {4, 1, true, {"ReleaseConfigScreen 2"}},
      {6, 1, true, {"ReleaseTitleOverlay"}},  {3, 1, false, {"IgnoreFrameHook"}},
      {0, 4, false, {"ReleaseBattleCharge"}}, {7, 5, false, {"EndViewScroll"}},
      {0, 9, true, {"HandleSelTreeRelease"}}, {0, 2, false, {}},
  };
  for (const Case& c : cases) {
    gOverlayScreen = c.overlay;
    gSceneMode = c.scene;
    RecordedCalls().clear();
    // The config screen is given the released button, 2.
    EXPECT_EQ(HandleMouseRelease(kRight), c.used) << c.overlay << "/" << c.scene;
    EXPECT_EQ(RecordedCalls(), c.calls) << c.overlay << "/" << c.scene;
  }
}

TEST_F(InputRoutingTest, MoveGoesToTheDialogAloneElseTheOverlayOrTheScene) {
  struct Case {
    int dialog, overlay, scene, base_image;
    Calls calls;
  };
  // An open dialog alone gets the move. Scene 2 asks the popup and the quick buttons on both sides
  // of the choices, and a base image in scene 3 leaves the quick buttons out. Scene 9 skips the
  // popup, and scene 7 gets nothing.
  const Case cases[] = {
      {2, 2, 1, 0, {"HoverConfirmDialog"}},
      {0, 5, 1, 0, {"HoverSaveLoadScreen"}},
      {0, 1, 1, 0, {"HoverSystemPopup", "HitTestQuickButtons"}},
      {0,
       0,
       2,
       0,
       {"HoverSystemPopup", "HitTestQuickButtons", "HoverSystemPopup", "HitTestChoices",
        "ClickMapHasBaseImage", "HitTestQuickButtons"}},
      {0, 0, 3, 1, {"HoverSystemPopup", "HitTestChoices", "ClickMapHasBaseImage"}},
      {0, 0, 4, 0, {"HoverSystemPopup", "HoverBattleButtons"}},
      {0, 0, 9, 0, {"HandleSelTreeHover"}},
      {0, 0, 7, 0, {}},
  };
  for (const Case& c : cases) {
    gConfirmKind = c.dialog;
    gOverlayScreen = c.overlay;
    gSceneMode = c.scene;
    // Setting the answer in every case keeps one case's base-image answer from carrying into the
    // next.
    Answers()["ClickMapHasBaseImage"] = c.base_image != 0;
    RecordedCalls().clear();
    HandleMouseMove();
    EXPECT_EQ(RecordedCalls(), c.calls) << c.scene;
  }
}

struct WheelCase {
  const char* what;
  void (*setup)();
  int delta;
  bool used;
  Calls calls;
  // Stays 0 unless a case keeps a wait, since the other cases either end a wait or never set one.
  int wait_after = 0;
};

TEST_F(InputRoutingTest, WheelByScreenWaitAndPage) {
  // A delta of 1 turns the wheel up and -1 turns it down.
  const WheelCase cases[] = {
      {"frame animation", [] { gAnimRate = 30; }, -1, false, {}},
      {"dialog swallows it", [] { gConfirmKind = 2; }, -1, true, {}},
      {"extras view",
       [] {
         // The extras view takes the wheel even with no game in play, which makes the other cases
         // reject it.
         gSceneMode = 5;
         gSystemVariables[SysPlayState] = 0;
       },
       1,
       true,
       {"HandleViewWheel"}},
      {"no game in play", [] { gSystemVariables[SysPlayState] = 0; }, -1, false, {}},
      {"settings open", [] { gOverlayScreen = 4; }, -1, false, {}},
      {"backlog list", [] { gOverlayScreen = 2; }, 1, true, {"WheelBacklogList"}},
      {"page-back", [] { gOverlayScreen = 3; }, -1, true, {"WheelBacklogPageBack"}},
      {"down on a shown page clears it",
       [] { gWaitState = 1; },
       -1,
       true,
       {"StopVoice", "ClearMessage"}},
      {"down while revealing shows it",
       [] {
         // Down while text reveals shows it all and keeps wait state 1, whereas on a shown page it
         // clears the message and ends the wait.
         gWaitState = 1;
         gTextState = 1;
       },
       -1,
       true,
       {"StopVoice", "RevealAllGlyphs"},
       1},
      {"down ends a wait 2", [] { gWaitState = 2; }, -1, true, {"StopVoice"}},
      {"down leaves a voice wait", [] { gWaitState = 3; }, -1, true, {"StopVoice"}, 3},
      {"down outside the game screen", [] { gMouseX = -1; }, -1, false, {}},
      {"up opens the page-back", [] {}, 1, true, {"CompleteMessageReveal", "EnterBacklogPageBack"}},
      {"up opens the backlog list by the setting",
       [] { gSettings[SettingWheelBacklog] = 1; },
       1,
       true,
       {"CompleteMessageReveal", "OpenBacklogList"}},
      {"up while revealing", [] { gTextState = 1; }, 1, false, {}},
      {"battle", [] { gSceneMode = 4; }, -1, true, {"WheelBattle"}},
      {"staff roll", [] { gSceneMode = 7; }, -1, false, {}},
  };
  // Each case re-runs SetUp and clears the overlay, dialog, animation, wait and text state; the
  // delta is set after the case's setup, so the setup cannot change it.
  for (const WheelCase& c : cases) {
    SetUp();
    gSettings = {};
    gOverlayScreen = gConfirmKind = gAnimRate = gWaitState = gTextState = 0;
    RecordedCalls().clear();
    c.setup();
    gWheelDelta = c.delta;
    EXPECT_EQ(HandleWheel(), c.used) << c.what;
    EXPECT_EQ(RecordedCalls(), c.calls) << c.what;
    // Checks that a down turn ends waits 1 and 2 but keeps voice wait 3, and that revealing text
    // keeps wait 1.
    EXPECT_EQ(gWaitState, c.wait_after) << c.what;
  }
}

}  // namespace
