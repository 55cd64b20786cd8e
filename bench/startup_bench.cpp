// Start-up of the sample title: the real executable run headless until its first frame has been
// presented, against the same process that only prints its version (the cost of starting any
// program here). Budget: start-up to the first full text page under 150 ms; the counter
// budget_ratio is the time per run over 150 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "temp_dir.h"
#include "tool_run.h"

namespace {

constexpr double kBudgetSeconds = 0.150;

std::filesystem::path BuildFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The sample title built by demo/build.sh with this build's tools, and private registry, runtime
// and data folders for the runs.
struct SampleTitle {
  TempDir root;
  std::string environment;
  SampleTitle() {
    ToolRun build = RunTool(root.Path(), "/bin/bash",
                            std::string("'") + ZOLT_SOURCE_DIR + "/demo/build.sh' '" +
                                BuildFolder().string() + "' title");
    if (build.status != 0) throw std::runtime_error("demo/build.sh: " + build.output);
    for (const char* folder : {"config", "runtime", "data"}) {
      std::filesystem::create_directories(root.Path() / folder);
    }
    const std::string base = root.Path().string();
    environment = "XDG_CONFIG_HOME='" + base + "/config' XDG_RUNTIME_DIR='" + base +
                  "/runtime' XDG_DATA_HOME='" + base + "/data' '" +
                  (BuildFolder() / "zolt").string() + "' ";
  }
};

void RunZolt(benchmark::State& state, const std::string& arguments) {
  static const SampleTitle title;
  for (auto _ : state) {
    ToolRun run = RunTool(title.root.Path(), "/usr/bin/env", title.environment + arguments);
    if (run.status != 0) {
      state.SkipWithError(run.output.c_str());
      return;
    }
  }
  state.counters["budget_ratio"] = benchmark::Counter(
      kBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  RunZolt(state, "--headless --frames 1 title");
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessStartOnly(benchmark::State& state) {
  RunZolt(state, "--version");
}
BENCHMARK(BM_ProcessStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
