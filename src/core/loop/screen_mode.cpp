#include "core/loop/screen_mode.h"

#include <cstdio>

namespace {

void ReportScreenModesNotBuilt() {
  static bool said = false;
  if (said) return;
  said = true;
  std::fputs("zolt: screen modes are not built yet; the game stays in its window\n", stderr);
}

}  // namespace

void SetScreenMode(int mode) {
  if (gSetScreenModeTestHook) return gSetScreenModeTestHook(mode);
  ReportScreenModesNotBuilt();
}

void LeaveMaximizedWindow() {
  if (gLeaveMaximizedWindowTestHook) return gLeaveMaximizedWindowTestHook();
  ReportScreenModesNotBuilt();
}
