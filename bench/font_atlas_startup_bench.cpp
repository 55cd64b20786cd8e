// Start-up of the sample title with each state of its message font atlas: no "_FONTSET.ZLK"
// (cold: glyphs rendered as they are first drawn, the file written at the shut-down), the stored
// file dropped from the page cache, and the stored file cached. Each run is the real executable
// headless, timed from its start to the close of its first shot file (seen by inotify).
// Counters: budget_ratio is that time over the 150 ms budget; rss_ratio the run's peak resident
// memory over the 80 MB budget; shutdown_ms the time from the shot to the end of the process
// (the cold run writes the atlas there).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetSeconds = 0.150;
constexpr double kMemoryBudgetKiB = 80.0 * 1024;

fs::path BuildFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

// The sample title built by demo/build.sh with this build's tools, with private registry,
// runtime and data folders for the runs.
struct SampleTitle {
  TempDir root;
  std::vector<std::string> environment;
  SampleTitle() {
    ToolRun build = RunTool(root.Path(), "/bin/bash",
                            std::string("'") + ZOLT_SOURCE_DIR + "/demo/build.sh' '" +
                                BuildFolder().string() + "' title");
    if (build.status != 0) throw std::runtime_error("demo/build.sh: " + build.output);
    for (const char* folder : {"config", "runtime", "data", "shots"}) {
      fs::create_directories(root.Path() / folder);
    }
    const std::string base = root.Path().string();
    environment = {"XDG_CONFIG_HOME=" + base + "/config", "XDG_RUNTIME_DIR=" + base + "/runtime",
                   "XDG_DATA_HOME=" + base + "/data", "PATH=/usr/bin:/bin"};
  }
  fs::path FontSet() const { return root.Path() / "title" / "_FONTSET.ZLK"; }
};

const SampleTitle& Title() {
  static const SampleTitle title;
  return title;
}

struct RunTimes {
  double to_shot = 0;   // seconds from the start to the shot's close
  double shutdown = 0;  // seconds from the shot's close to the end
  long peak_rss_kib = 0;
};

// Runs the executable until its first shot is written and it ends.
RunTimes RunToFirstShot() {
  const SampleTitle& title = Title();
  fs::path shots = title.root.Path() / "shots";
  fs::remove(shots / "first.png");
  int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, shots.c_str(), IN_CLOSE_WRITE);
  std::vector<std::string> arguments = {
      (BuildFolder() / "zolt").string(),     "--headless", "--frames", "2", "--shot",
      "1:" + (shots / "first.png").string(), "title"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = title.environment;
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(title.root.Path().c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  alignas(inotify_event) char events[4096];
  RunTimes times;
  if (read(watch, events, sizeof events) > 0) {
    times.to_shot = std::chrono::duration<double>(Clock::now() - start).count();
  }
  Clock::time_point shot = Clock::now();
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  times.shutdown = std::chrono::duration<double>(Clock::now() - shot).count();
  times.peak_rss_kib = usage.ru_maxrss;
  close(watch);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || times.to_shot == 0) {
    throw std::runtime_error("zolt did not run to its first shot");
  }
  return times;
}

void DropFromPageCache(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) return;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

enum class Atlas { kCold, kStoredDropped, kStoredCached };

void BM_StartUpToFirstShot(benchmark::State& state, Atlas atlas) {
  const SampleTitle& title = Title();
  if (atlas != Atlas::kCold && !fs::exists(title.FontSet())) RunToFirstShot();
  long peak = 0;
  double shutdown = 0;
  for (auto _ : state) {
    if (atlas == Atlas::kCold) fs::remove(title.FontSet());
    if (atlas == Atlas::kStoredDropped) DropFromPageCache(title.FontSet());
    RunTimes times = RunToFirstShot();
    state.SetIterationTime(times.to_shot);
    peak = std::max(peak, times.peak_rss_kib);
    shutdown += times.shutdown;
  }
  state.counters["budget_ratio"] = benchmark::Counter(
      kBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["rss_ratio"] = static_cast<double>(peak) / kMemoryBudgetKiB;
  state.counters["shutdown_ms"] =
      benchmark::Counter(shutdown * 1000, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_StartUpToFirstShot, cold_atlas, Atlas::kCold)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartUpToFirstShot, stored_atlas_dropped, Atlas::kStoredDropped)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_StartUpToFirstShot, stored_atlas_cached, Atlas::kStoredCached)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
