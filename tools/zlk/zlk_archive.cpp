/*
 * Keeps the registered archive kinds in one list, filled as each static ZlkArchiveKind is built,
 * and tries them in that order.
 */
#include "zlk_archive.h"

namespace {

// As a function-local static, the list exists on first use, even when registered from another
// file's static object.
std::vector<const ZlkArchiveKind*>& Kinds() {
  static std::vector<const ZlkArchiveKind*> kinds;
  return kinds;
}

}  // namespace

ZlkArchiveKind::ZlkArchiveKind(Open open) : open(open) {
  Kinds().push_back(this);
}

std::unique_ptr<ZlkArchive> OpenZlkArchive(const std::string& path) {
  for (const ZlkArchiveKind* kind : Kinds()) {
    if (auto archive = kind->open(path)) return archive;
  }
  return nullptr;
}
