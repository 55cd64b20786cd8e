/*
 * Checks that each system command (game start and clear, title, load and save control, name entry,
 * extras screens, the staff roll, text-window settings) makes its outside calls in order, leaves
 * the right dialog or screen, and ends its step as expected. BindRecorders binds a recorder on
 * each hook and call slot the commands reach, and each recorder appends a line to Calls. RunRecord
 * clears that list and the reports, then steps a single record. Table-driven tests give each
 * command's calls, ending and dialog. Other tests unbind the slots to check that commands whose
 * screen is missing report themselves and go on, or read the globals a command sets. TearDown
 * resets the restore hook and unbinds all three call tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../stage/command_fixture.h"
#include "../../stage/report_log.h"
#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/message_window.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/loop/script_mode.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/headless_backend.h"
#include "script/opcodes.h"
#include "sound/sound_channels.h"
#include "stage/layers/layer_names.h"
#include "stage/transitions/screen_transition.h"
#include "temp_dir.h"
#include "ui/commands/ui_commands.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_rings.h"
#include "ui/save/save_state.h"
#include "ui/save/system_data_file.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/settings/config_screen.h"

namespace {

// A function-local static lets the captureless recorder lambdas append to it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Record(const std::string& call) {
  Calls().push_back(call);
}

std::string Number(int value) {
  return std::to_string(value);
}

// Where the screens that take the script position over (a load, the extras' return, the
// selection tree) leave slot 0.
constexpr int32_t kHandedPc = 0;

// Every slot the commands reach records its call.
void BindRecorders() {
  UiCalls& ui = gUiCalls;
  // Save and load record their slot; load also moves slot 0's position to kHandedPc, so the
  // handed-over ending can be checked.
  gSaveGameTestHook = [](int slot) { Record("SaveGame " + Number(slot)); };
  gLoadGameTestHook = [](int slot) {
    Record("LoadGame " + Number(slot));
    gScriptSlots[0].pc = kHandedPc;
  };
  gWriteSystemDataTestHook = [] { Record("WriteSystemData"); };
  gCheckNoSaveExistsTestHook = [] { Record("CheckNoSaveExists"); };
  ui.CloseSystemPopup.Bind([] { Record("CloseSystemPopup"); });
  ui.ClearMessage.Bind([] { Record("ClearMessage"); });
  gStageCalls.RebuildGraphics.Bind([](int mode) { Record("RebuildGraphics " + Number(mode)); });
  ExtrasCalls& extras = gExtrasCalls;
  extras.StartBattle.Bind([](const std::string& name) { Record("StartBattle " + name); });
  extras.OpenView.Bind([](int view) { Record("OpenView " + Number(view)); });
  extras.OpenSelTree.Bind([](const std::string& argument) {
    Record("OpenSelTree " + argument);
    gScriptSlots[0].pc = kHandedPc;
  });
  extras.ReturnToView.Bind([] {
    Record("ReturnToView");
    gScriptSlots[0].pc = kHandedPc;
  });
  // Records the voice handle at call time: the ROLLMODE cases set 4242 beforehand and expect -1
  // here, which shows the voice was stopped before the roll starts or ends.
  extras.StartStaffRoll.Bind([](int x, int interval, int line_height) {
    Record("StartStaffRoll " + Number(x) + " " + Number(interval) + " " + Number(line_height) +
           " voice " + Number(gVoiceHandle));
  });
  extras.EndStaffRoll.Bind([] { Record("EndStaffRoll voice " + Number(gVoiceHandle)); });
  extras.MarkCgSeen.Bind([](const std::string& name) { Record("MarkCgSeen " + name); });
  extras.UnlockAllViews.Bind([] { Record("UnlockAllViews"); });
  extras.RunSpecialCommand.Bind(
      [](uint8_t value) { Record("RunSpecialCommand " + Number(value)); });
  extras.RunDictCommand.Bind([](int16_t value) { Record("RunDictCommand " + Number(value)); });
  // Three-name master list: GRA_ENTRY and SEENFLAG names resolve to their index, unknown names to
  // -1.
  extras.CgMasterIndex.Bind([](const std::string& name) {
    const std::vector<std::string> list = {"CG_A", "CG_B", "CG_C"};
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == name) return static_cast<int>(i);
    }
    return -1;
  });
}

// Empties the UI, stage and extras call tables; TearDown uses it, and the not-built test calls it
// first so that every screen is missing.
void UnbindSlots() {
  gUiCalls.UnbindAll();
  gStageCalls.UnbindAll();
  gExtrasCalls.UnbindAll();
}

// The step's ending: go on, yield, or a yield that leaves the script position to the screen.
enum Ending { kEndsGoOn, kEndsYield, kEndsHandedOver };

using OperandsOf = std::function<Operands(ScriptAssembler&)>;

// Operands are built from the script so that string operands land in the same script as their
// record; None adds nothing and Text adds one string word.
OperandsOf None() {
  return [](ScriptAssembler&) { return Operands(); };
}
OperandsOf Text(const std::string& text) {
  return [text](ScriptAssembler& script) { return Operands().W(script.String(text)); };
}

class SystemCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
    // Recorded like the other hooks; TearDown clears it separately because UnbindSlots only
    // empties the call tables.
    gRestoreScreenStateTestHook = [](int full) { Record("RestoreScreenState " + Number(full)); };
    BindUiCommands();
    BindRecorders();
    gConfirmTexts[kConfirmExit] = "EXIT?";
    gConfirmTexts[kConfirmChangeName] = "NAME?";
  }
  void TearDown() override {
    gRestoreScreenStateTestHook = {};
    UnbindSlots();
  }
  // Runs the one record from a fresh script and records its calls.
  StepResult RunRecord(uint8_t opcode, const OperandsOf& operands) {
    ScriptAssembler script;
    script.Record(opcode, operands(script));
    script.End();
    InstallScript(script);
    // Cleared after the install, so only the step's own calls and reports are checked.
    Calls().clear();
    reports.lines.clear();
    return StepOnce();
  }
  bool Reported(const std::string& utf8) const {
    for (const std::string& line : reports.lines) {
      if (line.find(Sjis(utf8)) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
  ReportLog reports;
};

struct Case {
  const char* name;
  uint8_t opcode;
  OperandsOf operands;
  std::vector<std::string> calls;
  Ending ending;
  // Runs before the step to set up what the case needs; it does nothing by default.
  std::function<void()> before = [] {};
  int32_t dialog = kDialogNone;  // the confirmation dialog the command leaves open
};

TEST_F(SystemCommandsTest, EachCommandMakesItsCallsInOrderAndEndsItsStep) {
  // Notes on the table: EXITGAME saves slot 0 and leaves the end-game dialog open. LOAD 201 and
  // SETNAME 4 are refused and go on. The ROLLMODE cases expect voice -1 although 4242 was set.
  // EXIT_KAISO calls ReturnToView only in a replay. FULLOPEN writes the system data after
  // unlocking.
  const Case cases[] = {
      {"GAMEINIT", kOpGameInit, None(), {"CheckNoSaveExists"}, kEndsGoOn},
      {"TITLE", kOpTitle, Text("STORY"), {"RestoreScreenState 0"}, kEndsGoOn},
      {"SAVECTRL", kOpSaveControl, [](auto&) { return Operands().B(2); }, {}, kEndsGoOn},
      {"MAP from the popup",
       kOpMap,
       Text("ARENA"),
       {"StartBattle ARENA"},
       kEndsYield,
       [] { gPopupKind = 1; }},
      {"MAP from the menu bar",
       kOpMap,
       Text("ARENA"),
       {"StartBattle ARENA"},
       kEndsYield,
       [] { gPopupKind = 2; }},
      {"DBG_MODE", kOpDebugMode, [](auto&) { return Operands().B(1); }, {}, kEndsGoOn},
      {"WATCH ON", kOpWatch, [](auto&) { return Operands().B(255); }, {}, kEndsGoOn},
      {"WATCH slot", kOpWatch, [](auto&) { return Operands().B(3).W(12); }, {}, kEndsGoOn},
      {"MAINTENANCE", kOpMaintenance, [](auto&) { return Operands().B(0); }, {}, kEndsYield},
      {"EXITGAME", kOpExitGame, None(), {"SaveGame 0"}, kEndsYield, [] {}, kDialogEndGame},
      {"LOAD 3", kOpLoad, [](auto&) { return Operands().B(3); }, {"LoadGame 3"}, kEndsHandedOver},
      {"LOAD 201", kOpLoad, [](auto&) { return Operands().B(201); }, {}, kEndsGoOn},
      {"SETNAME",
       kOpSetName,
       [](ScriptAssembler& s) { return Operands().W(s.String("WHO")).B(2); },
       {},
       kEndsYield,
       [] {},
       kDialogNameEntry},
      {"SETNAME default",
       kOpSetName,
       [](auto&) { return Operands().W(-1).B(0); },
       {},
       kEndsYield,
       [] {},
       kDialogNameEntry},
      {"SETNAME 4", kOpSetName, [](auto&) { return Operands().W(-1).B(4); }, {}, kEndsGoOn},
      {"VIEWER", kOpViewer, [](auto&) { return Operands().B(2); }, {"OpenView 2"}, kEndsYield},
      {"SPECIAL",
       kOpSpecial,
       [](auto&) { return Operands().B(7); },
       {"RunSpecialCommand 7"},
       kEndsYield},
      {"DICT", kOpDict, [](auto&) { return Operands().W(-2); }, {"RunDictCommand -2"}, kEndsGoOn},
      {"ROLLMODE on",
       kOpRollMode,
       [](auto&) { return Operands().B(1).W(100).W(30).B(24); },
       {"StartStaffRoll 100 30 24 voice -1"},
       kEndsGoOn,
       [] { gVoiceHandle = 4242; }},
      {"ROLLMODE off",
       kOpRollMode,
       [](auto&) { return Operands().B(0).W(0).W(0).B(40); },
       {"EndStaffRoll voice -1"},
       kEndsGoOn,
       [] { gVoiceHandle = 4242; }},
      {"GRA_ENTRY", kOpGraphicEntry, Text("CG_B"), {"MarkCgSeen CG_B"}, kEndsGoOn},
      {"EXIT_KAISO in play",
       kOpExitReplay,
       None(),
       {},
       kEndsGoOn,
       [] { gSystemVariables[SysPlayState] = 1; }},
      {"EXIT_KAISO in a replay",
       kOpExitReplay,
       None(),
       {"ReturnToView"},
       kEndsHandedOver,
       [] { gSystemVariables[SysPlayState] = kReplay; }},
      {"SELTREE", kOpSelTree, Text("CONTINUE"), {"OpenSelTree CONTINUE"}, kEndsHandedOver},
      {"FULLOPEN", kOpFullOpen, None(), {"UnlockAllViews", "WriteSystemData"}, kEndsGoOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from no popup, play state 1 and no open dialog, because EXITGAME and the
    // SETNAME cases leave dialogs open for the case after them.
    gPopupKind = 0;
    gSystemVariables[SysPlayState] = 1;
    if (gConfirmKind != kDialogNone) CloseConfirmDialog();
    c.before();
    StepResult step = RunRecord(c.opcode, c.operands);
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(gConfirmKind, c.dialog);
    EXPECT_EQ(step.stop, 0);
    switch (c.ending) {
      case kEndsGoOn:
        ExpectGoOn(step);
        break;
      case kEndsYield:
        ExpectYield(step);
        break;
      // Handed over: the step result is 1 and slot 0 stays where the recorder put it, so the
      // command did not move the position after the screen took it.
      case kEndsHandedOver:
        EXPECT_EQ(step.result, 1);
        EXPECT_EQ(gScriptSlots[0].pc, kHandedPc) << "the screen's position stays";
        break;
    }
  }
}

TEST_F(SystemCommandsTest, ConfigOpensTheSettingsScreenWithItsTransition) {
  StepResult step = RunRecord(kOpConfig, None());
  ExpectYield(step);
  EXPECT_EQ(gOverlayScreen, kOverlaySettings);
  // The command starts a screen transition along with the overlay.
  EXPECT_NE(gTransition.type, 0);
  // The screen is closed and its transition ended here, since these globals outlive the fixture.
  CloseConfigScreen(1);
  EndTransition();
}

TEST_F(SystemCommandsTest, RefusedOperandsAreReportedAndChangeNothing) {
  gNameEntryMode = 1;
  // Name entry mode 1 is preset, so a refused SETNAME can be seen to leave it alone.
  ExpectGoOn(RunRecord(kOpLoad, [](auto&) { return Operands().B(201); }));
  EXPECT_TRUE(Reported("LOAD: セーブ番号が範囲外: 201"));
  ExpectGoOn(RunRecord(kOpSetName, [](auto&) { return Operands().W(-1).B(4); }));
  EXPECT_TRUE(Reported("SETNAME: 名前の番号が範囲外: 4"));
  EXPECT_EQ(gNameEntryMode, 1);
  // Calls holds only the last record's calls, since RunRecord clears the list before each step.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SystemCommandsTest, ScreensAndStartsNotBuiltAreReportedAndTheScriptGoesOn) {
  // With every slot unbound, each listed command is expected to report itself as not built, with
  // its opcode number, and go on.
  UnbindSlots();
  gNameEntryMode = 1;
  gPopupKind = 1;
  // Popup kind 1 and the replay play state are the conditions under which MAP closes the popup and
  // EXIT_KAISO returns to the view once built.
  gSystemVariables[SysPlayState] = kReplay;
  const Case cases[] = {
      {"MAP", kOpMap, Text("ARENA"), {}, kEndsGoOn},
      {"VIEWER", kOpViewer, [](auto&) { return Operands().B(2); }, {}, kEndsGoOn},
      {"SPECIAL", kOpSpecial, [](auto&) { return Operands().B(7); }, {}, kEndsGoOn},
      {"DICT", kOpDict, [](auto&) { return Operands().W(1); }, {}, kEndsGoOn},
      {"ROLLMODE on",
       kOpRollMode,
       [](auto&) { return Operands().B(1).W(0).W(0).B(0); },
       {},
       kEndsGoOn},
      {"ROLLMODE off",
       kOpRollMode,
       [](auto&) { return Operands().B(0).W(0).W(0).B(0); },
       {},
       kEndsGoOn},
      {"GRA_ENTRY", kOpGraphicEntry, Text("CG_A"), {}, kEndsGoOn},
      {"EXIT_KAISO", kOpExitReplay, None(), {}, kEndsGoOn},
      {"SELTREE", kOpSelTree, Text("FULL"), {}, kEndsGoOn},
      {"SEENFLAG",
       kOpSeenFlag,
       [](ScriptAssembler& s) { return Operands().B(1).W(s.String("CG_A")).W(s.String("CG_C")); },
       {},
       kEndsGoOn},
      {"FULLOPEN", kOpFullOpen, None(), {}, kEndsGoOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectGoOn(RunRecord(c.opcode, c.operands));
    EXPECT_EQ(reports.lines,
              std::vector<std::string>{"1 " + Sjis("未実装の命令: ") + Number(c.opcode)});
  }
  EXPECT_EQ(gNameEntryMode, 1);
  EXPECT_EQ(gPopupKind, 1) << "MAP left the popup open";
  EXPECT_EQ(gSeenFlags[0], 0);
}

// The part of a command that is built runs before the missing screen is reported: ROLLMODE's
// stop of the voice.
TEST_F(SystemCommandsTest, CommandsDoTheirOwnPartWhileTheirScreenIsMissing) {
  // Only the staff-roll slots are unbound; the voice is still stopped (handle -1) and a single
  // not-built report is made, both for on and for off.
  gExtrasCalls.StartStaffRoll.Unbind();
  gExtrasCalls.EndStaffRoll.Unbind();
  for (int on : {1, 0}) {
    gVoiceHandle = 4242;
    ExpectGoOn(RunRecord(kOpRollMode, [on](auto&) { return Operands().B(on).W(0).W(0).B(0); }));
    EXPECT_EQ(gVoiceHandle, -1) << on;
    EXPECT_EQ(reports.lines.size(), 1u);
  }
}

TEST_F(SystemCommandsTest, SaveControlSetsTheMenuStatesAndMapClosesThePopup) {
  gSystemVariables[SysPlayState] = 1;
  // SAVECTRL 0 enables the quick save and 1 disables it.
  ExpectGoOn(RunRecord(kOpSaveControl, [](auto&) { return Operands().B(0); }));
  EXPECT_EQ(gQuickSaveDisabled, 0);
  ExpectGoOn(RunRecord(kOpSaveControl, [](auto&) { return Operands().B(1); }));
  EXPECT_EQ(gQuickSaveDisabled, 1);
  // MAP closes popup kind 1 but leaves kind 2 open.
  for (int32_t kind : {1, 2}) {
    gPopupKind = kind;
    RunRecord(kOpMap, Text("ARENA"));
    EXPECT_EQ(gPopupKind, kind == 1 ? 0 : 2) << kind;
  }
}

TEST_F(SystemCommandsTest, LoadZeroOpensTheLoadScreen) {
  // LOAD 0 opens the load screen instead of loading a slot; the screen is closed after the checks.
  ExpectYield(RunRecord(kOpLoad, [](auto&) { return Operands().B(0); }));
  EXPECT_EQ(gOverlayScreen, kOverlaySaveLoad);
  EXPECT_EQ(gSaveScreen.mode, kLoadScreen);
  CloseSaveLoadScreen();
}

TEST_F(SystemCommandsTest, GameClearMarksTheFlagSavesAndReturnsToAPlainScreen) {
  gSystemVariables[SysWindowVisible] = 1;
  // GAMECLEAR sets global flag 999, hides the window and makes its calls in exactly this order.
  StepResult step = RunRecord(kOpGameClear, None());
  ExpectYield(step);
  EXPECT_EQ(TestGlobalFlag(999), 1);
  EXPECT_EQ(gSystemVariables[SysWindowVisible], 0) << "back in plain script play";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SaveGame 0", "CloseSystemPopup", "ClearMessage",
                                               "RestoreScreenState 0", "RebuildGraphics 1"}));
}

TEST_F(SystemCommandsTest, GameInitResetsTheGameButKeepsGlobalFlags) {
  // V5 and global flag 3 are both set, so GAMEINIT's reset of the one and keeping of the other
  // both show.
  gVarV[5] = 7;
  SetGlobalFlag(3);
  RunRecord(kOpGameInit, None());
  EXPECT_EQ(gVarV[5], 0);
  EXPECT_EQ(TestGlobalFlag(3), 1);
}

TEST_F(SystemCommandsTest, CellsAndNamesTheCommandsSet) {
  RunRecord(kOpTitle, Text("STORY"));
  EXPECT_EQ(gConfigTexts[CfgSaveDescription], "STORY");
  RunRecord(kOpSaveControl, [](auto&) { return Operands().B(2); });
  EXPECT_EQ(gSystemVariables[SysSaveControl], 2);
  RunRecord(kOpWindowVisible, [](auto&) { return Operands().B(1); });
  EXPECT_EQ(gSystemVariables[SysWindowVisible], 1);
  // SETNAME with name 3 stores 3 as the name entry mode.
  RunRecord(kOpSetName, [](auto&) { return Operands().W(-1).B(3); });
  EXPECT_EQ(gNameEntryMode, 3);
  RunRecord(kOpSaveThumbnail, Text("THM_A"));
  EXPECT_EQ(gLayerNames.thumbnail, "THM_A");
  // String word -1 empties the thumbnail name.
  RunRecord(kOpSaveThumbnail, [](auto&) { return Operands().W(-1); });
  EXPECT_EQ(gLayerNames.thumbnail, "");
  RunRecord(kOpTextWindowMode, [](auto&) { return Operands().B(1); });
  EXPECT_EQ(gSystemVariables[SysSaveWindowKind], 1);
  // TEXTWINDOWMODE stores the byte as given, 5 included.
  RunRecord(kOpTextWindowMode, [](auto&) { return Operands().B(5); });
  EXPECT_EQ(gSystemVariables[SysSaveWindowKind], 5);
}

TEST_F(SystemCommandsTest, ChangeTextWindowTakesItsPictureAndTenCellsInOrder) {
  gSystemVariables[SysSaveWindowKind] = 0;
  // The picture-name word comes first, then the ten words 10, 20, ..., 100. These fill the cells
  // list in order, so SysWindowX gets 10 and SysClickIconY gets 100.
  StepResult step = RunRecord(kOpChangeTextWindow, [](ScriptAssembler& s) {
    Operands operands;
    operands.W(s.String("MY_TW"));
    for (int value = 1; value <= 10; ++value) operands.W(value * 10);
    return operands;
  });
  ExpectGoOn(step);
  EXPECT_EQ(gCustomWindowImage, "MY_TW");
  const int cells[] = {SysWindowX,       SysWindowY,        SysTextOffsetX, SysTextOffsetY,
                       SysTextAreaWidth, SysTextAreaHeight, SysNamePlateX,  SysNamePlateY,
                       SysClickIconX,    SysClickIconY};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(gSystemVariables[cells[i]], (i + 1) * 10) << cells[i];
  // After the change the window kind is 2, whatever it was before.
  EXPECT_EQ(gSystemVariables[SysSaveWindowKind], 2);
}

}  // namespace
