/*
 * Runs a program as a child process and measures it: the child changes into the folder, sends its
 * stdout and stderr to /dev/null and replaces itself with the program, given exactly the supplied
 * environment. The parent waits for the child and records wall time, user plus system CPU time,
 * peak resident memory and whether the exit was clean. The argument and environment pointer arrays
 * are built before the fork, so the child allocates nothing before execve. The optional callback
 * runs between the fork and the wait, while the child is still running.
 */
#include "timed_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Returns pointers into each string's own buffer, closed by the null entry that execve needs; they
// stay valid only while `texts` lives unchanged, which holds here because argv and environment are
// local copies kept until the run returns.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Converts to seconds: 2 s and 500000 µs give 2.5.
double Seconds(const timeval& time) {
  return time.tv_sec + time.tv_usec / 1e6;
}

}  // namespace

TimedProcess RunTimedProcess(const std::filesystem::path& folder, std::vector<std::string> argv,
                             std::vector<std::string> environment,
                             const std::function<void(pid_t)>& while_running) {
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(environment);
  // Taken before the fork, so `seconds` also counts the cost of forking and starting the program.
  Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    // Exit code 127 covers a failed chdir and a failed execve; either way the run's `ok` comes out
    // false.
    if (chdir(folder.c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // execve does not search PATH, so args[0] must be a path to the program itself.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  // The callback runs only in the parent and only when the fork succeeded.
  if (child > 0 && while_running) while_running(child);
  TimedProcess run;
  int status = 0;
  rusage usage{};
  // Blocks until this child ends and fills `usage` with that child's resource use.
  wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // On Linux ru_maxrss is counted in kilobytes.
  run.peak_rss_kib = usage.ru_maxrss;
  // A child killed by a signal is not WIFEXITED, so it counts as failed even though it left no
  // nonzero exit code.
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}
