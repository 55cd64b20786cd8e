#include "platform/file_services.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/title_paths.h"

namespace fs = std::filesystem;

namespace {

bool IsType(const std::string& host, mode_t type) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// rename(2) that refuses to replace; file systems without RENAME_NOREPLACE get link + unlink,
// which refuses in the same way.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(from.c_str(), to.c_str()) != 0) return false;
  return unlink(from.c_str()) == 0;
}

}  // namespace

bool FileExists(std::string_view path) {
  return IsType(HostReadPath(path), S_IFREG);
}

bool DirectoryExists(std::string_view path) {
  return IsType(HostReadPath(path), S_IFDIR);
}

bool CreateDir(std::string_view path) {
  return mkdir(HostWritePath(path).c_str(), 0777) == 0;
}

bool DeleteFile(std::string_view path) {
  std::string host = HostWritePath(path);
  return IsType(host, S_IFREG) && unlink(host.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::string source = HostWritePath(from);
  std::string target = HostWritePath(to);
  if (!IsType(source, S_IFREG) && !IsType(source, S_IFDIR)) return false;
  return RenameNoReplace(source, target);
}

bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) {
  std::string source = HostReadPath(from);
  std::string target = HostWritePath(to);
  if (!IsType(source, S_IFREG)) return false;
  std::error_code error;
  if (fail_if_exists && fs::exists(target, error)) return false;
  fs::path temporary = fs::path(target).parent_path() / (".zolt-copy-" + std::to_string(getpid()));
  if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error)) {
    fs::remove(temporary, error);
    return false;
  }
  bool placed = fail_if_exists ? RenameNoReplace(temporary, target)
                               : std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!placed) fs::remove(temporary, error);
  return placed;
}

std::string GetCurrentDir() {
  std::error_code error;
  return EnginePathFromHost(fs::current_path(error).string());
}

bool SetCurrentDir(std::string_view path) {
  return chdir(HostPath(path).c_str()) == 0;
}
