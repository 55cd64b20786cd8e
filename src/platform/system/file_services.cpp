#include "platform/file_services.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>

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

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

// A rename is durable only once the folder holding the names is on disk.
bool SyncFolderOf(const std::string& host) {
  std::string folder = fs::path(host).parent_path().string();
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
}

bool SyncFile(const std::string& host) {
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
}

bool WriteSynced(const std::string& host, std::initializer_list<std::span<const uint8_t>> blocks) {
  int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  for (std::span<const uint8_t> block : blocks) written = written && WriteAll(fd, block);
  written = written && fsync(fd) == 0;
  return close(fd) == 0 && written;
}

// The file at `host` also under the name `backup`, replacing what was there; the file itself
// stays in place throughout.
bool LinkAsBackup(const std::string& host, const std::string& backup) {
  std::string temporary = backup + ".tmp";
  unlink(temporary.c_str());
  if (link(host.c_str(), temporary.c_str()) != 0) return false;
  if (std::rename(temporary.c_str(), backup.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace

bool WriteFileReplacing(std::string_view path,
                        std::initializer_list<std::span<const uint8_t>> blocks,
                        std::string_view backup) {
  std::string host = HostWritePath(path);
  std::error_code error;
  fs::path folder = fs::path(host).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  std::string temporary = host + ".tmp";
  if (!WriteSynced(temporary, blocks)) {
    unlink(temporary.c_str());
    return false;
  }
  if (!backup.empty() && IsType(host, S_IFREG)) LinkAsBackup(host, HostWritePath(backup));
  if (std::rename(temporary.c_str(), host.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return SyncFolderOf(host);
}

bool MoveFileReplacing(std::string_view from, std::string_view to) {
  std::string source = HostWritePath(from);
  std::string target = HostWritePath(to);
  if (!IsType(source, S_IFREG) || std::rename(source.c_str(), target.c_str()) != 0) return false;
  return SyncFolderOf(target);
}

std::optional<std::vector<uint8_t>> ReadFileHead(std::string_view path, size_t count) {
  std::string host = HostReadPath(path);
  if (!IsType(host, S_IFREG)) return std::nullopt;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  while (bytes.size() < count) {
    ssize_t got = read(fd, chunk, std::min(sizeof chunk, count - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  close(fd);
  return bytes;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(std::string_view path) {
  return ReadFileHead(path, std::numeric_limits<size_t>::max());
}

bool FileExists(std::string_view path) {
  return IsType(HostReadPath(path), S_IFREG);
}

std::optional<int64_t> FileModificationTime(std::string_view path) {
  struct stat info;
  if (stat(HostReadPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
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
  std::string temporary = target + ".tmp";
  if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error) ||
      !SyncFile(temporary)) {
    fs::remove(temporary, error);
    return false;
  }
  bool placed = fail_if_exists ? RenameNoReplace(temporary, target)
                               : std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!placed) {
    fs::remove(temporary, error);
    return false;
  }
  return SyncFolderOf(target);
}

bool ExchangeFiles(std::string_view first, std::string_view second) {
  std::string a = HostWritePath(first);
  std::string b = HostWritePath(second);
  if (!IsType(a, S_IFREG) || !IsType(b, S_IFREG)) return false;
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) return false;
  return SyncFolderOf(a);
}

std::string GetCurrentDir() {
  std::error_code error;
  return EnginePathFromHost(fs::current_path(error).string());
}

bool SetCurrentDir(std::string_view path) {
  return chdir(HostPath(path).c_str()) == 0;
}
