#include "platform/file_services.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>

#include "platform/temporary_files.h"
#include "platform/title_paths.h"

namespace fs = std::filesystem;

namespace {

const FileSystemCalls kRealCalls = {renameat2, link};
const FileSystemCalls* gCalls = &kRealCalls;

bool IsType(const std::string& host, mode_t type) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// What a file system answers for a call it does not offer (a flag of renameat2, a hard link).
bool Refused(int error) {
  return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

bool NameTaken(const std::string& host) {
  struct stat info;
  return lstat(host.c_str(), &info) == 0 || errno != ENOENT;
}

// rename(2) that refuses to replace. Without RENAME_NOREPLACE, link + unlink refuses in the same
// way; without links either, the name is looked at first, which holds while the folder's writers
// take turns (FolderTurn).
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (gCalls->renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (!Refused(errno)) return false;
  if (gCalls->link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
  if (!Refused(errno) || NameTaken(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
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

// A file itself at the name, not a link to one.
bool IsPlainFile(const std::string& host) {
  struct stat info;
  return lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Deletes a failed write's temporary, with errno still saying why the write failed.
void RemoveKeepingErrno(const std::string& temporary) {
  const int failure = errno;
  unlink(temporary.c_str());
  errno = failure;
}

// The blocks in a new temporary beside `host`, flushed to disk; its name, or nothing (and no
// temporary left) when it could not be written.
std::optional<std::string> WriteTemporary(const std::string& host,
                                          std::initializer_list<std::span<const uint8_t>> blocks) {
  std::string temporary;
  int fd = OpenTemporary(host, 0666, temporary);
  if (fd < 0) return std::nullopt;
  bool written = true;
  for (std::span<const uint8_t> block : blocks) written = written && WriteAll(fd, block);
  written = written && fsync(fd) == 0;
  if (close(fd) == 0 && written) return temporary;
  RemoveKeepingErrno(temporary);
  return std::nullopt;
}

// The file at `host` also under the name `backup`, replacing what was there; the file itself
// stays in place throughout.
bool LinkAsBackup(const std::string& host, const std::string& backup) {
  std::string temporary = CreateTemporary(
      backup, [&](const std::string& name) { return link(host.c_str(), name.c_str()) == 0; });
  if (temporary.empty()) return false;
  if (std::rename(temporary.c_str(), backup.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

// At most `count` bytes of the file at `host`; O_NONBLOCK keeps a pipe at the name from
// holding the open, and only a plain file is read.
std::optional<std::vector<uint8_t>> ReadHead(const std::string& host, size_t count, int flags) {
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
  if (fd < 0) return std::nullopt;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return std::nullopt;
  }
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

constexpr size_t kWholeFile = std::numeric_limits<size_t>::max();

// The steps of a swap after `b` moved to `w`: `a` takes `b`'s name, then `w` takes `a`'s.
bool FinishSwap(const std::string& a, const std::string& b, const std::string& w) {
  if (!IsPlainFile(w)) return false;
  if (IsPlainFile(a) && !NameTaken(b) && !RenameNoReplace(a, b)) return false;
  return RenameNoReplace(w, a) && SyncFolderOf(a);
}

}  // namespace

void SetFileSystemCalls(const FileSystemCalls* calls) {
  gCalls = calls ? calls : &kRealCalls;
}

bool WriteFileReplacing(std::string_view path,
                        std::initializer_list<std::span<const uint8_t>> blocks,
                        std::string_view backup) {
  std::string host = HostWritePath(path);
  std::error_code error;
  fs::path folder = fs::path(host).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  std::optional<std::string> temporary = WriteTemporary(host, blocks);
  if (!temporary) return false;
  if (!backup.empty() && IsPlainFile(host)) LinkAsBackup(host, HostWritePath(backup));
  if (std::rename(temporary->c_str(), host.c_str()) != 0) {
    RemoveKeepingErrno(*temporary);
    return false;
  }
  return SyncFolderOf(host);
}

bool MoveFileReplacing(std::string_view from, std::string_view to) {
  std::string source = HostWritePath(from);
  std::string target = HostWritePath(to);
  if (!IsPlainFile(source)) {
    errno = ENOENT;
    return false;
  }
  if (std::rename(source.c_str(), target.c_str()) != 0) return false;
  return SyncFolderOf(target);
}

std::optional<std::vector<uint8_t>> ReadFileHead(std::string_view path, size_t count) {
  return ReadHead(HostReadPath(path), count, 0);
}

std::optional<std::vector<uint8_t>> ReadFileBytes(std::string_view path) {
  return ReadFileHead(path, kWholeFile);
}

std::optional<std::vector<uint8_t>> ReadOwnFileHead(std::string_view path, size_t count) {
  return ReadHead(HostReadPath(path), count, O_NOFOLLOW);
}

std::optional<std::vector<uint8_t>> ReadOwnFileBytes(std::string_view path) {
  return ReadOwnFileHead(path, kWholeFile);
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
  struct stat info;
  return lstat(host.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && unlink(host.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::string source = HostWritePath(from);
  std::string target = HostWritePath(to);
  if (!IsType(source, S_IFREG) && !IsType(source, S_IFDIR)) return false;
  return RenameNoReplace(source, target);
}

bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) {
  std::string target = HostWritePath(to);
  std::optional<std::vector<uint8_t>> bytes = ReadHead(HostReadPath(from), kWholeFile, O_NOFOLLOW);
  struct stat info;
  if (!bytes || (fail_if_exists && lstat(target.c_str(), &info) == 0)) return false;
  std::optional<std::string> temporary = WriteTemporary(target, {*bytes});
  if (!temporary) return false;
  bool placed = fail_if_exists ? RenameNoReplace(*temporary, target)
                               : std::rename(temporary->c_str(), target.c_str()) == 0;
  if (!placed) {
    unlink(temporary->c_str());
    return false;
  }
  return SyncFolderOf(target);
}

bool ExchangeFiles(std::string_view first, std::string_view second, std::string_view waiting) {
  std::string a = HostWritePath(first);
  std::string b = HostWritePath(second);
  if (!IsType(a, S_IFREG) || !IsType(b, S_IFREG)) return false;
  if (gCalls->renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) {
    return SyncFolderOf(a);
  }
  if (!Refused(errno)) return false;
  std::string w = HostWritePath(waiting);
  if (!RenameNoReplace(b, w)) return false;
  if (FinishSwap(a, b, w)) return true;
  // Back where it was unless `first` has already moved; then the next tidy finishes the swap.
  RenameNoReplace(w, b);
  return false;
}

bool FinishExchange(std::string_view first, std::string_view second, std::string_view waiting) {
  return FinishSwap(HostWritePath(first), HostWritePath(second), HostWritePath(waiting));
}

std::string GetCurrentDir() {
  std::error_code error;
  return EnginePathFromHost(fs::current_path(error).string());
}

bool SetCurrentDir(std::string_view path) {
  return chdir(HostPath(path).c_str()) == 0;
}
