/*
 * Plays a sample title's route in this process and measures, on the process CPU clock, how long
 * its screen took to open. Playing then continues for kScreenSettleFrames more frames to find the
 * costliest frame. The result is written as one text line of frame number and two timings, which
 * ReadScreenOpen parses back. All state between frames lives in locals captured by the after_frame
 * callback.
 */
#include "screen_open.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/loop/frame_clock.h"
#include "title_player.h"

namespace {

// Past the longest route: a screen not open by then is not reached.
constexpr int64_t kFrameLimit = 2400;

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int PlayToScreen(const SampleTitleScreen& screen, bool windowed,
                 const std::filesystem::path& result) {
  std::optional<ScreenOpen> open;
  double before_event = 0;  // the start, for a screen the start opens
  double previous = 0;
  TitlePlay play;
  play.input = screen.input;
  play.windowed = windowed;
  play.after_frame = [&](int64_t done) {
    double now = ProcessCpuMs();
    if (open) {
      open->dearest_frame_ms = std::max(open->dearest_frame_ms, now - previous);
    } else if (done >= screen.event_frame && screen.open()) {
      // cpu_ms starts at the end of the frame before event_frame. With a negative event_frame the
      // screen opens from the start, so only the opening frame counts, measured from previous.
      open = ScreenOpen{done, now - (screen.event_frame < 0 ? previous : before_event), 0};
    }
    if (done == screen.event_frame - 1) before_event = now;
    previous = now;
    if ((open && done >= open->frame + kScreenSettleFrames) || done >= kFrameLimit) {
      gQuitRequested = 1;
    }
  };
  std::string failure;
  int status = PlayTitleHere(play, &failure);
  if (status != 0) std::fprintf(stderr, "%s\n", failure.c_str());
  // With no open screen, no result file is written and 1 is returned even if the play ended in
  // order.
  if (!open) return 1;
  std::ofstream(result) << open->frame << ' ' << open->cpu_ms << ' ' << open->dearest_frame_ms
                        << '\n';
  return status;
}

std::optional<ScreenOpen> ReadScreenOpen(const std::filesystem::path& result) {
  ScreenOpen open;
  std::ifstream in(result);
  if (!(in >> open.frame >> open.cpu_ms >> open.dearest_frame_ms)) return std::nullopt;
  return open;
}
