/*
 * Builds the normalized absolute path that the folder-archive layer compares, and finds a disk
 * entry whose name matches a wanted name up to ASCII case. Normalization turns backslashes into
 * slashes, splits on "/", and resolves "." and ".." against a stack of upper-cased components. The
 * lookup first tries the exact name. It then scans the folder, upper-casing each on-disk name as
 * it stands and, when the name is not pure ASCII, also after converting it to Shift-JIS.
 */
#include "core/archive/archive_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/sjis.h"
#include "platform/file_ops.h"

namespace {

// A failed stat, such as for a missing entry, counts as the wrong kind.
bool HasKind(const std::string& path, bool folder_wanted) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  return folder_wanted ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// upper_wanted must already be upper-cased; only the on-disk name is converted here.
bool SameNameIgnoringCase(const std::string& on_disk, const std::string& upper_wanted) {
  if (ToUpperAscii(on_disk) == upper_wanted) return true;
  bool ascii = std::all_of(on_disk.begin(), on_disk.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // A pure-ASCII name is the same in UTF-8 and Shift-JIS, so converting it could not change the
  // result.
  if (ascii) return false;
  // When the conversion gives nothing, the name does not match.
  auto sjis = Utf8ToSjis(on_disk);
  return sjis && ToUpperAscii(*sjis) == upper_wanted;
}

}  // namespace

std::string MakeArchiveFullPath(std::string_view path) {
  std::string text = BackslashesToSlashes(path);
  if (text.empty() || text[0] != '/') {
    std::string current;
    PlainFileOpTable().get_dir(&current);
    text = current + "/" + text;
  }
  // No Shift-JIS trail byte is 0x2F, so "/" splits safely byte by byte.
  std::vector<std::string> parts;
  size_t start = 0;
  // The "<=" takes the last component after the final slash; for "/A/B" the parts are "", "A" and
  // "B", and the empty one is skipped.
  while (start <= text.size()) {
    size_t end = std::min(text.find('/', start), text.size());
    std::string_view part = std::string_view(text).substr(start, end - start);
    if (part == "..") {
      // A ".." at the root is dropped, so "/.." normalizes to the root, the empty string.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(ToUpperAscii(part));
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  return full;
}

std::optional<std::string> FindNameIgnoringCase(const std::string& folder, std::string_view name,
                                                bool folder_wanted) {
  std::string exact = folder + "/" + std::string(name);
  if (HasKind(exact, folder_wanted)) return exact;
  std::string upper = ToUpperAscii(name);
  std::optional<std::string> found;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  // An iteration error ends the scan and keeps any match found so far; a folder that cannot be
  // opened gives no match.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::string on_disk = entry->path().filename().string();
    // Keeping the smallest matching name in byte order makes the result independent of directory
    // order. The cheap comparison runs before the conversion and the stat.
    if ((!found || on_disk < *found) && SameNameIgnoringCase(on_disk, upper) &&
        HasKind(folder + "/" + on_disk, folder_wanted))
      found = on_disk;
  }
  if (!found) return std::nullopt;
  return folder + "/" + *found;
}
