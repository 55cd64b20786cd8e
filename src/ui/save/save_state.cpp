#include "ui/save/save_state.h"

#include <algorithm>
#include <cstdio>

#include "core/config/game_config.h"
#include "core/startup/initialize_game.h"
#include "platform/title_paths.h"

void ComputeSlotsPerPage() {
  if (gSlotsPerPage != 0) return;
  if (gConfig[CfgSavePages] == 0) gConfig[CfgSavePages] = kDefaultSavePages;
  // Columns and rows below 1 read as 1, so that every page holds a slot.
  gSlotsPerPage = std::max(gConfig[CfgSaveColumns], 1) * std::max(gConfig[CfgSaveRows], 1);
}

int FirstSlotOfPage(int32_t page) {
  if (page < 1 || gSlotsPerPage < 1) return 0;
  int64_t first = int64_t{page - 1} * gSlotsPerPage + 1;
  return first <= kMaxSaveSlot ? static_cast<int>(first) : 0;
}

std::string SaveFilePath(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "\\save%02d.sav", slot);
  return gSaveFolder + name;
}

void ReportUnwritableSave(const std::string& path) {
  std::fprintf(stderr, "zolt: %s cannot be written; the save is lost\n",
               HostWritePath(path).c_str());
}
