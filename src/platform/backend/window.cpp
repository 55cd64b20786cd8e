/*
 * Keeps the window's settings and its lifecycle flags in file-level state, and passes changes to
 * the current backend only while the window is live: started, not ended and not closed. Setters
 * called before DxLib_Init only record the settings, which Start then receives. After that, graph
 * mode and window mode are stored only if the backend accepts them. ProcessMessage pumps events,
 * counts frames and runs the frame-end hook, and once the backend reports the window gone every
 * later call returns -1.
 */
#include "platform/window.h"

#include <algorithm>
#include <utility>

#include "common/sjis.h"
#include "platform/back_buffer.h"
#include "platform/backend/machine_state.h"
#include "platform/graph.h"
#include "platform/input_state.h"
#include "platform/movie/movie_player.h"

namespace {

constexpr int kLargestGraphMode = 16384;

WindowSettings gSettings;
bool gStarted = false;
bool gEnded = false;
bool gClosed = false;
void (*gRestoreCallback)() = nullptr;
std::function<void()> gPresentHook;
std::function<void(int64_t)> gFrameEndHook;
int64_t gFramesDone = 0;

// The window exists and takes changes.
bool Live() {
  return gStarted && !gEnded && !gClosed;
}

// WaitKey uses this to wait first for a release and then for a press.
bool AnythingHeld() {
  if (GetMouseInput() != 0) return true;
  char keys[256];
  GetHitKeyStateAll(keys);
  return std::any_of(keys, keys + 256, [](char key) { return key != 0; });
}

// Stores a layout change and shows it when the window exists.
int ApplyLayout(const WindowSettings& settings) {
  gSettings = settings;
  if (Live()) CurrentBackend().ApplyWindowLayout(gSettings);
  return 0;
}

}  // namespace

void ResetWindowState() {
  gSettings = {};
  gStarted = gEnded = gClosed = false;
  gFramesDone = 0;
}

int DxLib_Init() {
  // A repeated call returns 0 while running and -1 after DxLib_End. A failed Start leaves gStarted
  // false, so a later call tries again.
  if (gStarted) return gEnded ? -1 : 0;
  if (!CurrentBackend().Start(gSettings)) return -1;
  ResizeBackBuffer(gSettings.graph_width, gSettings.graph_height);
  gStarted = true;
  return 0;
}

int DxLib_End() {
  // Movies close their files here, in order, rather than at exit.
  InitGraph();
  // gEnded is set even when the window was never started, so ProcessMessage returns -1 from then
  // on.
  if (gStarted && !gEnded) CurrentBackend().End();
  gEnded = true;
  return 0;
}

int ProcessMessage() {
  if (gEnded || gClosed) return -1;
  if (!gStarted) return 0;
  // A false result means the window was closed; gClosed stays set. Frames are counted only on a
  // successful pump, so the hook gets 1 after the first one.
  if (CurrentBackend().PumpEvents()) {
    ++gFramesDone;
    if (gFrameEndHook) gFrameEndHook(gFramesDone);
    return 0;
  }
  gClosed = true;
  return -1;
}

int ScreenFlip() {
  // Movie sound is fed even when no window is live.
  FeedMovieSounds();
  if (!Live()) return 0;
  CurrentBackend().Present();
  if (gPresentHook) gPresentHook();
  return 0;
}

void SetPresentHook(std::function<void()> hook) {
  gPresentHook = std::move(hook);
}

int64_t FramesDone() {
  return gFramesDone;
}

void SetFrameEndHook(std::function<void(int64_t frame)> hook) {
  gFrameEndHook = std::move(hook);
}

int WaitKey() {
  if (!Live()) return 0;
  Backend& backend = CurrentBackend();
  bool released = false;
  // A key already held on entry does not end the wait. released turns true only once everything is
  // up, and the next held input then returns. There is a 16 ms sleep between polls.
  while (ProcessMessage() == 0) {
    if (!AnythingHeld())
      released = true;
    else if (released)
      return 0;
    // When the backend says no input can arrive, the wait returns at once rather than looping
    // forever.
    if (!backend.InputMayArrive()) return 0;
    backend.Sleep(16);
  }
  return 0;
}

int SetGraphMode(int width, int height, int bits, int) {
  // The fourth argument is ignored.
  if (width <= 0 || height <= 0 || width > kLargestGraphMode || height > kLargestGraphMode ||
      (bits != 16 && bits != 32))
    return -1;
  WindowSettings settings = gSettings;
  settings.graph_width = width;
  settings.graph_height = height;
  settings.graph_bits = bits;
  // While live, the backend must accept the mode before the back buffer is resized. On refusal
  // gSettings stays as it was.
  if (Live()) {
    if (!CurrentBackend().ApplyGraphMode(settings)) return -1;
    ResizeBackBuffer(width, height);
  }
  gSettings = settings;
  return 0;
}

int ChangeWindowMode(bool windowed) {
  WindowSettings settings = gSettings;
  settings.windowed = windowed;
  if (Live() && !CurrentBackend().ApplyWindowMode(settings)) return -1;
  gSettings = settings;
  return 0;
}

int SetWindowStyleMode(int style) {
  WindowSettings settings = gSettings;
  // Only style 2 is borderless; every other value clears it.
  settings.borderless = style == 2;
  return ApplyLayout(settings);
}

// Only this moves the window: a change of style or scale leaves it where the player put it.
int SetWindowPosition(int x, int y) {
  gSettings.x = x;
  gSettings.y = y;
  if (Live()) CurrentBackend().ApplyWindowPosition(gSettings);
  return 0;
}

int SetWindowSizeExtendRate(double rate, double) {
  // The negated test also rejects NaN.
  if (!(rate > 0.0)) return -1;
  WindowSettings settings = gSettings;
  settings.scale = rate;
  return ApplyLayout(settings);
}

double GetWindowSizeExtendRate() {
  // While live, the backend's current scale replaces the stored one.
  if (Live()) gSettings.scale = CurrentBackend().CurrentScale();
  return gSettings.scale;
}

int SetWindowSizeChangeEnableFlag(bool enable, bool) {
  WindowSettings settings = gSettings;
  settings.resizable = enable;
  return ApplyLayout(settings);
}

int SetMainWindowText(std::string_view title) {
  // When the Shift-JIS conversion fails, the title keeps its bytes as given.
  gSettings.title_utf8 = SjisToUtf8(title).value_or(std::string(title));
  if (Live()) CurrentBackend().ApplyTitle(gSettings);
  return 0;
}

int GetRefreshRate() {
  int rate = CurrentBackend().RefreshRate();
  // A reported rate of 0 or 1 becomes 60.
  return rate <= 1 ? 60 : rate;
}

void GetDesktopSize(int* width, int* height) {
  ScreenSize size = CurrentBackend().DesktopSize();
  *width = size.width;
  *height = size.height;
}

void GetWorkAreaSize(int* width, int* height) {
  ScreenSize size = CurrentBackend().WorkAreaSize();
  *width = size.width;
  *height = size.height;
}

int EnumDisplayMode(int index, DisplayMode* mode) {
  std::vector<DisplayMode> modes = CurrentBackend().DisplayModes();
  // For an out-of-range index, *mode is left untouched.
  if (index < 0 || static_cast<size_t>(index) >= modes.size()) return -1;
  *mode = modes[static_cast<size_t>(index)];
  return 0;
}

void SetRestoreGraphCallback(void (*callback)()) {
  gRestoreCallback = callback;
}

void RunRestoreGraphCallback() {
  if (gRestoreCallback) gRestoreCallback();
}

void ShowMessageBox(std::string_view text) {
  CurrentBackend().ShowMessage(SjisToUtf8(text).value_or(std::string(text)));
}
