#pragma once

#include <filesystem>

// Writers that read, change and replace the files of one folder take turns, in this process or
// another: each holds the folder's turn for its whole change, so none writes back a copy that
// misses another's change or renames onto a name another is about to take. The lock is on the
// folder, as the files in it are replaced by every write. A thread must not ask again for a turn
// it holds. Where the file system keeps no locks the writers go on without turns.
class FolderTurn {
 public:
  // `folder` is a host path; it is made when missing.
  explicit FolderTurn(const std::filesystem::path& folder);
  ~FolderTurn();
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;

 private:
  int fd_ = -1;
};
