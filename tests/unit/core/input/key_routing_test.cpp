/*
 * Checks how HandleKeyPress and HandleKeyRelease route keys. The first test walks a table: for
 * each row it resets the shared input globals, starts a scene with every call recorded, applies
 * the row's setup, presses one key, and compares both the returned "used" flag and the ordered
 * list of recorded calls. The second test presses and releases each Ctrl key and checks that the
 * three skip flags rise and fall together.
 */
#include "core/input/key_routing.h"

#include <gtest/gtest.h>

#include "../input_test_support.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "platform/key_codes.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

using Calls = std::vector<std::string>;

// One table row: a label printed on failure, a setup that runs after the common reset so it can
// override it, the key pressed, the flag HandleKeyPress must return, and the exact recorded lines
// in call order.
struct KeyCase {
  const char* what;
  // This is a plain function pointer, so each row's lambda must capture nothing.
  void (*setup)();
  int key;
  bool used;
  Calls calls;
};

// Each case starts in scene 1 of a game in play, on a fully shown page, with every key enabled.
TEST(KeyRouting, ShortcutsByConditionAndDisableTable) {
  // Some rows are used yet record nothing: Space while the window is hiding, PgUp in scene 4, PgDn
  // outside the page-back, and any key while gConfirmKind is 1. Other rows differ only by a call's
  // argument, such as ClickSystemPopup 1 for Enter and ClickSystemPopup 2 for Esc.
  const KeyCase cases[] = {
      // Esc and Enter pass their condition, so they are used whatever the click does.
      {"Esc is a right click",
       [] {},
       kKeyEscape,
       true,
       {"ClickSystemPopup 2", "ClickQuickButton 2"}},
      {"Enter where the left click is not used",
       [] { gWaitState = 6; },
       kKeyReturn,
       true,
       {"ClickSystemPopup 1", "StopVoice", "ClickQuickButton 1"}},
      {"Enter is a left click",
       [] {},
       kKeyReturn,
       true,
       {"ClickSystemPopup 1", "StopVoice", "ClickQuickButton 1", "ClearMessage"}},
      {"pad Enter too",
       [] { gSceneMode = 9; },
       kKeyPadEnter,
       true,
       {"StopVoice", "HandleSelTreeClick 1"}},
      {"Backspace opens the backlog", [] {}, kKeyBackspace, true, {"RunQuickButtonAction 3"}},
      {"Backspace without a game",
       [] { gSystemVariables[SysPlayState] = 0; },
       kKeyBackspace,
       false,
       {}},
      {"W maximises", [] {}, kKeyW, true, {"SetScreenMode 2"}},
      {"W leaves the maximised window", [] { gScreenMode = 2; }, kKeyW, true, {"SetScreenMode 0"}},
      {"W disabled", [] { gKeyDisable[0] = 1; }, kKeyW, false, {}},
      {"R replays the voice", [] {}, kKeyR, true, {"RunQuickButtonAction 10"}},
      {"R disabled", [] { gKeyDisable[3] = 1; }, kKeyR, false, {}},
      {"A auto mode", [] {}, kKeyA, true, {"RunQuickButtonAction 4"}},
      {"A disabled", [] { gKeyDisable[2] = 1; }, kKeyA, false, {}},
      {"S quick save in play", [] {}, kKeyS, true, {"RunQuickButtonAction 5"}},
      {"S not in a replay", [] { gSystemVariables[SysPlayState] = 2; }, kKeyS, false, {}},
      {"S disabled", [] { gKeyDisable[1] = 1; }, kKeyS, false, {}},
      {"L quick load even at the title",
       [] { gSystemVariables[SysPlayState] = 0; },
       kKeyL,
       true,
       {"RunQuickButtonAction 6"}},
      {"L disabled", [] { gKeyDisable[1] = 1; }, kKeyL, false, {}},
      {"Space hides the shown window",
       [] { gSystemVariables[SysWindowVisible] = 1; },
       kKeySpace,
       true,
       {"RunQuickButtonAction 2"}},
      {"Space with the window hiding", [] {}, kKeySpace, true, {}},
      {"Space shows the hidden window",
       [] { gOverlayScreen = 1; },
       kKeySpace,
       true,
       {"StartWindowFadeIn 500"}},
      {"Space without a game", [] { gSystemVariables[SysPlayState] = 0; }, kKeySpace, false, {}},
      {"Up is a wheel up", [] {}, kKeyUp, true, {"CompleteMessageReveal", "EnterBacklogPageBack"}},
      {"Up in page-back scrolls it",
       [] { gOverlayScreen = 3; },
       kKeyUp,
       true,
       {"WheelBacklogPageBack"}},
      {"Down is a wheel down",
       [] { gSettings[SettingClickKeepsVoice] = 1; },
       kKeyDown,
       true,
       {"ClearMessage"}},
      {"arrows disabled", [] { gKeyDisable[4] = 1; }, kKeyUp, false, {}},
      {"arrows without a game", [] { gSystemVariables[SysPlayState] = 0; }, kKeyDown, false, {}},
      {"PgUp enters the page-back", [] {}, kKeyPageUp, true, {"EnterBacklogPageBack"}},
      {"PgUp in page-back", [] { gOverlayScreen = 3; }, kKeyPageUp, true, {"WheelBacklogPageBack"}},
      {"PgUp in the battle", [] { gSceneMode = 4; }, kKeyPageUp, true, {}},
      {"PgDn in page-back",
       [] { gOverlayScreen = 3; },
       kKeyPageDown,
       true,
       {"WheelBacklogPageBack"}},
      {"PgDn elsewhere", [] {}, kKeyPageDown, true, {}},
      {"page keys disabled", [] { gKeyDisable[5] = 1; }, kKeyPageUp, false, {}},
      {"name entry eats every key", [] { gConfirmKind = 1; }, kKeyEscape, true, {}},
      {"other keys", [] {}, kKeyTab, false, {}},
  };
  for (const KeyCase& c : cases) {
    // These are zeroed before StartInScriptScene, which then sets the scene and the play state on
    // top, so a row that later zeroes SysPlayState removes the game in play.
    gKeyDisable = {};
    gSettings = {};
    gSystemVariables = {};
    StartInScriptScene();
    // The pointer sits at (10,10), inside the 640 x 480 screen, in every row, so rows differ only
    // by their setup.
    gMouseX = gMouseY = 10;
    gOverlayScreen = gConfirmKind = gTextState = gScreenMode = 0;
    gWaitState = 1;
    gWheelDelta = 0;
    // The log is cleared after the reset, so the comparison sees only what the press records.
    RecordedCalls().clear();
    c.setup();
    EXPECT_EQ(HandleKeyPress(c.key), c.used) << c.what;
    EXPECT_EQ(RecordedCalls(), c.calls) << c.what;
  }
}

TEST(KeyRouting, CtrlSkipsWhileHeldAndStopsOnRelease) {
  RecordScreenCalls();
  // Both Ctrl keys must behave alike. The flags are zeroed at the top of each pass, so the right
  // key does not start from the state the left key left behind.
  for (int ctrl : {kKeyLeftControl, kKeyRightControl}) {
    gSkipMode = gSkipKeyHeld = gSystemVariables[SysSkipCopy] = 0;
    RecordedCalls().clear();
    // A Ctrl press is used and records only StopVoice, and it sets gSkipMode, gSkipKeyHeld and the
    // script-visible SysSkipCopy to 1.
    EXPECT_TRUE(HandleKeyPress(ctrl));
    EXPECT_EQ(RecordedCalls(), Calls{"StopVoice"});
    EXPECT_EQ(gSkipMode, 1);
    EXPECT_EQ(gSkipKeyHeld, 1);
    EXPECT_EQ(gSystemVariables[SysSkipCopy], 1);
    EXPECT_TRUE(HandleKeyRelease(ctrl));
    EXPECT_EQ(gSkipMode, 0);
    EXPECT_EQ(gSkipKeyHeld, 0);
    EXPECT_EQ(gSystemVariables[SysSkipCopy], 0);
  }
  gSkipMode = 1;  // switched on by a quick button: other releases leave it
  EXPECT_FALSE(HandleKeyRelease(kKeyReturn));
  EXPECT_EQ(gSkipMode, 1);
}

}  // namespace
