// Start-up of the sample title: the real executable run headless until its first frame, and until
// the first frame that shows the narrator's page whole (a click on the title screen, the room's
// rule fade, the page revealed), each run ending in order right after that frame; against the
// same process that only prints its version (the cost of starting any program here). No shot is
// written, so no picture encoding is timed. Budget: start-up to the first full text page under
// 150 ms; budget_ratio is the time per run over 150 ms, cpu_ms the CPU time of a run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sample_title_folder.h"
#include "timed_process.h"

namespace {

constexpr double kBudgetSeconds = 0.150;

void RunZolt(benchmark::State& state, const std::vector<std::string>& arguments) {
  static const SampleTitleFolder title;
  std::vector<std::string> argv = {SampleTitleFolder::Zolt().string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The first run leaves the font atlas stored and the files in the page cache.
  RunTimedProcess(title.Root(), argv, title.Environment());
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    TimedProcess run = RunTimedProcess(title.Root(), argv, title.Environment());
    if (!run.ok) {
      state.SkipWithError("zolt did not end normally");
      return;
    }
    state.SetIterationTime(run.seconds);
    cpu += run.cpu;
    wall += run.seconds;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpu * 1000 / runs;
  state.counters["budget_ratio"] = wall / runs / kBudgetSeconds;
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  RunZolt(state, {"--headless", "--frames", "1", "title"});
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartUpToFullPage(benchmark::State& state) {
  RunZolt(state, {"--headless", "--frames", std::to_string(kSampleTitlePageFrame), "--input",
                  "click.txt", "title"});
}
BENCHMARK(BM_StartUpToFullPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_ProcessStartOnly(benchmark::State& state) {
  RunZolt(state, {"--version"});
}
BENCHMARK(BM_ProcessStartOnly)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
