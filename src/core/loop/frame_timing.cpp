#include "core/loop/frame_timing.h"

#include <algorithm>

#include "core/loop/frame_clock.h"
#include "platform/backend.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {
constexpr int32_t kLowestRefreshRate = 20;
}  // namespace

int32_t FrameModeForRate(int32_t rate) {
  if (rate >= 120) return 0;
  if (rate >= 61) return 1;
  if (rate >= 59) return 2;
  if (rate >= 29) return 3;
  if (rate >= 24) return 4;
  return 5;
}

void MeasureRefreshRate() {
  int32_t reported = CurrentBackend().RefreshRate();
  gSystemVariables[SysRefreshRate] = reported;
  gRefreshRate = std::max(reported, kLowestRefreshRate);
  gFrameMode = FrameModeForRate(gRefreshRate);
}
