/*
 * Keeps one running copy per user and name by holding an exclusive, non-blocking flock on a lock
 * file in the runtime folder. The locked descriptor stays in gLockFile until ReleaseSingleInstance
 * unlocks and closes it.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/xdg_dirs.h"

namespace {

int gLockFile = -1;

// Only letters, digits, '-' and '_' reach the file name.
std::string LockFileName(std::string_view name) {
  // The user id keeps different users' locks apart, and each other character becomes '_': the name
  // "a/b" ends the file name in "-a_b.lock".
  std::string file = "zolt-" + std::to_string(getuid()) + "-";
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    file += plain ? c : '_';
  }
  return file + ".lock";
}

}  // namespace

bool AcquireSingleInstance(std::string_view name) {
  // A second call while the lock is already held succeeds without opening the file again.
  if (gLockFile != -1) return true;
  std::string path = (XdgRuntimeDir() / LockFileName(name)).string();
  int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file == -1) {
    // A folder we may not write must not keep the game from starting.
    std::fprintf(stderr, "zolt: cannot make the instance lock %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return true;
  }
  // LOCK_NB makes a lock held by another process fail at once instead of waiting; the lock ends
  // when the descriptor is closed, which includes process exit.
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    close(file);
    return false;
  }
  gLockFile = file;
  return true;
}

void ReleaseSingleInstance() {
  if (gLockFile == -1) return;
  flock(gLockFile, LOCK_UN);
  close(gLockFile);
  gLockFile = -1;
}
