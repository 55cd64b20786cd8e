#include "platform/folder_turn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

FolderTurn::FolderTurn(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd_ != -1 && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// errno stays as the change in the turn left it, so that its failure can still be told.
FolderTurn::~FolderTurn() {
  const int error = errno;
  if (fd_ != -1) close(fd_);
  errno = error;
}
