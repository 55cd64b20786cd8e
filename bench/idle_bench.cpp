// What the sample title costs while nothing moves, in a window at 60 Hz under an Xvfb of the
// benchmark's own, with SDL's dummy audio device open: the CPU of the running zolt from 4 s to 14 s
// after its start, so that its start-up is left out (budget: 0.01 of a core for a still page).
// Twice: on the title screen, whose music plays, and on the same title without its music, where
// the audio device has nothing to play. Each the median of five runs, with the least and the most,
// and beside it the share of SDL's audio thread.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sample_title_folder.h"
#include "timed_process.h"
#include "xvfb_display.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetCores = 0.01;
constexpr int kRuns = 5;
constexpr auto kSettle = std::chrono::seconds(4);
constexpr auto kMeasured = std::chrono::seconds(10);
constexpr int kFrames = 60 * 16;  // the run outlasts the measured time

struct ThreadTime {
  std::string name;
  double seconds = 0;
};

// Time on a CPU so far of each thread of the process, by thread id.
std::map<std::string, ThreadTime> ThreadTimes(pid_t pid) {
  std::map<std::string, ThreadTime> times;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
    ThreadTime time;
    std::ifstream(task.path() / "comm") >> time.name;
    double nanoseconds = 0;
    if (std::ifstream(task.path() / "schedstat") >> nanoseconds) {
      time.seconds = nanoseconds / 1e9;
      times[task.path().filename().string()] = time;
    }
  }
  return times;
}

struct Idle {
  double cores = 0;
  double audio_cores = 0;  // of which SDL's audio thread
};

std::optional<Idle> IdleRun(const SampleTitleFolder& title,
                            const std::vector<std::string>& environment) {
  Idle idle;
  bool measured = false;
  TimedProcess run = RunTimedProcess(
      title.Root(),
      {SampleTitleFolder::Zolt().string(), "--frames", std::to_string(kFrames), "title"},
      environment, [&](pid_t pid) {
        std::this_thread::sleep_for(kSettle);
        auto before = ThreadTimes(pid);
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasured);
        auto after = ThreadTimes(pid);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& [id, time] : after) {
          auto earlier = before.find(id);
          double used =
              (time.seconds - (earlier != before.end() ? earlier->second.seconds : 0)) / seconds;
          idle.cores += used;
          if (time.name.starts_with("SDLAudio")) idle.audio_cores += used;
        }
        measured = !after.empty();
      });
  if (!run.ok || !measured) return std::nullopt;
  return idle;
}

void Report(const char* what, const SampleTitleFolder& title,
            const std::vector<std::string>& environment) {
  std::vector<Idle> runs;
  for (int i = 0; i < kRuns; ++i) {
    if (std::optional<Idle> idle = IdleRun(title, environment)) runs.push_back(*idle);
  }
  if (runs.empty()) {
    std::printf("  %-28s zolt did not run\n", what);
    return;
  }
  std::sort(runs.begin(), runs.end(),
            [](const Idle& a, const Idle& b) { return a.cores < b.cores; });
  const Idle& median = runs[runs.size() / 2];
  std::printf("  %-28s %.4f core (%.4f..%.4f), audio thread %.4f; budget ratio %.2f\n", what,
              median.cores, runs.front().cores, runs.back().cores, median.audio_cores,
              median.cores / kBudgetCores);
}

}  // namespace

int main() {
  XvfbDisplay xvfb;
  if (!xvfb.Running()) {
    std::printf("no Xvfb on this machine: the idle window is not measured\n");
    return 0;
  }
  SampleTitleFolder title;
  std::vector<std::string> environment = title.Environment();
  environment.insert(environment.end(), {"DISPLAY=" + xvfb.Name(), "SDL_AUDIODRIVER=dummy"});
  std::printf("the still title in a window, 60 Hz, SDL's dummy audio (median of %d runs)\n", kRuns);
  Report("with its music", title, environment);
  fs::remove(title.Root() / "title" / "zt_bgm.zlk");
  Report("with nothing to play", title, environment);
  return 0;
}
