// What the sample title costs a player's machine, as ratios to the budgets, in one run:
//  - start to the first fully revealed text page (a click on the title screen, the room's rule
//    fade, the narrator's page), headless, with a warm font atlas, the run ending in order right
//    after that frame (no shot is written): budget 150 ms, and the CPU time beside it; the bare
//    start of the same executable (`zolt --version`) is printed beside it;
//  - peak resident memory of that run (budget 80 MB) and of a windowed run (budget 45 MB);
//  - CPU used by a windowed run idling on the title screen for 10 s at 60 Hz after its one-second
//    fade (the run of 11 s less the run of the fade alone): budget 0.08 core, with the audio
//    device SDL chooses and with SDL's dummy device, which mixes as a sound card would;
//  - start to the end of a windowed run of one presented frame, and its CPU time;
//  - per renderer (the engine's choice, and SDL's software and GL renderers named by
//    SDL_RENDER_DRIVER): peak resident memory and CPU a frame over the title's one-second fade,
//    where every frame is presented;
//  - per screen (title, story page, save/load, settings, backlog list, extras, battle, staff roll,
//    movie background), opened along the title's own routes by scripted input: the CPU from the
//    opening input to the end of the screen's first frame (budget 16 ms for save/load and the
//    backlog list), zolt's peak resident memory with it open and over the page it opened from
//    (budget 5 MB for an overlay screen, 15 MB for the movie background) and the peak of a
//    windowed play with it open (budget 50 MB).
// Windowed runs need a display: an Xvfb of our own is started when the machine has one.
// The busiest frame of the title is timed by composition_bench (BM_DrawScreenScene).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sample_title_folder.h"
#include "sample_title_screens.h"
#include "screen_open.h"
#include "timed_process.h"
#include "xvfb_display.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPageBudgetSeconds = 0.150;
constexpr double kMemoryBudgetKiB = 80.0 * 1024;
constexpr double kWindowedMemoryBudgetKiB = 45.0 * 1024;
constexpr double kIdleBudgetCores = 0.08;
constexpr int kRepetitions = 10;
constexpr double kScreenWindowedBudgetMb = 50;
constexpr int kScreenRepetitions = 5;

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

double Megabytes(long kib) {
  return static_cast<double>(kib) / 1024;
}

// " (budget B, ratio R)" for a figure with a budget, nothing without one.
std::string AgainstBudget(double figure, double budget, const char* unit) {
  if (budget <= 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, " (budget %g %s, ratio %.2f)", budget, unit, figure / budget);
  return text;
}

constexpr int kFadeFrames = 60;

struct Idle {
  double cores = 0;
  long peak_rss_kib = 0;
};

// A windowed run idling on the title screen for 10 s at 60 Hz after its one-second fade: the CPU
// of that run less that of the fade alone, and its peak resident memory.
std::optional<Idle> IdleOnTitle(const SampleTitleFolder& title,
                                const std::vector<std::string>& environment) {
  TimedProcess fade =
      RunZolt(title, {"--frames", std::to_string(kFadeFrames), "title"}, environment);
  TimedProcess windowed = RunZolt(title, {"--frames", "660", "title"}, environment);
  if (!fade.ok || !windowed.ok) return std::nullopt;
  return Idle{(windowed.cpu - fade.cpu) / (windowed.seconds - fade.seconds), windowed.peak_rss_kib};
}

// This benchmark in a title's folder, playing the engine to the screen (see PlayToScreen).
std::optional<ScreenOpen> PlaySelfToScreen(const SampleTitleFolder& title,
                                           const SampleTitleScreen& screen,
                                           const std::vector<std::string>& environment,
                                           bool windowed, long* peak_rss_kib) {
  const fs::path result = title.Root() / "screen_open.txt";
  TimedProcess run =
      RunTimedProcess(title.Root() / "title",
                      {fs::read_symlink("/proc/self/exe").string(), "--play", screen.name,
                       windowed ? "windowed" : "headless", result.string()},
                      environment);
  if (!run.ok) return std::nullopt;
  if (peak_rss_kib) *peak_rss_kib = run.peak_rss_kib;
  return ReadScreenOpen(result);
}

// Peak resident memory of `zolt --headless` along the screen's route, `frames` frames long, on a
// fresh copy of the title (a run leaves saves and read pages behind).
long HeadlessPeakRss(const SampleTitleScreen& screen, int64_t frames) {
  SampleTitleFolder title;
  std::ofstream(title.Root() / "route.txt") << screen.input;
  TimedProcess run = RunZolt(
      title, {"--headless", "--frames", std::to_string(frames), "--input", "route.txt", "title"},
      title.Environment());
  return run.ok ? run.peak_rss_kib : 0;
}

// Each screen as a player opens it: the CPU to its first frame (played in a child of this
// benchmark, which reads the engine's state after every frame; medians of fresh runs), the peak
// resident memory of zolt with the screen open and without (the run cut before the input that
// opens it), and, with a display, of a windowed play with the screen open.
void ReportScreens(const std::string& display) {
  std::printf("\nscreens of the sample title (CPU: median, min..max of %d runs)\n",
              kScreenRepetitions);
  for (const SampleTitleScreen& screen : SampleTitleScreens()) {
    std::vector<double> cpu, dearest;
    std::optional<ScreenOpen> open;
    for (int i = 0; i < kScreenRepetitions; ++i) {
      SampleTitleFolder title;
      open = PlaySelfToScreen(title, screen, title.Environment(), false, nullptr);
      if (!open) break;
      cpu.push_back(open->cpu_ms);
      dearest.push_back(open->dearest_frame_ms);
    }
    if (!open) {
      std::printf("  %-17s not reached\n", screen.name);
      continue;
    }
    double median = Median(cpu);
    std::printf("  %-17s frame %4lld, open %6.1f ms CPU (%.1f..%.1f)%s\n", screen.name,
                static_cast<long long>(open->frame), median,
                *std::min_element(cpu.begin(), cpu.end()),
                *std::max_element(cpu.begin(), cpu.end()),
                AgainstBudget(median, screen.open_budget_ms, "ms").c_str());
    std::printf("  %17s dearest frame of the next %lld %6.1f ms CPU\n", "",
                static_cast<long long>(kScreenSettleFrames), Median(dearest));
    double with = Megabytes(HeadlessPeakRss(screen, open->frame + kScreenSettleFrames));
    std::printf("  %17s headless peak RSS %5.1f MB", "", with);
    if (screen.event_frame != 0) {
      int64_t page_frames = (screen.event_frame < 0 ? open->frame : screen.event_frame) - 1;
      double over = with - Megabytes(HeadlessPeakRss(screen, page_frames));
      std::printf(", %+5.1f MB over the page before it%s", over,
                  AgainstBudget(over, screen.over_page_budget_mb, "MB").c_str());
    }
    std::printf("\n");
    if (display.empty()) continue;
    SampleTitleFolder title;
    std::vector<std::string> environment = title.Environment();
    environment.insert(environment.end(), {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"});
    long windowed = 0;
    if (PlaySelfToScreen(title, screen, environment, true, &windowed)) {
      std::printf("  %17s windowed peak RSS %5.1f MB%s\n", "", Megabytes(windowed),
                  AgainstBudget(Megabytes(windowed), kScreenWindowedBudgetMb, "MB").c_str());
    } else {
      std::printf("  %17s windowed: the screen was not reached\n", "");
    }
  }
}

// The child of ReportScreens: `--play SCREEN headless|windowed RESULT`.
int PlayScreen(const char* name, const char* mode, const char* result) {
  for (const SampleTitleScreen& screen : SampleTitleScreens()) {
    if (std::strcmp(screen.name, name) == 0) {
      return PlayToScreen(screen, std::strcmp(mode, "windowed") == 0, result);
    }
  }
  return 1;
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

// Start to the first page, headless, and the bare start beside it; false when zolt did not reach
// the page.
bool ReportStart(const SampleTitleFolder& title) {
  double bare = BareStart(title);
  std::optional<TimedProcess> page = FirstPage(title);
  if (!page) {
    std::fprintf(stderr, "zolt did not reach the first page\n");
    return false;
  }
  std::printf("sample title, medians of %d runs\n", kRepetitions);
  std::printf("  bare start (zolt --version)       %7.1f ms\n", bare * 1000);
  std::printf("  headless start -> first full page %7.1f ms   budget ratio %.2f, CPU %.1f ms\n",
              page->seconds * 1000, page->seconds / kPageBudgetSeconds, page->cpu * 1000);
  std::printf("  headless peak RSS                 %7.1f MB   budget ratio %.2f\n",
              Megabytes(page->peak_rss_kib), page->peak_rss_kib / kMemoryBudgetKiB);
  return true;
}

void ReportWindowed(const SampleTitleFolder& title, const std::string& display) {
  std::vector<std::string> environment = title.Environment();
  environment.push_back("DISPLAY=" + display);
  TimedProcess first = RunZolt(title, {"--frames", "1", "title"}, environment);
  std::optional<Idle> idle = IdleOnTitle(title, environment);
  std::vector<std::string> dummy_audio = environment;
  dummy_audio.push_back("SDL_AUDIODRIVER=dummy");
  std::optional<Idle> idle_audio = IdleOnTitle(title, dummy_audio);
  if (!first.ok || !idle || !idle_audio) {
    std::printf("  windowed: zolt did not start a window\n");
    return;
  }
  std::printf("  windowed start -> one frame, end  %7.1f ms   CPU %.1f ms\n", first.seconds * 1000,
              first.cpu * 1000);
  std::printf("  windowed peak RSS                 %7.1f MB   budget ratio %.2f\n",
              Megabytes(idle->peak_rss_kib), idle->peak_rss_kib / kWindowedMemoryBudgetKiB);
  std::printf(
      "  windowed, 10 s on the still title %7.3f core budget ratio %.2f (audio as SDL chooses)\n",
      idle->cores, idle->cores / kIdleBudgetCores);
  std::printf("  the same with SDL's dummy audio   %7.3f core budget ratio %.2f\n",
              idle_audio->cores, idle_audio->cores / kIdleBudgetCores);
  for (const char* driver : {"", "software", "opengl"}) {
    std::vector<std::string> named = environment;
    if (*driver) named.push_back(std::string("SDL_RENDER_DRIVER=") + driver);
    TimedProcess fade = RunZolt(title, {"--frames", std::to_string(kFadeFrames), "title"}, named);
    if (!fade.ok) continue;
    std::printf("  renderer %-9s peak RSS %6.1f MB, %5.2f ms CPU a frame\n",
                *driver ? driver : "chosen", Megabytes(fade.peak_rss_kib),
                fade.cpu * 1000 / kFadeFrames);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--play") == 0)
    return PlayScreen(argv[2], argv[3], argv[4]);
  SampleTitleFolder title;
  if (!ReportStart(title)) return 1;
  XvfbDisplay xvfb;
  if (xvfb.Running()) {
    ReportWindowed(title, xvfb.Name());
  } else {
    std::printf("  windowed: no Xvfb on this machine, not measured\n");
  }
  ReportScreens(xvfb.Running() ? xvfb.Name() : "");
  return 0;
}
