#include "platform/file_services.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/temporary_files.h"
#include "platform/title_paths.h"

namespace fs = std::filesystem;

namespace {

const FileSystemCalls kRealCalls = {renameat2, link, fsync};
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

// A rename is durable only once the folder holding the names is on disk. Some file systems
// refuse to flush a folder; the file is whole under its name all the same, so that is only
// said, never taken for a lost file.
void FlushFolderOf(const std::string& host) {
  std::string folder = fs::path(host).parent_path().string();
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  bool flushed = fd >= 0 && gCalls->fsync(fd) == 0;
  const int failure = errno;
  if (fd >= 0) close(fd);
  if (flushed) return;
  std::fprintf(stderr,
               "zolt: warning: %s is in place, but its folder could not be flushed to disk (%s)\n",
               host.c_str(), std::strerror(failure));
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
  written = written && gCalls->fsync(fd) == 0;
  if (close(fd) == 0 && written) return temporary;
  RemoveKeepingErrno(temporary);
  return std::nullopt;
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
  if (!RenameNoReplace(w, a)) return false;
  FlushFolderOf(a);
  return true;
}

}  // namespace

void SetFileSystemCalls(const FileSystemCalls* calls) {
  gCalls = calls ? calls : &kRealCalls;
}

bool WriteFileReplacing(std::string_view path,
                        std::initializer_list<std::span<const uint8_t>> blocks) {
  std::string host = HostWritePath(path);
  std::error_code error;
  fs::path folder = fs::path(host).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  std::optional<std::string> temporary = WriteTemporary(host, blocks);
  if (!temporary) return false;
  if (std::rename(temporary->c_str(), host.c_str()) != 0) {
    RemoveKeepingErrno(*temporary);
    return false;
  }
  FlushFolderOf(host);
  return true;
}

bool KeepAsBackup(std::string_view path, std::string_view backup, std::span<const uint8_t> bytes) {
  const std::string host = HostWritePath(path);
  const std::string target = HostWritePath(backup);
  struct stat info;
  const bool just_these_bytes = lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                                static_cast<uint64_t>(info.st_size) == bytes.size();
  std::string temporary;
  if (just_these_bytes) {
    temporary = CreateTemporary(target, [&](const std::string& name) {
      return gCalls->link(host.c_str(), name.c_str()) == 0;
    });
  }
  if (temporary.empty()) temporary = WriteTemporary(target, {bytes}).value_or("");
  if (temporary.empty()) return false;
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    RemoveKeepingErrno(temporary);
    return false;
  }
  // A rename between two names of one file (a backup left so by a write cut short) does
  // nothing and keeps the temporary.
  unlink(temporary.c_str());
  return true;
}

bool MoveFileReplacing(std::string_view from, std::string_view to) {
  std::string source = HostWritePath(from);
  std::string target = HostWritePath(to);
  if (!IsPlainFile(source)) {
    errno = ENOENT;
    return false;
  }
  if (std::rename(source.c_str(), target.c_str()) != 0) return false;
  FlushFolderOf(target);
  return true;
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

bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists, size_t most) {
  std::string target = HostWritePath(to);
  std::optional<std::vector<uint8_t>> bytes = ReadHead(HostReadPath(from), most, O_NOFOLLOW);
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
  FlushFolderOf(target);
  return true;
}

bool ExchangeFiles(std::string_view first, std::string_view second, std::string_view waiting) {
  std::string a = HostWritePath(first);
  std::string b = HostWritePath(second);
  if (!IsType(a, S_IFREG) || !IsType(b, S_IFREG)) return false;
  if (gCalls->renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) {
    FlushFolderOf(a);
    return true;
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
