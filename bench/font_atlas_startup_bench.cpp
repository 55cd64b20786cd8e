// Start-up of the sample title to its first full text page with each state of its message font
// atlas: no "_FONTSET.ZLK" (cold: glyphs rendered as they are first drawn, the file written at the
// shut-down), the stored file dropped from the page cache, and the stored file cached. Each run
// is the real executable headless, timed from its exec to the close of the shot of the frame where
// the first page stands whole (seen by inotify).
// Counters: full_page_frame is that frame; budget_ratio the mean time over the 150 ms budget;
// rss_ratio the highest peak resident memory of the runs (wait4's ru_maxrss) over the 80 MB
// budget; shutdown_ms the mean time from the shot to the end of the process (the cold run writes
// the atlas there).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_title_folder.h"
#include "timed_process.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetSeconds = 0.150;
constexpr double kMemoryBudgetKiB = 80.0 * 1024;

const SampleTitleFolder& Title() {
  static const SampleTitleFolder title;
  return title;
}

struct RunTimes {
  double to_shot = 0;   // seconds from the exec to the shot's close
  double shutdown = 0;  // seconds from the shot's close to the end
  long peak_rss_kib = 0;
};

// Runs the executable headless for `frames` frames with the shots and a click on the title
// screen, in the title's folder; `watched` (a folder, or empty) is watched for the first shot.
RunTimes RunZolt(int frames, const std::vector<std::string>& shots, const fs::path& watched) {
  const SampleTitleFolder& title = Title();
  std::vector<std::string> arguments = {SampleTitleFolder::Zolt().string(),
                                        "--headless",
                                        "--frames",
                                        std::to_string(frames),
                                        "--input",
                                        "click.txt"};
  for (const std::string& shot : shots) arguments.insert(arguments.end(), {"--shot", shot});
  arguments.push_back("title");
  TimedProcess run = RunTimedProcess(title.Root(), arguments, title.Environment(), watched);
  if (!run.ok) throw std::runtime_error("zolt did not end normally");
  return {run.to_watched, run.seconds - run.to_watched, run.peak_rss_kib};
}

// Runs the executable until the shot of frame `frame` is written and it ends.
RunTimes RunToShot(int frame) {
  fs::path shot = Title().Root() / "shots" / "first.png";
  fs::remove(shot);
  RunTimes times =
      RunZolt(frame, {std::to_string(frame) + ":" + shot.string()}, shot.parent_path());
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
  const SampleTitleFolder& title = Title();
  const int full_page = kSampleTitlePageFrame;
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
