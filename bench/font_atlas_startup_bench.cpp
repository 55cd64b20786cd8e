// Start-up of the sample title to its first full text page with each state of its message font
// atlas: no "_FONTSET.ZLK" (cold: glyphs rendered as they are first drawn, the file written at the
// shut-down), the stored file dropped from the page cache, and the stored file cached. Each run
// is the real executable headless, timed from its exec to the close of the shot of the frame where
// the first page stands whole (seen by inotify); that frame is found once by a run shooting every
// frame.
// Counters: full_page_frame is that frame; budget_ratio the mean time over the 150 ms budget;
// rss_ratio the highest peak resident memory of the runs (wait4's ru_maxrss) over the 80 MB
// budget; shutdown_ms the mean time from the shot to the end of the process (the cold run writes
// the atlas there).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  double to_shot = 0;   // seconds from the exec to the shot's close
  double shutdown = 0;  // seconds from the shot's close to the end
  long peak_rss_kib = 0;
};

// Runs the executable headless for `frames` frames with the shots, in the title's folder.
// `shot_watch` (an inotify descriptor, or -1) is read for the first shot's close.
RunTimes RunZolt(int frames, const std::vector<std::string>& shots, int shot_watch) {
  const SampleTitle& title = Title();
  std::vector<std::string> arguments = {(BuildFolder() / "zolt").string(), "--headless", "--frames",
                                        std::to_string(frames)};
  for (const std::string& shot : shots) arguments.insert(arguments.end(), {"--shot", shot});
  arguments.push_back("title");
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
  if (shot_watch >= 0 && read(shot_watch, events, sizeof events) > 0) {
    times.to_shot = std::chrono::duration<double>(Clock::now() - start).count();
  }
  Clock::time_point shot = Clock::now();
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  times.shutdown = std::chrono::duration<double>(Clock::now() - shot).count();
  times.peak_rss_kib = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("zolt did not end normally");
  }
  return times;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first frame from which the shots no longer change: the first page revealed whole (the
// page then waits for a click that never comes).
int FirstFullPageFrame() {
  constexpr int kFrames = 90;
  fs::path folder = Title().root.Path() / "shots";
  std::vector<std::string> shots;
  for (int frame = 1; frame <= kFrames; ++frame) {
    shots.push_back(std::to_string(frame) + ":" +
                    (folder / (std::to_string(frame) + ".png")).string());
  }
  RunZolt(kFrames, shots, -1);
  const std::string last = ReadBytes(folder / (std::to_string(kFrames) + ".png"));
  int first = kFrames;
  while (first > 1 && ReadBytes(folder / (std::to_string(first - 1) + ".png")) == last) --first;
  if (first > kFrames * 2 / 3) throw std::runtime_error("the first page did not settle");
  for (int frame = 1; frame <= kFrames; ++frame)
    fs::remove(folder / (std::to_string(frame) + ".png"));
  return first;
}

int FullPageFrame() {
  static const int frame = FirstFullPageFrame();
  return frame;
}

// Runs the executable until the shot of frame `frame` is written and it ends.
RunTimes RunToShot(int frame) {
  fs::path shot = Title().root.Path() / "shots" / "first.png";
  fs::remove(shot);
  int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, shot.parent_path().c_str(), IN_CLOSE_WRITE);
  RunTimes times = RunZolt(frame, {std::to_string(frame) + ":" + shot.string()}, watch);
  close(watch);
  if (times.to_shot == 0) throw std::runtime_error("zolt did not write its shot");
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

void BM_StartUpToFirstFullPage(benchmark::State& state, Atlas atlas) {
  const SampleTitle& title = Title();
  const int full_page = FullPageFrame();
  if (atlas != Atlas::kCold && !fs::exists(title.FontSet())) RunToShot(full_page);
  long peak = 0;
  double to_shot = 0;
  double shutdown = 0;
  for (auto _ : state) {
    if (atlas == Atlas::kCold) fs::remove(title.FontSet());
    if (atlas == Atlas::kStoredDropped) DropFromPageCache(title.FontSet());
    RunTimes times = RunToShot(full_page);
    state.SetIterationTime(times.to_shot);
    peak = std::max(peak, times.peak_rss_kib);
    to_shot += times.to_shot;
    shutdown += times.shutdown;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["full_page_frame"] = full_page;
  state.counters["budget_ratio"] = to_shot / runs / kBudgetSeconds;
  state.counters["rss_ratio"] = static_cast<double>(peak) / kMemoryBudgetKiB;
  state.counters["shutdown_ms"] = shutdown * 1000 / runs;
}

BENCHMARK_CAPTURE(BM_StartUpToFirstFullPage, cold_atlas, Atlas::kCold)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartUpToFirstFullPage, stored_atlas_dropped, Atlas::kStoredDropped)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_StartUpToFirstFullPage, stored_atlas_cached, Atlas::kStoredCached)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
