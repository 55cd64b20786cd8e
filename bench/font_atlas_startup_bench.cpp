// Start-up of the sample title to its first full text page with each state of its message font
// atlas: no "_FONTSET.ZLK" (cold: glyphs rendered as they are first drawn, the file written at the
// shut-down), the stored file dropped from the page cache, and the stored file cached. Each run
// is the real executable headless, ending in order right after the frame where the first page
// stands whole, timed from its exec to its end; no shot is written.
// Counters: full_page_frame is that frame; budget_ratio the mean time over the 150 ms budget;
// cpu_ms the mean CPU time of a run; rss_ratio the highest peak resident memory of the runs
// (wait4's ru_maxrss) over the 80 MB budget. The cold run's time holds the atlas's writing.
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

// Runs the executable headless with a click on the title screen until the first full page, in
// the title's folder.
TimedProcess RunToPage() {
  const SampleTitleFolder& title = Title();
  TimedProcess run =
      RunTimedProcess(title.Root(),
                      {SampleTitleFolder::Zolt().string(), "--headless", "--frames",
                       std::to_string(kSampleTitlePageFrame), "--input", "click.txt", "title"},
                      title.Environment());
  if (!run.ok) throw std::runtime_error("zolt did not end normally");
  return run;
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
  if (atlas != Atlas::kCold && !fs::exists(title.FontSet())) RunToPage();
  long peak = 0;
  double wall = 0;
  double cpu = 0;
  for (auto _ : state) {
    if (atlas == Atlas::kCold) fs::remove(title.FontSet());
    if (atlas == Atlas::kStoredDropped) DropFromPageCache(title.FontSet());
    TimedProcess run = RunToPage();
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peak_rss_kib);
    wall += run.seconds;
    cpu += run.cpu;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["full_page_frame"] = kSampleTitlePageFrame;
  state.counters["budget_ratio"] = wall / runs / kBudgetSeconds;
  state.counters["cpu_ms"] = cpu * 1000 / runs;
  state.counters["rss_ratio"] = static_cast<double>(peak) / kMemoryBudgetKiB;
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
