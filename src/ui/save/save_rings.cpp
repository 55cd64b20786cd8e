#include "ui/save/save_rings.h"

#include <algorithm>
#include <string>

#include "common/routing.h"
#include "core/config/game_config.h"
#include "platform/file_services.h"
#include "script/interpreter.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_state.h"
#include "ui/save/system_data_file.h"

namespace {

constexpr int kRingLength = 10;

bool SlotFileExists(int slot) {
  return FileExists(SaveFilePath(slot));
}

// Makes the ring's first slot free: the slots before its first gap move one on; with no gap the
// last is dropped first. Failed moves leave what they could not move.
void RotateRing(int first) {
  const int last = std::min(first + kRingLength - 1, kMaxSaveSlot);
  int free = first;
  while (free <= last && SlotFileExists(free)) ++free;
  if (free > last) {
    free = last;
    DeleteFile(SaveFilePath(free));
  }
  for (int k = free; k > first; --k) RenameFile(SaveFilePath(k - 1), SaveFilePath(k));
}

// Saves the game on the first slot of the 1-based page, moving the ring along; false when
// nothing was saved.
bool SaveToRing(int32_t page) {
  ComputeSlotsPerPage();
  const int first = FirstSlotOfPage(page);
  if (first == 0 || SaveRefused(first)) return false;
  WriteSystemDataFile(true);
  SlotFileBlocks blocks = GatherSlotFile();
  const std::string target = SaveFilePath(first);
  const std::string staged = target + ".new";
  if (!WriteFileReplacing(
          staged, {blocks.strings, blocks.thumbnail, blocks.variables, blocks.placements})) {
    return false;
  }
  RotateRing(first);
  if (!MoveFileReplacing(staged, target)) return false;
  NoteSlotSaved(first, blocks.description);
  return true;
}

bool PlayingAndNotHeld() {
  return gSystemVariables[SysPlayState] == 1 && gManpuHold == 0;
}

}  // namespace

void AutoSaveAtChoice() {
  if (gAutoSaveAtChoiceTestHook) return gAutoSaveAtChoiceTestHook();

  if (!PlayingAndNotHeld() || gSystemVariables[SysSaveControl] > 0) return;
  if (gConfig[CfgAutoSavePage] == 0 || gJustLoaded != 0) return;
  SaveToRing(gConfig[CfgAutoSavePage]);
}

bool QuickSave() {
  if (gQuickSaveTestHook) return gQuickSaveTestHook();

  if (!PlayingAndNotHeld() || gSystemVariables[SysSaveControl] != 0) return false;
  if (gQuickSaveDisabled != 0 || gConfig[CfgQuickSavePage] == 0) return false;
  return SaveToRing(gConfig[CfgQuickSavePage]);
}

void QuickLoad() {
  if (gQuickLoadTestHook) return gQuickLoadTestHook();

  ComputeSlotsPerPage();
  int first = FirstSlotOfPage(gConfig[CfgQuickSavePage]);
  if (first != 0) LoadGame(first);
}

void CheckNoSaveExists() {
  if (gCheckNoSaveExistsTestHook) return gCheckNoSaveExistsTestHook();

  bool none = true;
  for (int slot = 1; slot <= kMaxSaveSlot && none; ++slot) none = !SlotFileExists(slot);
  gSystemVariables[SysNoSaveExists] = none ? 1 : 0;
}
