#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// One run of a program, as the benchmarks time it.
struct TimedProcess {
  double seconds = 0;     // the whole run
  double cpu = 0;         // user and system seconds
  long peak_rss_kib = 0;  // wait4's ru_maxrss
  bool ok = false;        // exited with status 0
};

// Runs `argv` (the program first) in `folder` with exactly `environment`, its output dropped;
// while_running, when given, is called with the child's process id before the run is waited for.
TimedProcess RunTimedProcess(const std::filesystem::path& folder, std::vector<std::string> argv,
                             std::vector<std::string> environment,
                             const std::function<void(pid_t)>& while_running = {});
