/*
 * Turns a track number into the music archive's entry name, finds that entry, and passes the
 * archive file name and the entry's offset to the bound streamed-music player.
 */
#include "core/archive/bgm_archive.h"

#include <cstdio>

#include "common/script_error.h"
#include "core/archive/archive_tables.h"
#include "core/stage_calls.h"

std::string BgmEntryName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "M%02d", n);
  return name;
}

int PlayBgmFromArchive(int n) {
  int index = gBgmArchive.Find(BgmEntryName(n));
  // A missing track returns 1 silently; only an unbound player is reported.
  if (index < 0) return 1;
  if (!gStageCalls.PlayWady.IsBound()) {
    ReportScriptError(1, "BGM: no streamed-music player for " + BgmEntryName(n));
    return 1;
  }
  gStageCalls.PlayWady(gBgmArchive.file_name, gBgmArchive.offsets[index]);
  return 0;
}
