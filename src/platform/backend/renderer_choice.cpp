/*
 * Picks the cheapest SDL renderer for a window. It uses the software renderer when the render
 * driver hint asks for "software", when no usable graphics device node exists under /dev, or when
 * the accelerated renderer turns out to rasterise on the processor anyway. Otherwise it uses a
 * vsync renderer, falling back to software if creation fails. A driver named in the hint other
 * than software is used as SDL resolves it, without the device or rasteriser checks.
 */
#include "platform/backend/renderer_choice.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace {

constexpr unsigned kGlRenderer = 0x1F01;

bool MayOpen(const std::filesystem::path& device) {
  // access() checks this process's permission to both read and write the node.
  return access(device.c_str(), R_OK | W_OK) == 0;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // Otherwise SDL on Linux starts a GL context just to decide how to back the window's surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Only GL renderers can name their rasteriser; any other kind is taken at its word.
bool RasterisesOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  // Renderers that are not GL are trusted as accelerated and return false here.
  if (!std::string_view(info.name).starts_with("opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  return name && IsSoftwareRasteriser(reinterpret_cast<const char*>(name));
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view gl_renderer) {
  // Matching is a lower-cased substring search, so "llvmpipe (LLVM ...)" matches "llvmpipe".
  std::string lower(gl_renderer);
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view software :
       {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader", "openswr"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

bool GraphicsDevicePresent(const std::filesystem::path& devices) {
  if (MayOpen(devices / "nvidia0")) return true;
  std::error_code error;
  // A missing dri directory sets `error` and yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", error)) {
    std::string name = entry.path().filename().string();
    if ((name.starts_with("renderD") || name.starts_with("card")) && MayOpen(entry.path()))
      return true;
  }
  return false;
}

SDL_Renderer* CreateCheapestRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool choose = !asked || !*asked;
  if (!choose && SDL_strcasecmp(asked, "software") == 0) return CreateSoftwareRenderer(window);
  if (choose && !GraphicsDevicePresent("/dev")) return CreateSoftwareRenderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  // Only an automatic choice is replaced; a renderer named in the hint is kept even if it
  // rasterises in software.
  if (renderer && choose && RasterisesOnTheProcessor(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  return renderer ? renderer : CreateSoftwareRenderer(window);
}
