/*
 * Turns picture names into soft images, or into existence answers. Names are upper-cased, then PNG
 * folder archives are searched first and graphic table archives second, each from the highest
 * index down. LoadGraphic returns the first hit. A name refused as a path skips the PNG folders
 * but still reaches the tables. GraphicExists first checks set definitions and plain-colour names,
 * then runs the same two searches.
 */
#include "core/pictures/graphic_lookup.h"

#include <algorithm>
#include <string>

#include "common/path_names.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/config/sprite_sets.h"
#include "core/pictures/picture_loaders.h"
#include "platform/soft_image.h"

namespace {

// Each refused name leaves one kind-1 error, in both LoadGraphic and GraphicExists.
bool PngFoldersUsable(std::string_view name) {
  if (UsableInPath(name)) return true;
  ReportScriptError(1, "GRA: picture name refused as a path: " + std::string(name));
  return false;
}

// Each definition line is upper-cased before the compare, so upper_name must already be
// upper-case.
bool InDefinitions(const std::vector<std::string>& lines, const std::string& upper_name) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return ToUpperAscii(line) == upper_name; });
}

}  // namespace

int LoadGraphic(std::string_view name) {
  std::string upper = ToUpperAscii(name);
  if (PngFoldersUsable(name)) {
    for (int i = kFolderArchiveCount - 1; i >= 0; --i) {
      if (!gPngArchivePresent[i]) continue;
      int image = LoadPngSoftImage(gPngFolders[i] + upper + ".png");
      if (image != -1) return image;
    }
  }
  for (int i = kGraphicArchiveCount - 1; i >= 0; --i) {
    const ArchiveTable& table = gGraphicArchives[i];
    if (!table.present) continue;
    int index = table.Find(upper);
    if (index < 0) continue;
    ArchiveFile file;
    // If a table holds the name but its file cannot be opened, the search ends with -1; lower
    // archives are not tried.
    if (!file.Open(table.file_name)) {
      ReportScriptError(1, table.file_name + ": cannot be opened for " + upper);
      return -1;
    }
    return DecodeArchiveImage(file, table.file_name, uint64_t(table.offsets[index]));
  }
  return -1;
}

int LoadGraphicFlagged(std::string_view name) {
  return LoadGraphic(name);
}

int GraphicExists(std::string_view name) {
  if (name.empty()) return 0;
  std::string upper = ToUpperAscii(name);
  // A "#" name missing from both definition lists still goes on to the archive searches.
  if (name.front() == '#' &&
      (InDefinitions(gSpriteDefs, upper) || InDefinitions(gBackgroundDefs, upper))) {
    return 1;
  }
  // Any four-character name starting with S or s counts as present without a lookup; "s123" gives
  // 1.
  if (upper.size() == 4 && upper.front() == 'S') return 1;
  if (PngFoldersUsable(name)) {
    for (int i = kFolderArchiveCount - 1; i >= 0; --i) {
      if (!gPngArchivePresent[i]) continue;
      int image = LoadSoftImage(gPngFolders[i] + std::string(name) + ".png");
      if (image != -1) {
        // Only existence matters here, so the probe image is freed at once.
        DeleteSoftImage(image);
        return 1;
      }
    }
  }
  for (const ArchiveTable& table : gGraphicArchives) {
    if (table.present && table.Find(upper) >= 0) return 1;
  }
  return 0;
}
