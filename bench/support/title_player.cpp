/*
 * Runs the title inside this process with scripted input, on one of two backends. Headless play
 * uses an offline sound device read from the platform clock. Windowed play wraps an SDL window in
 * ScriptedWindow, which forwards everything to the window except time and input. Its engine clock
 * is a microsecond counter moved only by presents, sleeps and clock readings. Scripted events are
 * handed over by a count of pumped frames. PlayTitleHere installs the backend, binds late calls
 * and runs WinMain with the frame callback hooked after each present.
 */
#include "title_player.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/late_bindings.h"
#include "core/loop/frame_loop.h"
#include "core/startup/game_main.h"
#include "core/startup/sound_device.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "platform/scripted_input.h"
#include "platform/sdl_backend.h"

namespace {

// A real window whose clock, as the engine reads it, moves as the headless one does: a present
// goes to the next retrace, a sleep by its length. Scripted events are handed over in the
// window's own event processing, each due frame after the window's events.
class ScriptedWindow : public Backend {
 public:
  ScriptedWindow(std::unique_ptr<Backend> window, std::vector<ScriptedEvent> input)
      : window_(std::move(window)), input_(std::move(input)) {}

  bool Start(const WindowSettings& settings) override {
    if (!window_->Start(settings)) return false;
    // Events due at frame 0 are delivered once the window has started, before the first pump.
    DeliverDueEvents();
    return true;
  }
  void End() override { window_->End(); }
  // The engine sees milliseconds, truncated from the microsecond counter.
  uint64_t Now() override { return now_us_ / 1000; }
  // Each clock reading costs 10 µs, so repeated Now() calls see time move even without a present
  // or sleep.
  void ChargeReading() override { now_us_ += kReadingChargeUs; }
  DateData DateTime() override { return window_->DateTime(); }
  void Sleep(int milliseconds) override {
    if (milliseconds > 0) now_us_ += static_cast<uint64_t>(milliseconds) * 1000;
  }
  void Present() override {
    window_->Present();
    // A reported rate of 1 or less, including 0, falls back to 60 Hz and keeps the division below
    // defined.
    uint64_t rate = RefreshRate() > 1 ? static_cast<uint64_t>(RefreshRate()) : 60;
    // Counts the whole retraces passed, adds one, and converts back with ceiling division. At 60
    // Hz from 0 this gives (1000000+59)/60 = 16667. From 16667, 16667*60/1000000 = 1, so the next
    // value is (2000000+59)/60 = 33334.
    now_us_ = ((now_us_ * rate / kMicrosPerSecond + 1) * kMicrosPerSecond + rate - 1) / rate;
  }
  bool PumpEvents() override {
    if (!window_->PumpEvents()) return false;
    // frame_ counts successful pumps; scripted events for that frame go out after the window's own
    // events.
    ++frame_;
    DeliverDueEvents();
    return true;
  }
  bool InputMayArrive() override { return window_->InputMayArrive(); }
  int RefreshRate() override { return window_->RefreshRate(); }
  ScreenSize DesktopSize() override { return window_->DesktopSize(); }
  ScreenSize WorkAreaSize() override { return window_->WorkAreaSize(); }
  std::vector<DisplayMode> DisplayModes() override { return window_->DisplayModes(); }
  bool ApplyGraphMode(const WindowSettings& settings) override {
    return window_->ApplyGraphMode(settings);
  }
  bool ApplyWindowMode(const WindowSettings& settings) override {
    return window_->ApplyWindowMode(settings);
  }
  void ApplyWindowLayout(const WindowSettings& settings) override {
    window_->ApplyWindowLayout(settings);
  }
  void ApplyWindowPosition(const WindowSettings& settings) override {
    window_->ApplyWindowPosition(settings);
  }
  void ApplyTitle(const WindowSettings& settings) override { window_->ApplyTitle(settings); }
  double CurrentScale() override { return window_->CurrentScale(); }
  void SetTextInput(bool active) override { window_->SetTextInput(active); }
  void ShowMessage(const std::string& utf8) override { window_->ShowMessage(utf8); }
  bool OpenAddress(const std::string& address) override { return window_->OpenAddress(address); }
  bool SoundStartFails() override { return window_->SoundStartFails(); }
  bool LibraryMissing(std::string_view library) override {
    return window_->LibraryMissing(library);
  }
  void WarpPointer(int x, int y) override { window_->WarpPointer(x, y); }

 private:
  static constexpr uint64_t kMicrosPerSecond = 1000000;
  static constexpr uint64_t kReadingChargeUs = 10;

  void DeliverDueEvents() {
    // Stops at the first event not yet due, so input_ must be ordered by frame; an earlier frame
    // listed later waits.
    for (; next_ < input_.size() && input_[next_].frame <= frame_; ++next_) {
      DeliverScriptedEvent(input_[next_]);
    }
  }

  std::unique_ptr<Backend> window_;
  std::vector<ScriptedEvent> input_;
  size_t next_ = 0;
  int64_t frame_ = 0;
  uint64_t now_us_ = 0;
};

}  // namespace

int PlayTitleHere(const TitlePlay& play, std::string* failure) {
  std::optional<std::vector<ScriptedEvent>> input = ParseScriptedInput(play.input, failure);
  if (!input) return 1;
  if (play.windowed) {
    std::unique_ptr<Backend> window = MakeSdlBackend(failure);
    if (!window) return 1;
    SetBackend(std::make_unique<ScriptedWindow>(std::move(window), std::move(*input)));
  } else {
    HeadlessOptions options;
    options.input = std::move(*input);
    SetBackend(std::make_unique<HeadlessBackend>(std::move(options)));
    // The offline mix is set only for headless play; windowed play keeps the configured sound
    // device.
    gSoundDeviceConfig.kind = AudioDeviceKind::kOffline;
    gSoundDeviceConfig.clock = PlatformClockMillis;
  }
  BindLateCalls();
  FrameLoopOptions loop;
  loop.after_present = play.after_frame;
  // The status is WinMain's own, with `failure` filled by it on error.
  return WinMain(loop, failure, false);
}
