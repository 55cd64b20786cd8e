// What the sample title costs a player's machine, as ratios to the budgets, in one run:
//  - start to the first fully revealed text page (a click on the title screen, the room's rule
//    fade, the narrator's page), headless, with a warm font atlas, the run ending in order right
//    after that frame (no shot is written): budget 150 ms, and the CPU time beside it; the bare
//    start of the same executable (`zolt --version`) is printed beside it;
//  - peak resident memory of that run (budget 80 MB) and of a windowed run (budget 45 MB);
//  - CPU used by a windowed run idling on the title screen for 10 s at 60 Hz after its one-second
//    fade (the run of 11 s less the run of the fade alone): budget 0.08 core;
//  - start to the end of a windowed run of one presented frame, and its CPU time;
//  - per renderer (the engine's choice, and SDL's software and GL renderers named by
//    SDL_RENDER_DRIVER): peak resident memory and CPU a frame over the title's one-second fade,
//    where every frame is presented.
// Windowed runs need a display: an Xvfb of our own is started when the machine has one.
// The busiest frame of the title is timed by composition_bench (BM_DrawScreenScene).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sample_title_folder.h"
#include "timed_process.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPageBudgetSeconds = 0.150;
constexpr double kMemoryBudgetKiB = 80.0 * 1024;
constexpr double kWindowedMemoryBudgetKiB = 45.0 * 1024;
constexpr double kIdleBudgetCores = 0.08;
constexpr int kRepetitions = 10;

// Runs zolt in the title's folder with the arguments.
TimedProcess RunZolt(const SampleTitleFolder& title, std::vector<std::string> arguments,
                     const std::vector<std::string>& environment) {
  arguments.insert(arguments.begin(), SampleTitleFolder::Zolt().string());
  return RunTimedProcess(title.Root(), arguments, environment);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Start to the first whole page, headless; the first run leaves the font atlas warm. The medians
// of the runs' wall and CPU times.
std::optional<TimedProcess> FirstPage(const SampleTitleFolder& title) {
  std::vector<double> times;
  std::vector<double> cpu;
  TimedProcess last;
  for (int i = 0; i <= kRepetitions; ++i) {
    last = RunZolt(title,
                   {"--headless", "--frames", std::to_string(kSampleTitlePageFrame), "--input",
                    "click.txt", "title"},
                   title.Environment());
    if (!last.ok) return std::nullopt;
    if (i > 0) {
      times.push_back(last.seconds);
      cpu.push_back(last.cpu);
    }
  }
  last.seconds = Median(times);
  last.cpu = Median(cpu);
  return last;
}

double BareStart(const SampleTitleFolder& title) {
  std::vector<double> times;
  for (int i = 0; i < kRepetitions; ++i) {
    times.push_back(RunZolt(title, {"--version"}, title.Environment()).seconds);
  }
  return Median(times);
}

// An X server of our own on a free display, or none.
class Xvfb {
 public:
  Xvfb() {
    if (!fs::exists("/usr/bin/Xvfb")) return;
    for (int display = 90; display < 100 && pid_ < 0; ++display) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) continue;
      name_ = ":" + std::to_string(display);
      pid_ = fork();
      if (pid_ == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl("/usr/bin/Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "1280x720x24", nullptr);
        _exit(127);
      }
      for (int wait = 0; wait < 50; ++wait) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      Stop();
    }
  }
  ~Xvfb() { Stop(); }
  bool Running() const { return pid_ > 0; }
  const std::string& Display() const { return name_; }

 private:
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace

int main() {
  SampleTitleFolder title;
  double bare = BareStart(title);
  std::optional<TimedProcess> page = FirstPage(title);
  if (!page) {
    std::fprintf(stderr, "zolt did not reach the first page\n");
    return 1;
  }
  std::printf("sample title, medians of %d runs\n", kRepetitions);
  std::printf("  bare start (zolt --version)       %7.1f ms\n", bare * 1000);
  std::printf("  headless start -> first full page %7.1f ms   budget ratio %.2f, CPU %.1f ms\n",
              page->seconds * 1000, page->seconds / kPageBudgetSeconds, page->cpu * 1000);
  std::printf("  headless peak RSS                 %7.1f MB   budget ratio %.2f\n",
              page->peak_rss_kib / 1024.0, page->peak_rss_kib / kMemoryBudgetKiB);

  Xvfb xvfb;
  if (!xvfb.Running()) {
    std::printf("  windowed: no Xvfb on this machine, not measured\n");
    return 0;
  }
  std::vector<std::string> environment = title.Environment();
  environment.push_back("DISPLAY=" + xvfb.Display());
  constexpr int kFadeFrames = 60;
  TimedProcess first = RunZolt(title, {"--frames", "1", "title"}, environment);
  TimedProcess fade =
      RunZolt(title, {"--frames", std::to_string(kFadeFrames), "title"}, environment);
  // Ten seconds on the title screen after its one-second fade, at 60 Hz.
  TimedProcess windowed = RunZolt(title, {"--frames", "660", "title"}, environment);
  if (!first.ok || !fade.ok || !windowed.ok) {
    std::printf("  windowed: zolt did not start a window\n");
    return 0;
  }
  double idle = (windowed.cpu - fade.cpu) / (windowed.seconds - fade.seconds);
  std::printf("  windowed start -> one frame, end  %7.1f ms   CPU %.1f ms\n", first.seconds * 1000,
              first.cpu * 1000);
  std::printf("  windowed peak RSS                 %7.1f MB   budget ratio %.2f\n",
              windowed.peak_rss_kib / 1024.0, windowed.peak_rss_kib / kWindowedMemoryBudgetKiB);
  std::printf("  windowed, 10 s on the still title %7.3f core budget ratio %.2f\n", idle,
              idle / kIdleBudgetCores);
  for (const char* driver : {"", "software", "opengl"}) {
    std::vector<std::string> named = environment;
    if (*driver) named.push_back(std::string("SDL_RENDER_DRIVER=") + driver);
    TimedProcess fade = RunZolt(title, {"--frames", std::to_string(kFadeFrames), "title"}, named);
    if (!fade.ok) continue;
    std::printf("  renderer %-9s peak RSS %6.1f MB, %5.2f ms CPU a frame\n",
                *driver ? driver : "chosen", fade.peak_rss_kib / 1024.0,
                fade.cpu * 1000 / kFadeFrames);
  }
  return 0;
}
