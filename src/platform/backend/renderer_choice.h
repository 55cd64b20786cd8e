#pragma once

#include <SDL.h>

#include <filesystem>
#include <string_view>

// Whether a GL driver's renderer string names a rasteriser that runs on the processor.
bool IsSoftwareRasteriser(std::string_view gl_renderer);

// Whether `devices` (/dev) holds a graphics device this process may open: without one, GL can
// only rasterise on the processor.
bool GraphicsDevicePresent(const std::filesystem::path& devices);

// The cheapest renderer for the window that the machine really accelerates: a GL renderer only
// when a graphics device drives it, otherwise SDL's software renderer drawing straight into the
// window. A renderer asked for by name (SDL_RENDER_DRIVER) is taken as it is; SDL's software
// renderer, chosen or named, draws into a window surface that SDL backs with no GL context.
SDL_Renderer* CreateCheapestRenderer(SDL_Window* window);
