/*
 * Switches between window, maximised and full-screen display and keeps the shared display state in
 * step: gScreenMode, the display size, the game screen's origin inside it, the window scale and
 * the letterbox flags. SetScreenMode picks one switch. A successful switch leaves the old mode,
 * sets the graphics mode, rebuilds the graphics and the window menu, measures the refresh rate
 * again, stores the mode under CFG_SCR and derives the letterbox flags from the origin. Results
 * are 0 for a switch made or not needed, and 1 for a failure or an unknown mode. A failure after
 * the old mode was left still ends in a plain window.
 */
#include "core/loop/screen_mode.h"

#include <optional>

#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/loop/frame_timing.h"
#include "core/loop/full_screen_choice.h"
#include "core/loop/screen_ratio.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/registry.h"
#include "platform/window.h"

namespace {

constexpr int kNormalStyle = 0;
constexpr int kBorderlessStyle = 2;
constexpr int kWindowMenuOff = 0;
constexpr int kWindowMenuOn = 1;
constexpr int kFullRebuild = 1;
// Room for the window's frame and title when the window must fit the work area.
constexpr int kWindowFrameHeight = 64;

void StoreScreenMode(int mode) {
  RegIniFile(gRegistryKey).WriteInteger(gRegistrySection, "CFG_SCR", mode);
}

// At 32 bits, else at 16. True when one took.
bool SetGraphModeSize(int width, int height) {
  // The 16-bit call runs only when the 32-bit one fails; both ask for 60 Hz.
  return SetGraphMode(width, height, 32, 60) == 0 || SetGraphMode(width, height, 16, 60) == 0;
}

void ResetToGameSize() {
  // The graphics mode is set only when the display differs from the game size, and the display
  // size is recorded whether or not that call succeeds; the origin is reset either way.
  if (gDisplayWidth != gScreenWidth || gDisplayHeight != gScreenHeight) {
    SetGraphModeSize(gScreenWidth, gScreenHeight);
    gDisplayWidth = gScreenWidth;
    gDisplayHeight = gScreenHeight;
  }
  gScreenOriginX = 0;
  gScreenOriginY = 0;
}

// A switch that failed after the old mode was left ends as a plain window.
int FallBackToWindow() {
  SetWindowStyleMode(kNormalStyle);
  ResetToGameSize();
  gScreenMode = kWindowMode;
  gStageCalls.RebuildGraphics(kFullRebuild);
  gUiCalls.BuildWindowMenu(kWindowMenuOn);
  MeasureRefreshRate();
  StoreScreenMode(kWindowMode);
  UpdateLetterboxFlags();
  // Returns 1 so the caller sees the switch as failed, even though a working window is now shown.
  return 1;
}

int ToWindow() {
  SetWindowStyleMode(kNormalStyle);
  // Only the mode being left is undone; SetScreenMode has already returned if the game was in
  // window mode.
  if (gScreenMode == kFullScreenMode) LeaveFullScreen();
  if (gScreenMode == kMaximisedMode) LeaveMaximizedWindow();
  gScreenOriginX = 0;
  gScreenOriginY = 0;
  gScreenMode = kWindowMode;
  gUiCalls.BuildWindowMenu(kWindowMenuOn);
  gStageCalls.RebuildGraphics(kFullRebuild);
  MeasureRefreshRate();
  StoreScreenMode(kWindowMode);
  UpdateLetterboxFlags();
  return 0;
}

int ToMaximised() {
  int desktop_width = 0;
  int desktop_height = 0;
  GetDesktopSize(&desktop_width, &desktop_height);
  if (desktop_width <= 0 || desktop_height <= 0) return 1;  // no ratio to widen to
  // Full screen is left before the new size is set, so a failure can no longer stay in full screen
  // and falls back to a window.
  bool left_full_screen = gScreenMode == kFullScreenMode;
  if (left_full_screen) LeaveFullScreen();
  int32_t width = 0;
  int32_t height = 0;
  FitToRatio(gScreenWidth, gScreenHeight, static_cast<double>(desktop_width) / desktop_height,
             &width, &height);
  if (!SetGraphModeSize(width, height)) {
    if (left_full_screen) return FallBackToWindow();
    // Coming from a window, a failure keeps the window as it was.
    UpdateLetterboxFlags();
    return 1;
  }
  gDisplayWidth = width;
  gDisplayHeight = height;
  // The game screen is centred: a 1366-wide display around a 1024-wide game puts it (1366 - 1024)
  // / 2 = 171 pixels in.
  gScreenOriginX = (width - gScreenWidth) / 2;
  gScreenOriginY = (height - gScreenHeight) / 2;
  SetWindowStyleMode(kBorderlessStyle);
  SetWindowPosition(0, 0);
  gUiCalls.BuildWindowMenu(kWindowMenuOff);
  gScreenMode = kMaximisedMode;
  gStageCalls.RebuildGraphics(kFullRebuild);
  // When FitToRatio added height, the heights set the scale, otherwise the widths do: a 1366 x 768
  // display for a 768-high game on a 1920 x 1080 desktop scales by 1920 / 1366, about 1.41.
  bool heightened = height != gScreenHeight;
  gWindowScale = heightened ? static_cast<double>(desktop_height) / height
                            : static_cast<double>(desktop_width) / width;
  SetWindowSizeExtendRate(gWindowScale, -1.0);
  MeasureRefreshRate();
  StoreScreenMode(kMaximisedMode);
  UpdateLetterboxFlags();
  return 0;
}

// Full screen at width x height; false when the library would not switch.
bool SwitchToFullScreen(int width, int height) {
  // A 0 from ChangeWindowMode(false) means full screen was entered; if the size then fails, the
  // game size and the window are restored.
  if (ChangeWindowMode(false) == 0) {
    if (SetGraphModeSize(width, height)) return true;
    SetGraphModeSize(gScreenWidth, gScreenHeight);
    ChangeWindowMode(true);
    return false;
  }
  // Otherwise the size is set from a window first, unless the desktop already has that size, and
  // full screen is asked for once more.
  ChangeWindowMode(true);
  int desktop_width = 0;
  int desktop_height = 0;
  GetDesktopSize(&desktop_width, &desktop_height);
  bool desktop_fits = desktop_width == width && desktop_height == height;
  if ((desktop_fits || SetGraphModeSize(width, height)) && ChangeWindowMode(false) == 0)
    return true;
  // Only the 32-bit game size is asked for on the way back.
  SetGraphMode(gScreenWidth, gScreenHeight, 32, 60);
  ChangeWindowMode(true);
  return false;
}

int ToFullScreen() {
  bool left_maximised = gScreenMode == kMaximisedMode;
  // The full-screen size is chosen from the game size, so the maximised size and scale are undone
  // first.
  if (left_maximised) {
    LeaveMaximizedWindow();
    ResetToGameSize();
    gWindowScale = 1.0;
    SetWindowSizeExtendRate(1.0, -1.0);
  }
  std::optional<ScreenSize> size = ChooseFullScreenMode();
  // With no fitting mode, a window stays as it was and 1 is returned, but a maximised window that
  // was already left ends as a plain window.
  if (!size) return left_maximised ? FallBackToWindow() : 1;
  if (!SwitchToFullScreen(size->width, size->height)) return FallBackToWindow();
  gUiCalls.BuildWindowMenu(kWindowMenuOff);
  gScreenMode = kFullScreenMode;
  gDisplayWidth = size->width;
  gDisplayHeight = size->height;
  gStageCalls.RebuildGraphics(kFullRebuild);
  // The screen is centred on each side where the mode is larger, otherwise placed at 0.
  gScreenOriginX = size->width > gScreenWidth ? (size->width - gScreenWidth) / 2 : 0;
  gScreenOriginY = size->height > gScreenHeight ? (size->height - gScreenHeight) / 2 : 0;
  MeasureRefreshRate();
  StoreScreenMode(kFullScreenMode);
  UpdateLetterboxFlags();
  return 0;
}

}  // namespace

int SetScreenMode(int mode) {
  // With a test hook set, the hook only receives the mode: nothing is switched and 0 is returned.
  if (gSetScreenModeTestHook) {
    gSetScreenModeTestHook(mode);
    return 0;
  }
  if (mode == gScreenMode) return 0;
  if (mode == kWindowMode) return ToWindow();
  if (mode == kFullScreenMode) return ToFullScreen();
  if (mode == kMaximisedMode) return ToMaximised();
  return 1;
}

void LeaveFullScreen() {
  SetWindowStyleMode(kNormalStyle);
  // A result of 0 needs only the game size; -1 or -2 also asks for the window again; other results
  // leave the graphics mode alone. The display size is set to the game size in every case.
  int result = ChangeWindowMode(true);
  if (result == 0) {
    SetGraphModeSize(gScreenWidth, gScreenHeight);
  } else if (result == -1 || result == -2) {
    SetGraphModeSize(gScreenWidth, gScreenHeight);
    ChangeWindowMode(true);
  }
  gDisplayWidth = gScreenWidth;
  gDisplayHeight = gScreenHeight;
}

void LeaveMaximizedWindow() {
  if (gLeaveMaximizedWindowTestHook) return gLeaveMaximizedWindowTestHook();
  ResetToGameSize();
  gLetterboxFlags = 0;
  gWindowScale = 1.0;
  int work_width = 0;
  int work_height = 0;
  GetWorkAreaSize(&work_width, &work_height);
  // At sizing rule 0, a window that would not fit the work area with its frame is shrunk: a
  // 768-high game in an 800-high work area gets 800 / 832, about 0.96.
  if (gConfig[CfgWindowSizing] == 0 && work_height > 0 &&
      work_height < gScreenHeight + kWindowFrameHeight)
    gWindowScale = static_cast<double>(work_height) / (gScreenHeight + kWindowFrameHeight);
  SetWindowSizeExtendRate(gWindowScale, -1.0);
}

void UpdateLetterboxFlags() {
  // Each nonzero origin sets its flag: a horizontal offset marks bars at the sides, a vertical one
  // bars at the top and bottom.
  gLetterboxFlags =
      (gScreenOriginX != 0 ? kLetterboxSides : 0) | (gScreenOriginY != 0 ? kLetterboxTopBottom : 0);
}
