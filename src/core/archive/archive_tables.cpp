/*
 * Builds the global archive tables once at start-up and lists damaged archives afterwards. Script,
 * graphic and music table archives are read into the globals. For folder archives, only presence
 * is recorded and folder names are derived. DamagedArchives collects each table's recorded damage
 * and tries to open every folder archive that is present.
 */
#include "core/archive/archive_tables.h"

#include "core/archive/folder_archive.h"
#include "platform/file_services.h"
#include "platform/title_paths.h"

namespace {

// Drops the four-character ".zlk" extension and appends a backslash, so "zt_cv2.zlk" becomes
// "zt_cv2\".
std::string FolderOf(const std::string& archive_name) {
  return archive_name.substr(0, archive_name.size() - 4) + "\\";
}

}  // namespace

std::string NumberedArchiveName(const char* stem, int index) {
  std::string name = stem;
  // Index 0 gets no number and index i from 1 gets i + 1, so numbering skips 1: "zt_gra.zlk", then
  // "zt_gra2.zlk".
  if (index > 0) name += std::to_string(index + 1);
  return name + ".zlk";
}

int LoadArchiveTables() {
  for (int i = 0; i < kScriptArchiveCount; ++i) {
    if (!ReadArchiveTable(NumberedArchiveName("zt_scr", i), ArchiveKind::kScript,
                          gScriptArchives[i]) &&
        i == 0) {
      return 1;
    }
  }
  for (int i = 0; i < kGraphicArchiveCount; ++i) {
    ReadArchiveTable(NumberedArchiveName("zt_gra", i), ArchiveKind::kGraphic, gGraphicArchives[i]);
  }
  gUseWadyBgm = 0;
  if (ReadArchiveTable("zt_bgm.zlk", ArchiveKind::kMusic, gBgmArchive)) gUseWadyBgm = 1;
  // The presence of zt_ogm.zlk overrides the music table, so tracks are then Ogg files even when
  // zt_bgm.zlk opened.
  if (FileExists("zt_ogm.zlk")) gUseWadyBgm = 0;
  for (int i = 0; i < kFolderArchiveCount; ++i) {
    std::string voice = NumberedArchiveName("zt_cv", i);
    std::string png = NumberedArchiveName("zt_pg", i);
    gVoiceArchivePresent[i] = FileExists(voice) ? 1 : 0;
    gPngArchivePresent[i] = FileExists(png) ? 1 : 0;
    gVoiceFolders[i] = FolderOf(voice);
    gSoundEffectFolders[i] = FolderOf(NumberedArchiveName("zt_se", i));
    gPngFolders[i] = FolderOf(png);
  }
  return 0;
}

std::vector<std::string> DamagedArchives() {
  std::vector<std::string> lines;
  auto table = [&lines](const ArchiveTable& archive) {
    if (!archive.damage.empty()) lines.push_back(archive.file_name + ": " + archive.damage);
  };
  for (const ArchiveTable& archive : gScriptArchives) table(archive);
  for (const ArchiveTable& archive : gGraphicArchives) table(archive);
  table(gBgmArchive);
  for (const char* stem : {"zt_cv", "zt_se", "zt_pg"}) {
    for (int i = 0; i < kFolderArchiveCount; ++i) {
      std::string name = NumberedArchiveName(stem, i);
      FolderArchive archive;
      // A fresh local archive is opened for each check and discarded afterwards; only a nonzero
      // open result counts as damage.
      if (FileExists(name) && OpenFolderArchive(archive, HostReadPath(name)) != 0) {
        lines.push_back(name + ": not a folder archive that can be read");
      }
    }
  }
  return lines;
}
