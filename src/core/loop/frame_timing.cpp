#include "core/loop/frame_timing.h"

#include <algorithm>

#include "core/loop/frame_clock.h"
#include "platform/backend.h"
#include "platform/window.h"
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
  gSystemVariables[SysRefreshRate] = CurrentBackend().RefreshRate();
  // A display that reports no rate is presented at the rate GetRefreshRate gives it; time runs at
  // that rate, not at the lowest one.
  gRefreshRate = std::max(GetRefreshRate(), kLowestRefreshRate);
  gFrameMode = FrameModeForRate(gRefreshRate);
}
