/*
 * Runs the script commands that start and clear a game, save and load, open the system screens and
 * dialogs, and start extras such as battles, viewers, the selection tree and the staff roll. Each
 * handler reads its operands, stops on a damaged record, and checks any extras call it needs with
 * IsBound, ending as not built when that call is absent. Commands that hand the script position to
 * another screen go through YieldToScreen, so the screen's own position is set after the record's
 * end. BindSystemCommands also binds the screen and flag groups, so callers bind those through it.
 */
#include <string>

#include "common/confirm_kinds.h"
#include "common/confirm_texts.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/loop/script_mode.h"
#include "core/stage_calls.h"
#include "core/startup/new_game.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "ui/commands/ui_commands.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_rings.h"
#include "ui/save/save_state.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/system_popup.h"
#include "ui/screens/window_menu_states.h"
#include "ui/settings/config_screen.h"

namespace {

// The global flag set when the game is cleared.
constexpr int kGameClearedFlag = 999;
// SETNAME modes run 0..3.
constexpr int kLastPlayerName = 3;

// Commands that hand the script position over (a load, the extras, the selection tree): the
// position after the record is stored first, and the screen may then set its own, which no
// later store may overwrite.
template <typename Open>
int YieldToScreen(const InstructionRecord& record, Open open) {
  int result = EndYield(record.Slot());
  open();
  return result;
}

// Game variables are reset before CheckNoSaveExists runs.
int HandleGameInit(InstructionRecord& record) {
  ResetGameVariables();
  CheckNoSaveExists();
  return EndGoOn(record.Slot());
}

int HandleTitle(InstructionRecord& record) {
  std::string text = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // The text becomes the save description, and the screen state is then restored from state 0.
  gConfigTexts[CfgSaveDescription] = text;
  RestoreScreenState(0);
  return EndGoOn(record.Slot());
}

int HandleSaveControl(InstructionRecord& record) {
  int value = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  gSystemVariables[SysSaveControl] = value;
  // The menu items are rebuilt at once so they follow the new save-control value.
  UpdateMenuItemStates(kMenuNormalPlay);
  return EndGoOn(record.Slot());
}

int HandleMap(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  if (!gExtrasCalls.StartBattle.IsBound()) return EndNotBuilt(record);
  // An open right-click popup is closed before the battle starts.
  if (gPopupKind == kPopupRightClick) CloseSystemPopup();
  gExtrasCalls.StartBattle(name);
  return EndYield(record.Slot());
}

// DBG_MODE and WATCH.
int HandleIgnored(InstructionRecord& record) {
  return EndGoOn(record.Slot());
}

int HandleMaintenance(InstructionRecord& record) {
  return EndYield(record.Slot());
}

// The cleared flag is set before SaveGame(0) runs, and the script mode and screen state are reset
// next. The yield result is taken before the graphics rebuild, and that result is what gets
// returned.
int HandleGameClear(InstructionRecord& record) {
  SetGlobalFlag(kGameClearedFlag);
  SaveGame(0);
  ReturnToScriptMode();
  RestoreScreenState(0);
  int result = EndYield(record.Slot());
  gStageCalls.RebuildGraphics(1);
  return result;
}

int HandleExitGame(InstructionRecord& record) {
  // SaveGame(0) runs before the exit confirmation opens, whatever the player then answers.
  SaveGame(0);
  OpenConfirmDialog(gConfirmTexts[kConfirmExit], kDialogEndGame);
  return EndYield(record.Slot());
}

int HandleLoad(InstructionRecord& record) {
  int slot = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  // Only the slot files the save screen can make are read.
  if (slot > kMaxSaveSlot) {
    ReportScriptError(1, Sjis("LOAD: セーブ番号が範囲外: ") + std::to_string(slot),
                      "save slots run 0.." + std::to_string(kMaxSaveSlot));
    return EndGoOn(record.Slot());
  }
  // Slot 0 opens the load screen so the player can choose; slots 1..kMaxSaveSlot are loaded
  // directly.
  if (slot == 0) {
    return YieldToScreen(record, [] { OpenSaveLoadScreen(kLoadScreen, 0); });
  }
  return YieldToScreen(record, [slot] { LoadGame(slot); });
}

int HandleSetName(InstructionRecord& record) {
  std::string text = record.Text();
  int mode = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  if (mode > kLastPlayerName) {
    ReportScriptError(1, Sjis("SETNAME: 名前の番号が範囲外: ") + std::to_string(mode),
                      "names run 0.." + std::to_string(kLastPlayerName));
    return EndGoOn(record.Slot());
  }
  // An empty prompt falls back to the change-name confirmation text.
  if (text.empty()) text = gConfirmTexts[kConfirmChangeName];
  // The mode is stored before the dialog opens so the name entry knows which name it changes.
  gNameEntryMode = mode;
  OpenConfirmDialog(text, kDialogNameEntry);
  return EndYield(record.Slot());
}

int HandleConfig(InstructionRecord& record) {
  OpenConfigScreen(0);
  return EndYield(record.Slot());
}

int HandleViewer(InstructionRecord& record) {
  int view = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  if (!gExtrasCalls.OpenView.IsBound()) return EndNotBuilt(record);
  return YieldToScreen(record, [view] { gExtrasCalls.OpenView(view); });
}

int HandleSelTree(InstructionRecord& record) {
  std::string argument = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  if (!gExtrasCalls.OpenSelTree.IsBound()) return EndNotBuilt(record);
  // The argument is captured by reference; this is sound only because YieldToScreen calls the
  // lambda before HandleSelTree returns.
  return YieldToScreen(record, [&argument] { gExtrasCalls.OpenSelTree(argument); });
}

int HandleExitReplay(InstructionRecord& record) {
  // Outside a replay this command does nothing and play goes on.
  if (gSystemVariables[SysPlayState] != kReplay) return EndGoOn(record.Slot());
  if (!gExtrasCalls.ReturnToView.IsBound()) return EndNotBuilt(record);
  // The extras set the script position they return to.
  gExtrasCalls.ReturnToView();
  return 1;
}

int HandleSpecial(InstructionRecord& record) {
  uint8_t value = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  if (!gExtrasCalls.RunSpecialCommand.IsBound()) return EndNotBuilt(record);
  gExtrasCalls.RunSpecialCommand(value);
  return EndYield(record.Slot());
}

int HandleDict(InstructionRecord& record) {
  int16_t value = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  if (!gExtrasCalls.RunDictCommand.IsBound()) return EndNotBuilt(record);
  gExtrasCalls.RunDictCommand(value);
  return EndGoOn(record.Slot());
}

int HandleRollMode(InstructionRecord& record) {
  int on = record.U8();
  int x = record.I16();
  int interval = record.I16();
  int line_height = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  // The voice stops even when the needed extras call is missing, because StopVoice runs before the
  // bound check.
  StopVoice();
  // Only the call for the chosen direction has to be bound; for example, turning the roll off
  // needs EndStaffRoll but not StartStaffRoll.
  bool built =
      on != 0 ? gExtrasCalls.StartStaffRoll.IsBound() : gExtrasCalls.EndStaffRoll.IsBound();
  if (!built) return EndNotBuilt(record);
  if (on != 0) {
    gExtrasCalls.StartStaffRoll(x, interval, line_height);
  } else {
    gExtrasCalls.EndStaffRoll();
  }
  return EndGoOn(record.Slot());
}

}  // namespace

void BindSystemCommands() {
  constexpr OpcodeOwner kUi = OpcodeOwner::kUi;
  BindCommandHandler(kUi, kOpGameInit, HandleGameInit);
  BindCommandHandler(kUi, kOpTitle, HandleTitle);
  BindCommandHandler(kUi, kOpSaveControl, HandleSaveControl);
  BindCommandHandler(kUi, kOpMap, HandleMap);
  BindCommandHandler(kUi, kOpDebugMode, HandleIgnored);
  BindCommandHandler(kUi, kOpWatch, HandleIgnored);
  BindCommandHandler(kUi, kOpMaintenance, HandleMaintenance);
  BindCommandHandler(kUi, kOpGameClear, HandleGameClear);
  BindCommandHandler(kUi, kOpExitGame, HandleExitGame);
  BindCommandHandler(kUi, kOpLoad, HandleLoad);
  BindCommandHandler(kUi, kOpSetName, HandleSetName);
  BindCommandHandler(kUi, kOpConfig, HandleConfig);
  BindCommandHandler(kUi, kOpViewer, HandleViewer);
  BindCommandHandler(kUi, kOpSelTree, HandleSelTree);
  BindCommandHandler(kUi, kOpExitReplay, HandleExitReplay);
  BindCommandHandler(kUi, kOpSpecial, HandleSpecial);
  BindCommandHandler(kUi, kOpDict, HandleDict);
  BindCommandHandler(kUi, kOpRollMode, HandleRollMode);
  // The screen and flag commands are bound here, not by BindUiCommands.
  BindScreenCommands();
  BindFlagCommands();
}
