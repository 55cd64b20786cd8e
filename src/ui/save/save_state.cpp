/*
 * Shared helpers for the save code. They work out the slots per page once from the configured
 * columns and rows, map pages and slots to file paths in the save folder, take the folder's turn,
 * and report a save file that could not be written.
 */
#include "ui/save/save_state.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/startup/initialize_game.h"
#include "platform/title_paths.h"
#include "ui/screens/blocking_message.h"

void ComputeSlotsPerPage() {
  // The value is worked out only once, so a later change to the columns or rows leaves it as it
  // is.
  if (gSlotsPerPage != 0) return;
  if (gConfig[CfgSavePages] == 0) gConfig[CfgSavePages] = kDefaultSavePages;
  // Columns and rows below 1 read as 1, so that every page holds a slot.
  gSlotsPerPage = std::max(gConfig[CfgSaveColumns], 1) * std::max(gConfig[CfgSaveRows], 1);
}

int FirstSlotOfPage(int32_t page) {
  if (page < 1 || gSlotsPerPage < 1) return 0;
  // Computed in 64 bits so a large page cannot overflow before the check. For example, page 3 at
  // 20 slots per page gives slot 41, and a first slot past kMaxSaveSlot gives 0.
  int64_t first = int64_t{page - 1} * gSlotsPerPage + 1;
  return first <= kMaxSaveSlot ? static_cast<int>(first) : 0;
}

std::string SaveFilePath(int slot) {
  char name[32];
  // %02d pads to at least two digits: slot 5 gives save05.sav and slot 150 gives save150.sav.
  std::snprintf(name, sizeof name, "\\save%02d.sav", slot);
  return gSaveFolder + name;
}

std::string SwapWaitingPath(int first, int second) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".swap%02d", second);
  return SaveFilePath(first) + suffix;
}

FolderTurn SaveFolderTurn() {
  return FolderTurn(HostWritePath(gSaveFolder));
}

void ReportUnwritableSave(const std::string& path, bool asked) {
  // errno is read first, before HostWritePath or fprintf can change it.
  const std::string reason = std::strerror(errno);
  const std::filesystem::path host = HostWritePath(path);
  std::fprintf(stderr, "zolt: %s cannot be written (%s); the save is lost\n", host.c_str(),
               reason.c_str());
  if (!asked) return;
  ShowBlockingMessage(Sjis("セーブできませんでした。\n") +
                      EnginePathFromHost(host.parent_path().string()) + "\n" +
                      EnginePathFromHost(host.filename().string()) + ": " + reason);
}
