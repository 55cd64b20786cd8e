#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"

struct DisplayMode {
  int width;
  int height;
  int bits;
};

struct ScreenSize {
  int width;
  int height;
};

// What the window should look like; the library's setters fill it before the start and change it
// afterwards (window.h).
struct WindowSettings {
  int graph_width = 640;
  int graph_height = 480;
  int graph_bits = 32;
  bool windowed = true;
  bool borderless = false;
  bool resizable = true;
  double scale = 1.0;
  int x = -1;  // -1: centred
  int y = -1;
  std::string title_utf8;
};

// The machine under the library: a real window (SDL) or none at all (headless). One is chosen at
// start; until then the headless one with its defaults serves.
class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the window (library start). False when it cannot.
  virtual bool Start(const WindowSettings& settings) = 0;
  virtual void End() = 0;

  // Milliseconds since the backend was made.
  virtual uint64_t Now() = 0;
  // What one reading of the clock by the engine costs in time (nothing on a real clock).
  virtual void ChargeReading() {}
  // The date and time of day.
  virtual DateData DateTime() { return SystemDateTime(); }
  virtual void Sleep(int milliseconds) = 0;

  // Shows the back buffer and waits for the next retrace.
  virtual void Present() = 0;
  // Hands pending window events to the input model; false once the window has been closed.
  virtual bool PumpEvents() = 0;
  // True while input may still arrive (a headless script with events left, an open window).
  virtual bool InputMayArrive() = 0;

  // The display's refresh rate as reported, 0 when unknown.
  virtual int RefreshRate() = 0;
  virtual ScreenSize DesktopSize() = 0;
  virtual ScreenSize WorkAreaSize() = 0;
  virtual std::vector<DisplayMode> DisplayModes() = 0;

  // Applied after the start; false when the change failed and the old state stays.
  virtual bool ApplyGraphMode(const WindowSettings& settings) = 0;
  virtual bool ApplyWindowMode(const WindowSettings& settings) = 0;
  virtual void ApplyWindowLayout(const WindowSettings& settings) = 0;  // style, scale
  // Moves the window to the settings' position; nothing without a window.
  virtual void ApplyWindowPosition(const WindowSettings& /*settings*/) {}
  virtual void ApplyTitle(const WindowSettings& settings) = 0;
  // The window scale as the player left it (a resize by hand changes it).
  virtual double CurrentScale() = 0;

  virtual void SetTextInput(bool active) = 0;
  virtual void ShowMessage(const std::string& utf8) = 0;
  // Starts a viewer for a checked http(s) address.
  virtual bool OpenAddress(const std::string& address) = 0;
  virtual bool SoundStartFails() { return false; }
  // A library loaded when first needed (FFmpeg's "avcodec", ...) is to be taken as missing.
  virtual bool LibraryMissing(std::string_view /*library*/) { return false; }
  // Puts the window's pointer over back-buffer pixel (x, y); nothing without a window.
  virtual void WarpPointer(int /*x*/, int /*y*/) {}
};

// The backend in use.
Backend& CurrentBackend();
// Replaces the backend: the window and the input model start over (library not started, default
// settings, nothing held).
void SetBackend(std::unique_ptr<Backend> backend);
