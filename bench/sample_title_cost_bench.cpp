// What the sample title costs a player's machine, as ratios to the budgets, in one run:
//  - start to the first fully revealed text page (a click on the title screen, the room's rule
//    fade, the narrator's page), headless, with a warm font atlas: budget 150 ms; the bare start
//    of the same executable (`zolt --version`) is printed beside it;
//  - peak resident memory of that run and of a windowed run: budget 80 MB;
//  - CPU used by a windowed run idling on the title screen for 10 s at 60 Hz: budget 0.08 core;
//  - start to the first presented frame of the windowed run.
// Windowed runs need a display: an Xvfb of our own is started when the machine has one.
// The busiest frame of the title is timed by composition_bench (BM_DrawScreenScene).
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kPageBudgetSeconds = 0.150;
constexpr double kMemoryBudgetKiB = 80.0 * 1024;
constexpr double kIdleBudgetCores = 0.08;
constexpr int kRepetitions = 10;
// The title screen's fade ends at frame 60; the narrator's page is whole by frame 110.
constexpr int kClickFrame = 70;
constexpr int kPageFrame = 110;

fs::path BuildFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

struct Run {
  double to_file = 0;  // seconds from the start to the watched file's close, 0 when none
  double seconds = 0;  // the whole run
  double cpu = 0;      // user and system seconds
  long peak_rss_kib = 0;
  bool ok = false;
};

// Runs zolt in `folder` with the arguments; times the first close of a file written into
// `watched` (when given) and the whole run.
Run RunZolt(const fs::path& folder, std::vector<std::string> arguments,
            const std::vector<std::string>& environment, const fs::path& watched = {}) {
  arguments.insert(arguments.begin(), (BuildFolder() / "zolt").string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int watch = -1;
  if (!watched.empty()) {
    watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, watched.c_str(), IN_CLOSE_WRITE);
  }
  Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  Run run;
  if (watch >= 0) {
    alignas(inotify_event) char events[4096];
    if (read(watch, events, sizeof events) > 0) {
      run.to_file = std::chrono::duration<double>(Clock::now() - start).count();
    }
    close(watch);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.peak_rss_kib = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The title built by demo/build.sh, with private registry, runtime and data folders.
struct SampleTitle {
  TempDir root;
  std::vector<std::string> environment;

  SampleTitle() {
    ToolRun build = RunTool(root.Path(), "/bin/bash",
                            std::string("'") + ZOLT_SOURCE_DIR + "/demo/build.sh' '" +
                                BuildFolder().string() + "' title");
    if (build.status != 0) {
      std::fprintf(stderr, "demo/build.sh: %s\n", build.output.c_str());
      std::exit(1);
    }
    for (const char* folder : {"config", "runtime", "data", "shots"}) {
      fs::create_directories(root.Path() / folder);
    }
    std::string base = root.Path().string();
    environment = {"XDG_CONFIG_HOME=" + base + "/config", "XDG_RUNTIME_DIR=" + base + "/runtime",
                   "XDG_DATA_HOME=" + base + "/data", "HOME=" + base};
    std::ofstream(root.Path() / "click.txt") << kClickFrame << " click left 640 300\n";
  }
  fs::path Shots() const { return root.Path() / "shots"; }
};

// Start to the first whole page, headless; the first run leaves the font atlas warm.
std::optional<Run> FirstPage(const SampleTitle& title) {
  std::vector<double> times;
  Run last;
  for (int i = 0; i <= kRepetitions; ++i) {
    fs::remove(title.Shots() / "page.png");
    last = RunZolt(
        title.root.Path(),
        {"--headless", "--frames", std::to_string(kPageFrame + 1), "--input", "click.txt", "--shot",
         std::to_string(kPageFrame) + ":" + (title.Shots() / "page.png").string(), "title"},
        title.environment, title.Shots());
    if (!last.ok || last.to_file == 0) return std::nullopt;
    if (i > 0) times.push_back(last.to_file);
  }
  last.to_file = Median(times);
  return last;
}

double BareStart(const SampleTitle& title) {
  std::vector<double> times;
  for (int i = 0; i < kRepetitions; ++i) {
    times.push_back(RunZolt(title.root.Path(), {"--version"}, title.environment).seconds);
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
  SampleTitle title;
  double bare = BareStart(title);
  std::optional<Run> page = FirstPage(title);
  if (!page) {
    std::fprintf(stderr, "zolt did not reach the first page\n");
    return 1;
  }
  std::printf("sample title, medians of %d runs\n", kRepetitions);
  std::printf("  bare start (zolt --version)       %7.1f ms\n", bare * 1000);
  std::printf("  headless start -> first full page %7.1f ms   budget ratio %.2f\n",
              page->to_file * 1000, page->to_file / kPageBudgetSeconds);
  std::printf("  headless peak RSS                 %7.1f MB   budget ratio %.2f\n",
              page->peak_rss_kib / 1024.0, page->peak_rss_kib / kMemoryBudgetKiB);

  Xvfb xvfb;
  if (!xvfb.Running()) {
    std::printf("  windowed: no Xvfb on this machine, not measured\n");
    return 0;
  }
  std::vector<std::string> environment = title.environment;
  environment.push_back("DISPLAY=" + xvfb.Display());
  // Ten seconds on the title screen after its one-second fade, at 60 Hz.
  Run windowed = RunZolt(
      title.root.Path(),
      {"--frames", "660", "--shot", "1:" + (title.Shots() / "window.png").string(), "title"},
      environment, title.Shots());
  if (!windowed.ok) {
    std::printf("  windowed: zolt did not start a window\n");
    return 0;
  }
  double idle = windowed.cpu / windowed.seconds;
  std::printf("  windowed start -> first frame     %7.1f ms\n", windowed.to_file * 1000);
  std::printf("  windowed peak RSS                 %7.1f MB   budget ratio %.2f\n",
              windowed.peak_rss_kib / 1024.0, windowed.peak_rss_kib / kMemoryBudgetKiB);
  std::printf("  windowed, 11 s on the title       %7.3f core budget ratio %.2f\n", idle,
              idle / kIdleBudgetCores);
  return 0;
}
