#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/scripted_input.h"

struct HeadlessFailures {
  bool graph_mode = false;                     // every graphics-mode change after the start fails
  std::vector<ScreenSize> graph_mode_sizes;    // changes to these sizes only fail
  bool window_mode = false;                    // every switch to full screen fails
  bool library_start = false;                  // the library start fails
  bool sound_start = false;                    // the sound start fails (Backend::SoundStartFails)
  std::vector<std::string> missing_libraries;  // Backend::LibraryMissing for these names
  int64_t close_at_frame = -1;                 // the window is closed during that frame
  // In the message processing of that frame (counted from 1): every graph is lost, and with a
  // device reset the restore callback runs, as after a reset of a real drawing device.
  int64_t device_reset_at_frame = -1;
  int64_t graphs_lost_at_frame = -1;
};

struct HeadlessOptions {
  int refresh_rate = 60;
  std::vector<ScriptedEvent> input;
  ScreenSize desktop = {1920, 1080};
  ScreenSize work_area = {1920, 1040};
  std::vector<DisplayMode> modes = {{640, 480, 32},  {800, 600, 32},   {1024, 768, 32},
                                    {1280, 720, 32}, {1280, 1024, 32}, {1366, 768, 32},
                                    {1600, 900, 32}, {1920, 1080, 32}};
  HeadlessFailures failures;
  DateData start_date = {2000, 1, 1, 0, 0, 0};  // the date at the clock's start
};

// Applies one "name=value" setting, as the executable's options give them:
//   refresh=HZ  input=FILE  desktop=WxH  work-area=WxH  modes=WxHxBITS,...
//   fail=NAME,...  with the names graph-mode, graph-mode:WxH, window-mode, library-start,
//                  sound-start, missing-library:NAME, close@FRAME, device-reset@FRAME,
//                  graphs-lost@FRAME.
//   date=YYYY-MM-DDTHH:MM:SS
// Returns an empty text, or why the setting was refused.
std::string ApplyHeadlessSetting(std::string_view setting, HeadlessOptions& options);

// No window: a virtual clock kept in microseconds (a present moves it to the next retrace of the
// configured rate; Sleep moves it by its argument; every reading by the engine costs a few
// microseconds, so a loop that only reads the clock still ends), a date that starts at a set
// moment and follows that clock, input from the scripted events, and the configured desktop,
// modes and failures. Two runs with the same settings and input see the same times.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options);

  bool Start(const WindowSettings& settings) override;
  void End() override {}
  uint64_t Now() override { return now_us_ / 1000; }
  void ChargeReading() override { now_us_ += kReadingChargeUs; }
  DateData DateTime() override;
  void Sleep(int milliseconds) override;
  void Present() override;
  bool PumpEvents() override;
  bool InputMayArrive() override;
  int RefreshRate() override { return options_.refresh_rate; }
  ScreenSize DesktopSize() override { return options_.desktop; }
  ScreenSize WorkAreaSize() override { return options_.work_area; }
  std::vector<DisplayMode> DisplayModes() override { return options_.modes; }
  bool ApplyGraphMode(const WindowSettings& settings) override;
  bool ApplyWindowMode(const WindowSettings& settings) override;
  void ApplyWindowLayout(const WindowSettings& settings) override { scale_ = settings.scale; }
  void ApplyTitle(const WindowSettings&) override {}
  double CurrentScale() override { return scale_; }
  void SetTextInput(bool) override {}
  void ShowMessage(const std::string& utf8) override;
  bool OpenAddress(const std::string& address) override;
  bool SoundStartFails() override { return options_.failures.sound_start; }
  bool LibraryMissing(std::string_view library) override;

  int64_t Frame() const { return frame_; }
  const std::vector<std::string>& OpenedAddresses() const { return opened_; }
  HeadlessFailures& Failures() { return options_.failures; }
  // Called after each present, with the back buffer as presented (tests watch the engine's own
  // loops with it).
  void SetPresentHook(std::function<void()> hook) { present_hook_ = std::move(hook); }

  static constexpr uint64_t kReadingChargeUs = 10;

 private:
  void ApplyDueEvents();
  void LoseGraphsWhenDue() const;

  HeadlessOptions options_;
  uint64_t now_us_ = 0;
  int64_t frame_ = 0;
  size_t next_event_ = 0;
  bool close_pending_ = false;
  bool closed_ = false;
  double scale_ = 1.0;
  std::vector<std::string> opened_;
  std::function<void()> present_hook_;
};

// The headless backend in use, or nullptr when the backend is another.
HeadlessBackend* CurrentHeadlessBackend();
