#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_services.h"

// fsync, refused with EINVAL for a folder as some network and FUSE file systems refuse it.
inline int FsyncRefusingFolders(int fd) {
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  return fsync(fd);
}

// While it lives, the file services meet a file system that offers neither renameat2's flags nor
// hard links (a USB stick's FAT, some network file systems): each such call fails with the error
// given.
class RefusingFileSystem {
 public:
  explicit RefusingFileSystem(int rename_error = EINVAL, int link_error = EPERM) {
    rename_error_ = rename_error;
    link_error_ = link_error;
    renames_before_exit_ = 0;
    folder_flush_refused_ = false;
    SetFileSystemCalls(&kCalls);
  }
  ~RefusingFileSystem() { SetFileSystemCalls(nullptr); }
  RefusingFileSystem(const RefusingFileSystem&) = delete;
  RefusingFileSystem& operator=(const RefusingFileSystem&) = delete;

  // The process ends, as if killed, at the `count`th call of renameat2 from now: the calls stand
  // first in every rename and swap, so a change is cut short between the steps that stand in.
  void ExitAtRename(int count) { renames_before_exit_ = count; }
  // Folders are not flushed either.
  void RefuseFolderFlush() { folder_flush_refused_ = true; }

 private:
  static int Rename(int, const char*, int, const char*, unsigned int) {
    if (renames_before_exit_ > 0 && --renames_before_exit_ == 0) _exit(0);
    errno = rename_error_;
    return -1;
  }
  static int Link(const char*, const char*) {
    errno = link_error_;
    return -1;
  }

  static int Fsync(int fd) { return folder_flush_refused_ ? FsyncRefusingFolders(fd) : fsync(fd); }

  static inline int rename_error_ = EINVAL;
  static inline int link_error_ = EPERM;
  static inline int renames_before_exit_ = 0;
  static inline bool folder_flush_refused_ = false;
  static constexpr FileSystemCalls kCalls = {Rename, Link, Fsync};
};

// While it lives, the file services meet a file system that offers every call but refuses to
// flush a folder.
class RefusingFolderFlush {
 public:
  RefusingFolderFlush() { SetFileSystemCalls(&kCalls); }
  ~RefusingFolderFlush() { SetFileSystemCalls(nullptr); }
  RefusingFolderFlush(const RefusingFolderFlush&) = delete;
  RefusingFolderFlush& operator=(const RefusingFolderFlush&) = delete;

 private:
  static constexpr FileSystemCalls kCalls = {renameat2, link, FsyncRefusingFolders};
};
