/*
 * Tells whether two engine paths name one plain file by comparing device and inode, so two hard
 * links to the same file match. A symbolic link, a folder or a missing path never matches.
 */
#include "platform/same_file.h"

#include <sys/stat.h>

#include <string>

#include "platform/title_paths.h"

namespace {

bool PlainFileInfo(std::string_view path, struct stat& info) {
  const std::string host = HostWritePath(path);
  return lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool SameFile(std::string_view first, std::string_view second) {
  struct stat one;
  struct stat two;
  return PlainFileInfo(first, one) && PlainFileInfo(second, two) && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}
