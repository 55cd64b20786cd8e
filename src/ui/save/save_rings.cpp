#include "ui/save/save_rings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/startup/initialize_game.h"
#include "platform/file_services.h"
#include "platform/same_file.h"
#include "platform/temporary_files.h"
#include "platform/title_paths.h"
#include "script/interpreter.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_state.h"
#include "ui/save/system_data_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxRingLength = 10;

bool SlotFileExists(int slot) {
  return FileExists(SaveFilePath(slot));
}

// Makes the ring's first slot free: the slots before its first gap move one on; with no gap the
// last is dropped first. A save that cannot be moved (something else than a save lies at its new
// name) stops the rotation there, so that neither the moves after it nor the new save land on a
// save that is still in place: then the slot it could not take (errno telling why), else 0. A
// ring stays on its page, so a page of fewer than ten slots holds a shorter ring.
int RotateRing(int first) {
  const int length = std::min(kMaxRingLength, gSlotsPerPage);
  const int last = std::min(first + length - 1, kMaxSaveSlot);
  int free = first;
  while (free <= last && SlotFileExists(free)) ++free;
  if (free > last) {
    free = last;
    if (!DeleteFile(SaveFilePath(free))) return free;
  }
  for (int k = free; k > first; --k) {
    if (!RenameFile(SaveFilePath(k - 1), SaveFilePath(k))) return k;
  }
  return 0;
}

// Moves the ring along and its whole staged save onto its first slot: nothing once the save is
// in place, else the name that could not be written (errno telling why), and the staged save is
// dropped, as the save is told lost. A rotation cut short leaves a gap where it stopped, so
// running it again goes on from there in the same order.
std::optional<std::string> PlaceStagedSave(int first) {
  const std::string target = SaveFilePath(first);
  std::optional<std::string> unwritten;
  if (const int blocked = RotateRing(first); blocked != 0) {
    unwritten = SaveFilePath(blocked);
  } else if (!MoveFileReplacing(target + ".new", target)) {
    unwritten = target;
  }
  if (unwritten) {
    const int failure = errno;
    DeleteFile(target + ".new");
    errno = failure;
  }
  return unwritten;
}

bool IsRingStart(int slot) {
  ComputeSlotsPerPage();
  return slot == FirstSlotOfPage(gConfig[CfgQuickSavePage]) ||
         slot == FirstSlotOfPage(gConfig[CfgAutoSavePage]);
}

// The slot numbered by two or three digits; nothing for other text.
std::optional<int> SlotOfDigits(std::string_view digits) {
  if (digits.size() < 2 || digits.size() > 3) return std::nullopt;
  int slot = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    slot = slot * 10 + (c - '0');
  }
  return slot;
}

// The slot of "saveNN.sav" + `suffix`; nothing for another name.
std::optional<int> SlotOfName(std::string_view name, std::string_view suffix) {
  constexpr std::string_view kStem = "save";
  constexpr std::string_view kExtension = ".sav";
  if (!name.starts_with(kStem) || !name.ends_with(suffix)) return std::nullopt;
  name.remove_prefix(kStem.size());
  name.remove_suffix(suffix.size());
  if (!name.ends_with(kExtension)) return std::nullopt;
  name.remove_suffix(kExtension.size());
  return SlotOfDigits(name);
}

// A swap of two slots cut short keeps one file under SwapWaitingPath; the swap is finished. Where
// a rename is a link and then an unlink, a cut between the two leaves one file under two names:
// a waiting file that is also a slot's is dropped, which leaves the swap undone or done, and a
// first slot that is also the second's is dropped before the swap is finished.
void FinishCutSwap(std::string_view name) {
  constexpr std::string_view kMark = ".swap";
  const size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos) return;
  std::optional<int> first = SlotOfName(name.substr(0, mark), "");
  std::optional<int> second = SlotOfDigits(name.substr(mark + kMark.size()));
  if (!first || !second || *first < 1 || *second < 1) return;
  if (*first > kMaxSaveSlot || *second > kMaxSaveSlot) return;
  const std::string moved = SaveFilePath(*first);
  const std::string other = SaveFilePath(*second);
  const std::string waiting = SwapWaitingPath(*first, *second);
  if (SameFile(waiting, moved) || SameFile(waiting, other)) {
    DeleteFile(waiting);
    return;
  }
  if (SameFile(moved, other)) DeleteFile(moved);
  FinishExchange(moved, other, waiting);
}

// The names the engine writes in the save folder: the system data file and its backup, the slot
// files and the ring's staged saves.
bool IsSaveFileName(std::string_view name) {
  return SlotOfName(name, "") || SlotOfName(name, ".new") || SlotOfName(name, ".bak");
}

// The fixed temporaries of earlier writers, which a title may also hold as links.
bool IsFixedTemporaryName(std::string_view name) {
  return SlotOfName(name, ".tmp") || SlotOfName(name, ".new.tmp") || SlotOfName(name, ".bak.tmp");
}

std::vector<std::string> SaveFolderNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(HostWritePath(gSaveFolder), error);
       !error && entry != fs::directory_iterator(); entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  return names;
}

// A staged ring save takes the ring's first slot only when it reads as a slot file: one a kill
// cut short would push the ring's good save down. Any other is dropped.
void FinishStagedSave(const std::string& name, int slot) {
  const std::string path = gSaveFolder + "\\" + name;
  if (!IsRingStart(slot)) {
    DeleteFile(path);
    return;
  }
  std::string reason = "a link or unreadable";
  std::optional<std::vector<uint8_t>> bytes = ReadSlotFileBytes(path);
  if (bytes && SlotFileWhole(*bytes, reason)) {
    if (std::optional<std::string> unwritten = PlaceStagedSave(slot)) {
      ReportUnwritableSave(*unwritten, false);
    }
    return;
  }
  std::fprintf(stderr, "zolt: %s is not a whole save (%s); dropped\n", name.c_str(),
               reason.c_str());
  DeleteFile(path);
}

// Stages the save beside the ring's first slot and places it there: nothing once it is in place,
// else the name that could not be written (errno telling why). The staged save and the ring are
// this run's alone until the save is in place; the turn ends before a failure is told, which may
// wait for the player.
std::optional<std::string> StageAndPlace(int first, const SlotFileBlocks& blocks) {
  FolderTurn turn = SaveFolderTurn();
  const std::string staged = SaveFilePath(first) + ".new";
  if (!WriteFileReplacing(staged, {blocks.strings, blocks.thumbnail, blocks.variables})) {
    return SaveFilePath(first);
  }
  return PlaceStagedSave(first);
}

// Saves the game on the first slot of the 1-based page, moving the ring along; false when
// nothing was saved.
bool SaveToRing(int32_t page, bool choice_starting) {
  ComputeSlotsPerPage();
  const int first = FirstSlotOfPage(page);
  if (first == 0 || SaveRefused(first)) return false;
  WriteSystemDataFile(true);
  SlotFileBlocks blocks = GatherSlotFile(choice_starting);
  if (std::optional<std::string> unwritten = StageAndPlace(first, blocks)) {
    // The auto-save is the one taken as a choice starts; the quick save is the player's.
    ReportUnwritableSave(*unwritten, !choice_starting);
    return false;
  }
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
  SaveToRing(gConfig[CfgAutoSavePage], true);
}

bool QuickSave() {
  if (gQuickSaveTestHook) return gQuickSaveTestHook();

  if (!PlayingAndNotHeld() || gSystemVariables[SysSaveControl] != 0) return false;
  if (gQuickSaveDisabled != 0 || gConfig[CfgQuickSavePage] == 0) return false;
  return SaveToRing(gConfig[CfgQuickSavePage], false);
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

void TidySaveFolder() {
  // Files another run is still writing are not taken for a killed run's.
  FolderTurn turn = SaveFolderTurn();
  RemoveOrphanedTemporaries(HostWritePath(gSaveFolder), IsSaveFileName);
  for (const std::string& name : SaveFolderNames()) FinishCutSwap(name);
  for (const std::string& name : SaveFolderNames()) {
    if (IsFixedTemporaryName(name)) DeleteFile(gSaveFolder + "\\" + name);
    if (std::optional<int> staged = SlotOfName(name, ".new")) FinishStagedSave(name, *staged);
  }
}
