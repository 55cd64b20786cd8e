/*
 * Carries out the save/load screen's changes to slot files. Each change holds the save folder's
 * turn for the whole of its call, builds paths with SaveFilePath and reports a failure as a script
 * error naming both slots and the source path. WriteLatestSave stores gLatestSave under
 * LATEST_SAVE in the registry.
 */
#include "ui/screens/save_slot_files.h"

#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "platform/file_services.h"
#include "platform/registry.h"
#include "ui/save/load_game.h"
#include "ui/save/save_state.h"

namespace {

// The result passes through unchanged, so callers can test it; a delete reports its slot as both
// from and to.
bool Reported(bool done, const char* what, const char* gloss, int from, int to) {
  if (!done) {
    ReportScriptError(1, Sjis(what) + std::to_string(from) + " -> " + std::to_string(to),
                      std::string(gloss) + " " + SaveFilePath(from));
  }
  return done;
}

bool CopyInTurn(int from, int to) {
  return Reported(CopyFile(SaveFilePath(from), SaveFilePath(to), false, SlotFileReadLimit()),
                  "セーブデータをコピーできない: ", "cannot copy", from, to);
}

}  // namespace

bool DeleteSlotFile(int slot) {
  // The turn object lives until the return, so the file change happens inside the turn.
  FolderTurn turn = SaveFolderTurn();
  return Reported(DeleteFile(SaveFilePath(slot)), "セーブデータを削除できない: ", "cannot delete",
                  slot, slot);
}

bool CopySlotFile(int from, int to) {
  FolderTurn turn = SaveFolderTurn();
  return CopyInTurn(from, to);
}

bool CopySlotFileOntoFree(int from, int to) {
  FolderTurn turn = SaveFolderTurn();
  // The existence check and the copy fall within one turn; an occupied target returns false before
  // anything is copied or reported.
  if (FileExists(SaveFilePath(to))) return false;
  CopyInTurn(from, to);
  return true;
}

bool MoveSlotFile(int from, int to) {
  FolderTurn turn = SaveFolderTurn();
  const std::string source = SaveFilePath(from);
  const std::string target = SaveFilePath(to);
  // An occupied target is exchanged through a waiting path named by both slots; a free one is
  // simply renamed.
  const bool done = FileExists(target) ? ExchangeFiles(source, target, SwapWaitingPath(from, to))
                                       : RenameFile(source, target);
  return Reported(done, "セーブデータを移動できない: ", "cannot move", from, to);
}

void WriteLatestSave() {
  RegIniFile(gRegistryKey).WriteInteger(gRegistrySection, "LATEST_SAVE", gLatestSave);
}
