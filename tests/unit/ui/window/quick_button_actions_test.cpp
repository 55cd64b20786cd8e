/*
 * Tests what each quick button action does to the message window's global state. The actions cover
 * skip and auto mode, the backlog, the save, load and settings screens, confirm dialogs, hiding
 * the window, the panic picture and the hover afterwards. Each test sets globals such as
 * gSettings, gSystemVariables and the scene and overlay states, then calls RunQuickButtonAction
 * with one action code. It then checks the globals or the names the MessageWindowTest fixture
 * records in opened(). Because all this state is global, tests that loop over cases reset the
 * inputs they vary before each call.
 */
#include "ui/window/quick_button_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../message_window_fixture.h"
#include "common/byte_writer.h"
#include "common/confirm_texts.h"
#include "common/moving_pictures.h"
#include "core/config/text_speed.h"
#include "core/loop/frame_clock.h"
#include "ui/screens/confirm_dialog.h"

namespace {

using Names = std::vector<std::string>;

class QuickButtonActionsTest : public MessageWindowTest {
 protected:
  // The fade length expected below depends on the 60 Hz refresh rate set here.
  void SetUp() override {
    StartWindow({});
    gConfirmTexts[kConfirmExit] = "exit?";
    gConfirmTexts[kConfirmKaiso] = "end replay?";
    gConfirmTexts[kConfirmQuickSave] = "saved";
    gRefreshRate = 60;
  }

  // A 1 x 1 24-bit picture.
  static std::vector<uint8_t> TinyBmp() {
    // A 14-byte file header and a 40-byte info header put the pixels at 54; the one 3-byte pixel
    // is padded to a 4-byte row, so the file is 58 bytes.
    ByteWriter out;
    out.Text("BM");
    out.U32(58);
    out.U32(0);
    out.U32(54);
    out.U32(40);
    out.I32(1);
    out.I32(1);
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(4);
    // The resolution and palette fields are all zero.
    out.Zeros(16);
    out.Bytes(std::vector<uint8_t>{0x10, 0x20, 0x30, 0});
    return out.Take();
  }
};

struct SkipCase {
  int32_t skip_setting;  // G65
  int32_t line_read;     // S809
  int32_t skip, read_skip;
  int32_t skip_after, read_skip_after;
};

TEST_F(QuickButtonActionsTest, SkipFollowsTheSkipSetting) {
  // A press with skip on turns both skip and read skip off. Otherwise setting 0 starts skip only
  // on a read line, setting 2 starts skip whether read or not, and setting 1 starts read skip,
  // plus skip on a read line. For example, G65 1 with read 1 gives skip 1 and read skip 1.
  const std::vector<SkipCase> cases = {
      {0, 1, 0, 0, 1, 0}, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 0, 0, 0},
      {1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 0, 1}, {1, 0, 1, 1, 0, 0},
      {2, 0, 0, 1, 1, 0}, {2, 0, 1, 0, 0, 0}, {2, 1, 0, 0, 1, 0},
  };
  for (const SkipCase& c : cases) {
    gSettings[SettingSkipMode] = c.skip_setting;
    gSystemVariables[SysLastLineRead] = c.line_read;
    gSkipMode = c.skip;
    gReadSkip = c.read_skip;
    // Every skip press must end auto mode, and SysSkipCopy must follow gSkipMode.
    gAutoMode = 3;
    RunQuickButtonAction(kQuickSkip);
    const std::string name = "G65 " + std::to_string(c.skip_setting) + " read " +
                             std::to_string(c.line_read) + " skip " + std::to_string(c.skip) +
                             " read-skip " + std::to_string(c.read_skip);
    EXPECT_EQ(gSkipMode, c.skip_after) << name;
    EXPECT_EQ(gReadSkip, c.read_skip_after) << name;
    EXPECT_EQ(gSystemVariables[SysSkipCopy], c.skip_after) << name;
    EXPECT_EQ(gAutoMode, 0) << name;
  }
}

struct AutoCase {
  int32_t auto_speed;  // G69
  std::vector<int32_t> options;
  int32_t auto_mode;
};

TEST_F(QuickButtonActionsTest, AutoModeFromTheAutoSpeed) {
  // Without options the modes fit 16 - speed / 16 with the speed held to 0..255: 128 gives 8, 300
  // counts as 255 and gives 1, and -5 counts as 0 and gives 16. With options the speed picks one,
  // held to the list: 1 picks 150 and gives 7, 7 picks the last, 250, giving 1, and -1 picks the
  // first, 50, giving 13.
  const std::vector<AutoCase> cases = {
      {0, {}, 16},  {255, {}, 1},           {128, {}, 8},           {300, {}, 1},
      {-5, {}, 16}, {1, {50, 150, 250}, 7}, {7, {50, 150, 250}, 1}, {-1, {50, 150, 250}, 13},
  };
  for (const AutoCase& c : cases) {
    gSettings[SettingAutoSpeed] = c.auto_speed;
    gAutoSpeedOptions = {};
    gAutoSpeedOptions.count = static_cast<int32_t>(c.options.size());
    std::copy(c.options.begin(), c.options.end(), gAutoSpeedOptions.values.begin());
    gAutoMode = 0;
    gAutoWait = 0;
    gSkipMode = 1;
    // While waiting at a page, starting auto mode also arms its wait.
    gWaitState = kWaitPage;
    RunQuickButtonAction(kQuickAuto);
    EXPECT_EQ(gAutoMode, c.auto_mode) << c.auto_speed << " with " << c.options.size();
    // 10 / 15 is 0 in integer division, so the wait is 5 * (mode + 1), which is 45 for mode 8.
    EXPECT_EQ(gAutoWait, (10 / 15 + 5) * (c.auto_mode + 1)) << c.auto_speed;
    EXPECT_EQ(gSkipMode, 0);
    EXPECT_EQ(gSystemVariables[SysSkipCopy], 0);
  }
}

TEST_F(QuickButtonActionsTest, AutoModeStartsWithoutAWaitWhileTheScriptRuns) {
  // While the script runs, no wait is armed.
  gWaitState = kWaitNone;
  RunQuickButtonAction(kQuickAuto);
  EXPECT_EQ(gAutoMode, 16);
  EXPECT_EQ(gAutoWait, 0);
}

TEST_F(QuickButtonActionsTest, AutoModeEndsAndAPageStillRevealingIsMarked) {
  // A press with auto mode on ends it; a text state of 1 becomes 2, while 0 stays 0.
  for (int32_t text_state : {0, 1}) {
    gAutoMode = 5;
    gAutoWait = 40;
    gTextState = text_state;
    RunQuickButtonAction(kQuickAuto);
    EXPECT_EQ(gAutoMode, 0);
    EXPECT_EQ(gAutoWait, 0);
    EXPECT_EQ(gTextState, text_state == 0 ? 0 : 2);
  }
}

TEST_F(QuickButtonActionsTest, NothingRunsWhileSomethingElseHasThePlayersAttention) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"an overlay", [] { gOverlayScreen = kOverlayBacklogList; }},
      {"a dialog", [] { gConfirmKind = 2; }},
      {"an emotion symbol's hold", [] { gManpuHold = 1; }},
      {"a frame animation", [] { gAnimRate = 30; }},
      {"a movie", [] { gMovieGraph = 5; }},
      {"the halted scene", [] { gSceneMode = kSceneHalted; }},
      {"the extras view", [] { gSceneMode = kSceneView; }},
  };
  // Each condition alone must block both the backlog and auto mode.
  for (const auto& [name, setup] : cases) {
    gOverlayScreen = kOverlayNone;
    gConfirmKind = 0;
    gManpuHold = 0;
    gAnimRate = 0;
    gMovieGraph = -1;
    gSceneMode = kSceneScript;
    setup();
    const int32_t overlay = gOverlayScreen;
    RunQuickButtonAction(kQuickBacklog);
    RunQuickButtonAction(kQuickAuto);
    EXPECT_EQ(gOverlayScreen, overlay) << name;
    EXPECT_TRUE(opened().empty()) << name;
    EXPECT_EQ(gAutoMode, 0) << name;
  }
  gOverlayScreen = kOverlayNone;
  gMovieGraph = -1;
  // The battle scene does not block, so the backlog opens there.
  gSceneMode = kSceneBattle;
  RunQuickButtonAction(kQuickBacklog);
  NoteBacklogList();
  EXPECT_EQ(opened(), Names{"backlog"});
}

struct ScreenCase {
  int action;
  int32_t save_control;  // S0
  int32_t play_state;    // S1
  Names opened;
};

TEST_F(QuickButtonActionsTest, SaveLoadAndSettingsByTheSaveControl) {
  // S0 allows quick save and the save screen only at 0, quick load and the load screen up to 1,
  // and settings up to 2. Quick save also needs S1 of 1, and it follows the save with confirm kind
  // 6.
  const std::vector<ScreenCase> cases = {
      {kQuickSave, 0, 1, {"quick save", "dialog 6"}},
      {kQuickSave, 1, 1, {}},
      {kQuickSave, 0, 2, {}},
      {kQuickLoad, 1, 1, {"quick load"}},
      {kQuickLoad, 2, 1, {}},
      {kQuickSaveScreen, 0, 1, {"save/load 1"}},
      {kQuickSaveScreen, 1, 1, {}},
      {kQuickLoadScreen, 1, 1, {"save/load 0"}},
      {kQuickLoadScreen, 2, 1, {}},
      {kQuickSettings, 2, 1, {"config 1"}},
      {kQuickSettings, 3, 1, {}},
      {kQuickEnd, 0, 1, {"dialog 2"}},
      {13, 0, 0, {"dialog 2"}},
      {15, 0, kReplay, {"dialog 8"}},
      {kQuickTitleAction, 0, 1, {"title action"}},
  };
  for (const ScreenCase& c : cases) {
    gSystemVariables[SysSaveControl] = c.save_control;
    gSystemVariables[SysPlayState] = c.play_state;
    // A dialog left over from the previous case is closed first, so it is not counted for this
    // one.
    if (gConfirmKind != 0) CloseConfirmDialog();
    opened().clear();
    RunQuickButtonAction(c.action);
    NoteSaveScreen();
    if (gConfirmKind != 0) opened().push_back("dialog " + std::to_string(gConfirmKind));
    EXPECT_EQ(opened(), c.opened) << "action " << c.action << " S0 " << c.save_control << " S1 "
                                  << c.play_state;
  }
}

TEST_F(QuickButtonActionsTest, ARefusedQuickSaveShowsNoToast) {
  // When the quick save itself refuses, no dialog follows it.
  quick_save_saves() = false;
  RunQuickButtonAction(kQuickSave);
  EXPECT_EQ(opened(), Names{"quick save"});
}

TEST_F(QuickButtonActionsTest, HideFadesTheWindowOutBehindTheHiddenWindowOverlay) {
  RunQuickButtonAction(kQuickHideWindow);
  EXPECT_EQ(gOverlayScreen, kOverlayWindowHidden);
  EXPECT_EQ(gSystemVariables[SysWindowVisible], 0);
  // The expected value is 1000 / 60, which is 16 in integer division.
  EXPECT_EQ(gWindowFade.frames_left, 1000 / 60);
  gOverlayScreen = kOverlayNone;
  gWindowFade = {};
  // SysWindowVisible is already 0, so a second press does nothing, even with the overlay cleared.
  RunQuickButtonAction(kQuickHideWindow);  // already hidden
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  EXPECT_EQ(gWindowFade.frames_left, 0);
}

TEST_F(QuickButtonActionsTest, PanicShowsItsPictureOrNothing) {
  // Without PANIC.BMP in the directory, no overlay opens and no graph is made.
  RunQuickButtonAction(kQuickPanic);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  EXPECT_EQ(gPanicGraph, -1);
  dir.Write("PANIC.BMP", TinyBmp());
  RunQuickButtonAction(kQuickPanic);
  EXPECT_EQ(gOverlayScreen, kOverlayPanicPicture);
  EXPECT_NE(gPanicGraph, -1);
}

TEST_F(QuickButtonActionsTest, TheHoverIsTestedAgainAfterAnAction) {
  StartWindow({{"SYS_QB02A", 10, 10, 0xFF0000FFu}});
  LoadQuickButtons();  // button 2 at the window's corner, under the pointer
  // After the action runs, this stale value must be replaced by the button under the pointer.
  gQuickButtons.hovered = 5;
  RunQuickButtonAction(kQuickBacklog);
  EXPECT_EQ(gQuickButtons.hovered, 2);
  EXPECT_EQ(QuickButtonAt(2).state, kQuickButtonHovered);
}

}  // namespace
