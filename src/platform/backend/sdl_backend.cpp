/*
 * Runs one SDL window. Make checks that SDL video has a real display, Start creates the window and
 * a renderer, and Present redraws only when the back buffer or the menu cells changed, then paces
 * to the display's refresh rate. Drawing takes one of two paths: the software renderer copies the
 * back buffer straight into the window surface, while GL renderers stream it through the picture_
 * texture. PictureRect maps window pixels to back-buffer pixels for drawing, ToPicture and
 * WarpPointer alike, so input matches what is shown. PumpEvents offers each SDL event to the menu
 * strip first and then to the input model.
 */
#include "platform/backend/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/back_buffer.h"
#include "platform/backend/renderer_choice.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/key_input.h"
#include "platform/open_url.h"
#include "platform/sdl_backend.h"
#include "platform/window.h"

namespace {

// Pixel size of the menu font; MenuStrip measures label widths with the same font.
constexpr int kMenuFontPixels = 14;
// Upper bound on how long Start waits for the new window to gain focus.
constexpr uint64_t kFocusWaitMs = 100;

// Maps an SDL button to an input bit; any other button, such as the extra side buttons, gives 0.
int MouseBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// Rounds toward negative infinity, unlike /. For a = -1 and b = 3, / gives 0, but the remainder is
// non-zero and the signs differ, so the result is -1. A point just left of the picture therefore
// maps to -1, not 0.
int FloorDiv(int64_t a, int64_t b) {
  int64_t quotient = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --quotient;
  return static_cast<int>(quotient);
}

}  // namespace

// Video must be initialised before the current driver can be asked for.
std::unique_ptr<SdlBackend> SdlBackend::Make(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to a driver that shows nothing; a window nobody can see
  // would run for ever. Only a driver asked for by name is taken as it is.
  std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // A dummy or offscreen driver is refused unless SDL_VIDEODRIVER names it, so a run that asks for
  // no display on purpose still works.
  if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *error = "no display to show a window on";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<SdlBackend>(new SdlBackend());
}

std::unique_ptr<Backend> MakeSdlBackend(std::string* error) {
  return SdlBackend::Make(error);
}

// The header declares menu_font_ before menu_, so the font exists when the strip's width lambda
// can run.
SdlBackend::SdlBackend()
    : start_ticks_(SDL_GetTicks64()),
      menu_font_(kMenuFontPixels),
      menu_([this](const std::string& label) { return menu_font_.Render(label).width; }) {}

// SDL objects are destroyed before the video subsystem they belong to is shut down.
SdlBackend::~SdlBackend() {
  End();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Start(const WindowSettings& settings) {
  // Calling Start again while a window exists changes nothing, not even the stored settings.
  if (window_) return true;
  settings_ = settings;
  scale_ = settings.scale;
  ScreenSize size = WindowSizeFor(settings);
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = settings.x < 0 ? SDL_WINDOWPOS_CENTERED : settings.x;
  int y = settings.y < 0 ? SDL_WINDOWPOS_CENTERED : settings.y;
  window_ = SDL_CreateWindow(settings.title_utf8.c_str(), x, y, size.width, size.height, flags);
  if (!window_) return false;
  // Recorded so that HandleWindowEvent can tell a size this code asked for from one the player
  // made.
  requested_size_ = size;
  renderer_ = CreateCheapestRenderer(window_);
  if (!renderer_) {
    // End destroys the window, so a failed Start leaves no window behind.
    End();
    return false;
  }
  // The software renderer takes the window-surface path in DrawFrame.
  software_ = RendererName() == "software";
  // The hint applies to textures created later, such as picture_ in DrawFrame.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_StopTextInput();  // SDL starts with text input on; only a key-input field turns it on
  closed_ = false;
  // Forgetting the last shown frame makes the first Present draw.
  shown_.Forget();
  pacer_.Restart();
  // Keys already held as the game starts (Shift resets the screen mode) arrive with the focus,
  // which a new window normally gets within a few milliseconds.
  uint64_t deadline = SDL_GetTicks64() + kFocusWaitMs;
  // Pumps events while waiting, so the focus event and any keys held at launch are handled before
  // Start returns; at most kFocusWaitMs passes.
  while (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) && SDL_GetTicks64() < deadline) {
    PumpEvents();
    SDL_Delay(1);
  }
  // One last pump catches events that arrived with the focus.
  PumpEvents();
  return true;
}

void SdlBackend::End() {
  // Label textures belong to the renderer, so they go first. Resetting picture_width_ and
  // picture_height_ makes the next DrawFrame create a new texture.
  ClearLabels();
  if (picture_) SDL_DestroyTexture(picture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  picture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  picture_width_ = picture_height_ = 0;
  software_ = false;
}

void SdlBackend::Sleep(int milliseconds) {
  if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

int SdlBackend::DisplayIndex() const {
  int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // SDL reports an error as a negative index; display 0 is used instead.
  return index < 0 ? 0 : index;
}

int SdlBackend::RefreshRate() {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) != 0) return 0;
  return mode.refresh_rate;
}

ScreenSize SdlBackend::DesktopSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0) return {0, 0};
  return {mode.w, mode.h};
}

ScreenSize SdlBackend::WorkAreaSize() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(DisplayIndex(), &usable) != 0) return DesktopSize();
  return {usable.w, usable.h};
}

std::vector<DisplayMode> SdlBackend::DisplayModes() {
  std::vector<DisplayMode> modes;
  int count = SDL_GetNumDisplayModes(DisplayIndex());
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(DisplayIndex(), i, &mode) != 0) continue;
    // The depth is bytes per pixel times 8.
    modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8});
  }
  return modes;
}

bool SdlBackend::Framed(const WindowSettings& settings) {
  return settings.windowed && !settings.borderless;
}

int SdlBackend::MenuBandHeight(const WindowSettings& settings) {
  return Framed(settings) ? MenuStrip::kRowHeight : 0;
}

// Example: a 640×400 graph at scale 1.5 in a framed window gives 960 × (600 +
// MenuStrip::kRowHeight). Each scaled length is at least 1.
ScreenSize SdlBackend::WindowSizeFor(const WindowSettings& settings) const {
  auto scaled = [&](int length) {
    return std::max(1, static_cast<int>(std::lround(length * settings.scale)));
  };
  return {scaled(settings.graph_width), scaled(settings.graph_height) + MenuBandHeight(settings)};
}

void SdlBackend::Resize(const WindowSettings& settings) {
  // The settings and scale are stored even without a window or in full screen, so later size
  // checks use the current mode.
  settings_ = settings;
  scale_ = settings.scale;
  shown_.Forget();
  if (!window_ || !settings.windowed) return;
  requested_size_ = WindowSizeFor(settings);
  SDL_SetWindowSize(window_, requested_size_.width, requested_size_.height);
}

bool SdlBackend::ApplyGraphMode(const WindowSettings& settings) {
  Resize(settings);
  return true;
}

// A framed window that goes full screen or borderless keeps its place for its return: the
// desktop puts those at its corner, and a window manager may still report the window there as it
// comes back.
std::optional<SDL_Point> SdlBackend::PlaceToKeep(const WindowSettings& next) const {
  // A place is kept only when leaving the framed state.
  if (!Framed(settings_) || Framed(next)) return std::nullopt;
  SDL_Point place{};
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  return place;
}

void SdlBackend::ReturnToPlace(bool was_framed) {
  // Acts only on a change from unframed back to framed, and only with a stored place, which is
  // then used up.
  if (was_framed || !Framed(settings_) || !windowed_place_) return;
  SDL_SetWindowPosition(window_, windowed_place_->x, windowed_place_->y);
  windowed_place_.reset();
}

bool SdlBackend::ApplyWindowMode(const WindowSettings& settings) {
  if (!window_) return false;
  bool was_framed = Framed(settings_);
  std::optional<SDL_Point> place = PlaceToKeep(settings);
  Uint32 flags = settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  // On failure settings_ stays as it was, so the backend still describes the window.
  if (SDL_SetWindowFullscreen(window_, flags) != 0) return false;
  if (place) windowed_place_ = place;
  // Resize has to come before ReturnToPlace, because ReturnToPlace reads the new settings_.
  Resize(settings);
  ReturnToPlace(was_framed);
  return true;
}

void SdlBackend::ApplyWindowLayout(const WindowSettings& settings) {
  if (!window_) return;
  bool was_framed = Framed(settings_);
  if (std::optional<SDL_Point> place = PlaceToKeep(settings)) windowed_place_ = place;
  SDL_SetWindowBordered(window_, settings.borderless ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(window_, settings.resizable ? SDL_TRUE : SDL_FALSE);
  Resize(settings);
  ReturnToPlace(was_framed);
}

void SdlBackend::ApplyWindowPosition(const WindowSettings& settings) {
  if (!window_ || !settings.windowed) return;
  // A negative coordinate centres the window on that axis.
  int x = settings.x < 0 ? SDL_WINDOWPOS_CENTERED : settings.x;
  int y = settings.y < 0 ? SDL_WINDOWPOS_CENTERED : settings.y;
  SDL_SetWindowPosition(window_, x, y);
}

void SdlBackend::ApplyTitle(const WindowSettings& settings) {
  // Stored even with no window, because ShowMessage uses it as the caption.
  settings_.title_utf8 = settings.title_utf8;
  if (window_) SDL_SetWindowTitle(window_, settings.title_utf8.c_str());
}

void SdlBackend::SetTextInput(bool active) {
  active ? SDL_StartTextInput() : SDL_StopTextInput();
}

void SdlBackend::ShowMessage(const std::string& utf8) {
  // When SDL cannot show a message box, the text goes to stderr.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, settings_.title_utf8.c_str(),
                               utf8.c_str(), window_) != 0)
    std::fprintf(stderr, "zolt: %s\n", utf8.c_str());
}

bool SdlBackend::OpenAddress(const std::string& address) {
  return LaunchViewer(address.c_str());
}

// Below the menu's band, the whole window's width.
SDL_Rect SdlBackend::PictureArea() const {
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  // min keeps the area's height from going negative when the output is shorter than the band.
  int band = std::min(MenuBandHeight(settings_), output_height);
  return {0, band, output_width, output_height - band};
}

// The picture keeps its proportions inside its area; the bands around it stay black.
SDL_Rect SdlBackend::PictureRect() const {
  SDL_Rect area = PictureArea();
  if (picture_width_ <= 0 || picture_height_ <= 0) return area;
  int64_t width = area.w;
  // Example: an 800×560 area with a 320×200 picture gives height 500 and a 30-pixel band above and
  // below. A 1000×500 area gives height 625, which is too tall, so the width becomes 800 with 100
  // pixels on each side. int64_t keeps the products from overflowing.
  int64_t height = int64_t{area.w} * picture_height_ / picture_width_;
  if (height > area.h) {
    height = area.h;
    width = int64_t{area.h} * picture_width_ / picture_height_;
  }
  return {area.x + static_cast<int>((area.w - width) / 2),
          area.y + static_cast<int>((area.h - height) / 2), static_cast<int>(width),
          static_cast<int>(height)};
}

// SDL's software renderer draws into the window's surface: the back buffer goes there at once,
// without a texture that holds a copy of it. Its pixels are opaque, so they can be read as XRGB,
// the window's own format, which lets a scaled picture be stretched linearly.
bool SdlBackend::DrawIntoWindowSurface(const PixelView& view) {
  SDL_Surface* window = SDL_GetWindowSurface(window_);
  if (!window) return false;
  picture_width_ = view.width;
  picture_height_ = view.height;
  SDL_Rect area = PictureArea();
  SDL_Rect target = PictureRect();
  // Black fill is needed only where the picture leaves bands; otherwise the picture covers the
  // whole area.
  if (target.x > area.x || target.y > area.y || target.w < area.w || target.h < area.h)
    SDL_FillRect(window, &area, SDL_MapRGB(window->format, 0, 0, 0));
  if (!view.pixels || view.width <= 0 || view.height <= 0) return true;
  // Wraps the view's pixels without copying them; freeing the wrapper leaves the back buffer
  // alone.
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(view.pixels), view.width, view.height,
                                         32, view.pitch, SDL_PIXELFORMAT_RGB888);
  if (!picture) return false;
  int drawn = 0;
  // At the same size a plain blit is enough.
  if (target.w == view.width && target.h == view.height) {
    drawn = SDL_BlitSurface(picture, nullptr, window, &target);
  } else if (window->format->format == picture->format->format) {
    drawn = SDL_SoftStretchLinear(picture, nullptr, window, &target);
  } else {
    drawn = SDL_BlitScaled(picture, nullptr, window, &target);
  }
  SDL_FreeSurface(picture);
  return drawn == 0;
}

bool SdlBackend::DrawFrame() {
  if (!renderer_) return false;
  PixelView view = GetBackBufferView();
  if (software_) {
    if (!DrawIntoWindowSurface(view)) return false;
    DrawMenu();
    return true;
  }
  // The texture is remade when the back buffer's size changes. It is at least 1×1, because SDL
  // cannot create a texture of size zero.
  if (view.width != picture_width_ || view.height != picture_height_ || !picture_) {
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 std::max(1, view.width), std::max(1, view.height));
    picture_width_ = view.width;
    picture_height_ = view.height;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The clear paints the black bands around the picture.
  SDL_RenderClear(renderer_);
  if (picture_ && view.pixels && view.width > 0 && view.height > 0) {
    SDL_UpdateTexture(picture_, nullptr, view.pixels, view.pitch);
    SDL_Rect target = PictureRect();
    SDL_RenderCopy(renderer_, picture_, nullptr, &target);
  }
  DrawMenu();
  return true;
}

void SdlBackend::DrawMenu() {
  // Full screen and borderless windows have no band and no menu.
  if (MenuBandHeight(settings_) == 0) return;
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  SDL_Rect band = {0, 0, output_width, MenuStrip::kRowHeight};
  SDL_SetRenderDrawColor(renderer_, 240, 240, 240, 255);
  SDL_RenderFillRect(renderer_, &band);
  for (const MenuStrip::Cell& cell : menu_.Cells()) {
    SDL_Rect box = {cell.x, cell.y, cell.width, cell.height};
    if (cell.highlighted)
      SDL_SetRenderDrawColor(renderer_, 51, 153, 255, 255);
    else
      SDL_SetRenderDrawColor(renderer_, 240, 240, 240, 255);
    SDL_RenderFillRect(renderer_, &box);
    SDL_Texture* label = LabelTexture(cell.label, cell.enabled, cell.highlighted);
    int width = 0, height = 0;
    // A label that renders empty or cannot be measured leaves just its box.
    if (!label || SDL_QueryTexture(label, nullptr, nullptr, &width, &height) != 0) continue;
    SDL_Rect text = {cell.x + MenuStrip::kPadding, cell.y + (cell.height - height) / 2, width,
                     height};
    SDL_RenderCopy(renderer_, label, nullptr, &text);
  }
}

SDL_Texture* SdlBackend::LabelTexture(const std::string& label, bool enabled, bool highlighted) {
  // The suffix keeps the highlighted, enabled and disabled colourings of one label as separate
  // cache entries.
  std::string key = label + (highlighted ? "\1h" : enabled ? "\1e" : "\1d");
  if (auto found = labels_.find(key); found != labels_.end()) return found->second;
  TextBitmap bitmap = menu_font_.Render(label);
  if (bitmap.width == 0 || bitmap.height == 0) return nullptr;
  uint32_t colour = highlighted ? 0xFFFFFF : enabled ? 0x000000 : 0x808080;
  std::vector<uint32_t> pixels(bitmap.coverage.size());
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = uint32_t{bitmap.coverage[i]} << 24 | colour;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), bitmap.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Cached textures last until ClearLabels runs, at End or after a device reset.
  labels_[key] = texture;
  return texture;
}

void SdlBackend::ClearLabels() {
  for (auto& [key, texture] : labels_) SDL_DestroyTexture(texture);
  labels_.clear();
}

// The pacer keeps the rate whether or not the driver blocks on vsync, and when nothing changed
// and nothing was presented.
void SdlBackend::Present() {
  if (!window_ || closed_ || !renderer_) return;
  PixelView view = GetBackBufferView();
  const uint64_t generation = BackBufferGeneration();
  // Refresh comes before Cells, so the comparison sees the menu's current state.
  menu_.Refresh();
  std::vector<MenuStrip::Cell> cells = menu_.Cells();
  if (shown_.Differs(view, generation) || cells != shown_cells_) {
    // On a failed draw, shown_ keeps the old frame, so the next Present tries again; pacing is
    // skipped for this call.
    if (!DrawFrame()) return;
    SDL_RenderPresent(renderer_);
    shown_.Keep(view, generation);
    shown_cells_ = std::move(cells);
    ++frames_shown_;
  }
  pacer_.Wait(RefreshRate());
}

SDL_Point SdlBackend::Position() const {
  SDL_Point position{};
  if (window_) SDL_GetWindowPosition(window_, &position.x, &position.y);
  return position;
}

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
  return info.name;
}

bool SdlBackend::ReadWindowPixels(std::vector<uint8_t>* pixels, int* width, int* height) {
  // Draws a fresh frame into the renderer, so what is read back is current.
  if (!window_ || closed_ || !DrawFrame()) return false;
  SDL_GetRendererOutputSize(renderer_, width, height);
  pixels->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4, 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(),
                              *width * 4) == 0;
}

bool SdlBackend::ToPicture(int x, int y, int* picture_x, int* picture_y) const {
  SDL_Rect target = PictureRect();
  // Points outside the picture map to coordinates outside it as well. With target.x 100, width 800
  // and a 320-wide picture, window x 99 gives -1 and window x 102 gives 0.
  if (target.w <= 0 || target.h <= 0) return false;
  *picture_x = FloorDiv(int64_t{x - target.x} * picture_width_, target.w);
  *picture_y = FloorDiv(int64_t{y - target.y} * picture_height_, target.h);
  return true;
}

// The middle of the window pixels that show back-buffer pixel (x, y).
void SdlBackend::WarpPointer(int x, int y) {
  if (!window_ || picture_width_ <= 0 || picture_height_ <= 0) return;
  SDL_Rect target = PictureRect();
  // Aims at the pixel's centre: the (2x + 1) / 2 term is half a pixel in. For x = 0, width 800 and
  // a 320-wide picture, the result is 100 + 800 / 640 = 101.
  int64_t window_x = target.x + (int64_t{x} * 2 + 1) * target.w / (int64_t{picture_width_} * 2);
  int64_t window_y = target.y + (int64_t{y} * 2 + 1) * target.h / (int64_t{picture_height_} * 2);
  SDL_WarpMouseInWindow(window_, static_cast<int>(window_x), static_cast<int>(window_y));
}

bool SdlBackend::PumpEvents() {
  // With no window, reports whether a close was seen.
  if (!window_) return !closed_;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return !closed_;
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  int x = 0, y = 0;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      // Motion the menu claims goes no further.
      if (MenuBandHeight(settings_) > 0 && menu_.MouseMoved(event.motion.x, event.motion.y)) break;
      if (ToPicture(event.motion.x, event.motion.y, &x, &y)) InputMouseMoved(x, y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      bool on_menu =
          MenuBandHeight(settings_) > 0 && menu_.MouseButton(event.button.x, event.button.y, down);
      // The menu swallows only presses; releases still reach the game, so no button stays held.
      if (on_menu && down) break;
      // A release over the menu still lets go of a button the game holds, where it last saw it.
      if (!on_menu && ToPicture(event.button.x, event.button.y, &x, &y)) InputMouseMoved(x, y);
      InputMouseButton(MouseBit(event.button.button), down);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      // Flipped wheels are negated, so one sign always means the same physical direction.
      InputWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = event.type == SDL_KEYDOWN;
      int code = KeyCodeFromScancode(event.key.keysym.scancode);
      // As with the mouse, only key presses can be taken by the menu, so a key released over it
      // still lets go.
      if (MenuBandHeight(settings_) > 0 && menu_.Key(code, down) && down) break;
      InputKey(code, down);
      break;
    }
    case SDL_TEXTINPUT:
      KeyInputText(event.text.text);
      break;
    case SDL_TEXTEDITING:
      KeyInputComposition(event.edit.text);
      break;
    case SDL_DROPFILE:
      InputDrop(event.drop.file);
      // SDL allocates the dropped file's name, and the receiver must free it.
      SDL_free(event.drop.file);
      break;
    case SDL_RENDER_TARGETS_RESET:
      shown_.Forget();
      break;
    case SDL_RENDER_DEVICE_RESET:
      // Textures are gone; the picture and the labels are made again from memory.
      shown_.Forget();
      if (picture_) SDL_DestroyTexture(picture_);
      // A null picture_ makes DrawFrame create a new texture, and the emptied cache makes labels
      // render again on demand.
      picture_ = nullptr;
      ClearLabels();
      RunRestoreGraphCallback();
      break;
    default:
      break;
  }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      InputFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      InputFocus(false);
      // Releases everything, so keys and buttons let go while the window lacked focus do not stay
      // down.
      InputReleaseAll();
      menu_.Close();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      // (-1, -1) lies outside every cell, so no item stays highlighted.
      menu_.MouseMoved(-1, -1);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      shown_.Forget();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      shown_.Forget();
      // A size the player made by hand changes the window scale; the ones asked for do not.
      if (settings_.windowed && !settings_.borderless && settings_.graph_width > 0 &&
          (event.data1 != requested_size_.width || event.data2 != requested_size_.height))
        scale_ = static_cast<double>(event.data1) / settings_.graph_width;
      break;
    default:
      break;
  }
}
