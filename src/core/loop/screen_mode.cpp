#include "core/loop/screen_mode.h"

void SetScreenMode(int mode) {
  if (gSetScreenModeTestHook) gSetScreenModeTestHook(mode);
}

void LeaveMaximizedWindow() {
  if (gLeaveMaximizedWindowTestHook) gLeaveMaximizedWindowTestHook();
}
