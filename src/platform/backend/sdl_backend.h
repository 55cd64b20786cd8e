#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backend/frame_pacer.h"
#include "platform/backend/menu_strip.h"
#include "platform/backend/shown_frame.h"
#include "platform/text/menu_font.h"

// The real window: SDL video, the cheapest renderer the machine accelerates presenting the back
// buffer scaled into the window at the refresh rate (a frame like the last one shown is not
// presented again), SDL events mapped to the input model, and, in window mode, the window menu in
// a band of its own above the picture.
class SdlBackend : public Backend {
 public:
  // nullptr, with the reason in `error`, when SDL video cannot start (no display).
  static std::unique_ptr<SdlBackend> Make(std::string* error);
  ~SdlBackend() override;

  bool Start(const WindowSettings& settings) override;
  void End() override;
  uint64_t Now() override { return SDL_GetTicks64() - start_ticks_; }
  void Sleep(int milliseconds) override;
  void Present() override;
  bool PumpEvents() override;
  bool InputMayArrive() override { return window_ != nullptr && !closed_; }
  int RefreshRate() override;
  ScreenSize DesktopSize() override;
  ScreenSize WorkAreaSize() override;
  std::vector<DisplayMode> DisplayModes() override;
  bool ApplyGraphMode(const WindowSettings& settings) override;
  bool ApplyWindowMode(const WindowSettings& settings) override;
  void ApplyWindowLayout(const WindowSettings& settings) override;
  void ApplyWindowPosition(const WindowSettings& settings) override;
  void ApplyTitle(const WindowSettings& settings) override;
  double CurrentScale() override { return scale_; }
  void SetTextInput(bool active) override;
  void ShowMessage(const std::string& utf8) override;
  bool OpenAddress(const std::string& address) override;
  void WarpPointer(int x, int y) override;

  // The window's picture as the last present drew it: rows of B,G,R,A bytes, width × 4 each.
  bool ReadWindowPixels(std::vector<uint8_t>* pixels, int* width, int* height);
  // SDL's name of the renderer drawing the window ("software", "opengl", ...), empty before Start.
  std::string RendererName() const;
  // How many frames reached the window.
  uint64_t FramesShown() const { return frames_shown_; }
  // Where the window lies on the desktop.
  SDL_Point Position() const;

 private:
  SdlBackend();
  int DisplayIndex() const;
  // A window with a frame: not full screen, not borderless. It has the menu's band.
  static bool Framed(const WindowSettings& settings);
  static int MenuBandHeight(const WindowSettings& settings);
  std::optional<SDL_Point> PlaceToKeep(const WindowSettings& next) const;
  void ReturnToPlace(bool was_framed);
  ScreenSize WindowSizeFor(const WindowSettings& settings) const;
  void Resize(const WindowSettings& settings);
  SDL_Rect PictureArea() const;
  SDL_Rect PictureRect() const;
  bool DrawFrame();
  bool DrawIntoWindowSurface(const PixelView& view);
  void DrawMenu();
  SDL_Texture* LabelTexture(const std::string& label, bool enabled, bool highlighted);
  void ClearLabels();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  bool ToPicture(int x, int y, int* picture_x, int* picture_y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Only for GL renderers: SDL's software renderer gets the back buffer in its window surface.
  SDL_Texture* picture_ = nullptr;
  bool software_ = false;
  int picture_width_ = 0;
  int picture_height_ = 0;
  WindowSettings settings_;
  ScreenSize requested_size_ = {0, 0};
  // Where the framed window was when it went full screen or borderless.
  std::optional<SDL_Point> windowed_place_;
  double scale_ = 1.0;
  bool closed_ = false;
  uint64_t start_ticks_ = 0;
  FramePacer pacer_;
  ShownFrame shown_;
  std::vector<MenuStrip::Cell> shown_cells_;
  uint64_t frames_shown_ = 0;
  MenuFont menu_font_;
  MenuStrip menu_;
  std::map<std::string, SDL_Texture*> labels_;
};
