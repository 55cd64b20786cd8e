/*
 * Builds the text that follows a "not found" report by listing the archives a lookup would try,
 * highest number first. Voice and PNG archives are taken from the presence records filled by
 * LoadArchiveTables, sound-effect archives from the disk, and the rest from the loaded tables.
 */
#include "core/archive/searched_archives.h"

#include <vector>

#include "core/archive/archive_tables.h"
#include "platform/file_services.h"

namespace {

// In lookup order: higher numbers first.
std::vector<std::string> FolderArchivesThere(const char* stem, int count, const int32_t* present) {
  std::vector<std::string> names;
  // Index 0 is the unnumbered archive, so it is listed last.
  for (int i = count - 1; i >= 0; --i) {
    std::string name = NumberedArchiveName(stem, i);
    // Sound-effect archives have no presence record; a lookup tries each.
    if (present ? present[i] != 0 : FileExists(name)) names.push_back(name);
  }
  return names;
}

template <size_t N>
void AddTablesThere(const ArchiveTable (&tables)[N], std::vector<std::string>& names) {
  // Walks the tables backwards so the higher-numbered tables come first, as with the folder
  // archives.
  for (size_t i = N; i-- > 0;) {
    if (tables[i].present) names.push_back(tables[i].file_name);
  }
}

std::string Listed(const std::vector<std::string>& names, const char* none) {
  if (names.empty()) return std::string(": the title has no ") + none;
  std::string list = " in ";
  // The list starts as the four characters " in ", so a comma goes in only once a name has been
  // added.
  for (const std::string& name : names) list += (list.size() > 4 ? ", " : "") + name;
  return list;
}

}  // namespace

std::string VoiceArchivesSearched() {
  return Listed(FolderArchivesThere("zt_cv", kFolderArchiveCount, gVoiceArchivePresent),
                "zt_cv*.zlk");
}

std::string SoundEffectArchivesSearched() {
  return Listed(FolderArchivesThere("zt_se", kSoundEffectArchiveCount, nullptr),
                "zt_se.zlk, zt_se2.zlk or zt_se3.zlk");
}

std::string PictureArchivesSearched() {
  std::vector<std::string> names =
      FolderArchivesThere("zt_pg", kFolderArchiveCount, gPngArchivePresent);
  AddTablesThere(gGraphicArchives, names);
  return Listed(names, "zt_pg*.zlk or zt_gra*.zlk");
}

std::string ScriptArchivesSearched() {
  std::vector<std::string> names;
  AddTablesThere(gScriptArchives, names);
  return Listed(names, "zt_scr*.zlk");
}
