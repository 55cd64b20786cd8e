/*
 * Loads the archive tables into globals at start-up: the script and graphic tables and the music
 * table. For each numbered folder archive it also records whether the voice and PNG archives
 * exist, and the folder prefix of each kind. Only a missing first script archive makes loading
 * fail.
 */
#include "core/archive_tables.h"

#include "core/archive_file.h"

ArchiveTable gScriptArchives[kScriptArchiveCount];
ArchiveTable gGraphicArchives[kGraphicArchiveCount];
ArchiveTable gBgmArchive;
std::string gVoiceFolders[kFolderArchiveCount];
std::string gSoundEffectFolders[kFolderArchiveCount];
std::string gPngFolders[kFolderArchiveCount];
int32_t gVoiceArchivePresent[kFolderArchiveCount];
int32_t gPngArchivePresent[kFolderArchiveCount];
int32_t gUseWadyBgm = 0;

namespace {

// Reads one archive's table; the table keeps the name it was looked for under when the file is
// missing. False when the file cannot be opened.
bool LoadTable(const std::string& name, ArchiveKind kind, ArchiveTable& table) {
  table = ArchiveTable{};
  table.file_name = name;
  std::optional<std::string> found = FindInstallFile(name);
  return found && ReadArchiveTable(*found, kind, table);
}

std::string FolderOf(const std::string& archive_name) {
  // Drops the four characters of ".zlk" and adds a backslash, so "zt_cv2.zlk" gives "zt_cv2\".
  return archive_name.substr(0, archive_name.size() - 4) + "\\";
}

}  // namespace

std::string NumberedArchiveName(const char* stem, int index) {
  std::string name = stem;
  // Index 0 has no number and index 1 is "2", so 0 gives zt_cv.zlk and 1 gives zt_cv2.zlk.
  if (index > 0) name += std::to_string(index + 1);
  return name + ".zlk";
}

int LoadArchiveTables() {
  for (int i = 0; i < kScriptArchiveCount; ++i) {
    // Only a missing zt_scr.zlk stops loading, returning 1. A missing later archive leaves an
    // empty table that keeps its name.
    if (!LoadTable(NumberedArchiveName("zt_scr", i), ArchiveKind::kScript, gScriptArchives[i]) &&
        i == 0) {
      return 1;
    }
  }
  for (int i = 0; i < kGraphicArchiveCount; ++i) {
    LoadTable(NumberedArchiveName("zt_gra", i), ArchiveKind::kGraphic, gGraphicArchives[i]);
  }
  gUseWadyBgm = 0;
  // A loaded zt_bgm.zlk is used for music only while no zt_ogm.zlk exists; its table stays loaded
  // either way.
  if (LoadTable("zt_bgm.zlk", ArchiveKind::kMusic, gBgmArchive)) gUseWadyBgm = 1;
  if (FindInstallFile("zt_ogm.zlk")) gUseWadyBgm = 0;
  for (int i = 0; i < kFolderArchiveCount; ++i) {
    std::string voice = NumberedArchiveName("zt_cv", i);
    std::string png = NumberedArchiveName("zt_pg", i);
    gVoiceArchivePresent[i] = FindInstallFile(voice) ? 1 : 0;
    gPngArchivePresent[i] = FindInstallFile(png) ? 1 : 0;
    gVoiceFolders[i] = FolderOf(voice);
    gSoundEffectFolders[i] = FolderOf(NumberedArchiveName("zt_se", i));
    gPngFolders[i] = FolderOf(png);
  }
  return 0;
}
