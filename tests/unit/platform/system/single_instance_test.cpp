/*
 * Checks that AcquireSingleInstance locks a name under XDG_RUNTIME_DIR per process. A forked child
 * holds one name while the parent is refused that name but granted a different one. Killing the
 * holder without a release frees the name again. A folder-escaping name stays inside the runtime
 * folder.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "temp_dir.h"

namespace {

// A child process that takes the lock, says so through the pipe and waits to be killed.
pid_t StartHolder() {
  // The pipe makes the parent wait until the child has tried the lock, so the parent never probes
  // before the child holds it.
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    char taken = AcquireSingleInstance("ZOLT_EXEC") ? 'y' : 'n';
    if (write(pipe_ends[1], &taken, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  // Closing the parent's write end lets read return end-of-file if the child exits without
  // writing, instead of blocking.
  close(pipe_ends[1]);
  char taken = 'n';
  bool told = read(pipe_ends[0], &taken, 1) == 1;
  close(pipe_ends[0]);
  return told && taken == 'y' ? child : -1;
}

}  // namespace

TEST(SingleInstance, ASecondProcessIsRefusedUntilTheHolderDies) {
  TempDir runtime;
  // Set before forking, so the child inherits the same runtime folder.
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  pid_t holder = StartHolder();
  ASSERT_GT(holder, 0);
  EXPECT_FALSE(AcquireSingleInstance("ZOLT_EXEC"));
  EXPECT_TRUE(AcquireSingleInstance("OTHER_NAME"));
  ReleaseSingleInstance();

  // A killed holder must not keep the name locked, because it never calls ReleaseSingleInstance.
  kill(holder, SIGKILL);  // a crash: nobody releases the lock
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(AcquireSingleInstance("ZOLT_EXEC"));
  ReleaseSingleInstance();
  EXPECT_TRUE(AcquireSingleInstance("ZOLT_EXEC"));
  ReleaseSingleInstance();
}

TEST(SingleInstance, NamesNeverLeaveTheLockFolder) {
  TempDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  ASSERT_TRUE(AcquireSingleInstance("../../etc/x"));
  ReleaseSingleInstance();
  // Exactly one entry is made in the runtime folder, and nothing is created above it.
  auto entries = std::distance(std::filesystem::directory_iterator(runtime.Path()), {});
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(std::filesystem::exists(runtime.Path().parent_path() / "etc"));
}
