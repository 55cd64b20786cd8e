/*
 * Picks the full-screen display size through a chain of rules, where the first rule that yields a
 * size wins. The forced size and the 800 x 600 case need no mode list. The later rules share one
 * list of display modes, gathered from the library once per call. The last two rules look for the
 * game size fitted to 1920:1080.
 */
#include "core/loop/full_screen_choice.h"

#include <cstdio>
#include <vector>

#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/loop/screen_ratio.h"
#include "platform/window.h"

namespace {

// Upper bound on the indices asked of EnumDisplayMode; the list also ends at the first index it
// refuses.
constexpr int kMaxDisplayModes = 1000;
constexpr double kWideRatio = 1920.0 / 1080.0;

std::vector<DisplayMode> DisplayModes() {
  std::vector<DisplayMode> modes;
  DisplayMode mode;
  for (int i = 0; i < kMaxDisplayModes && EnumDisplayMode(i, &mode) == 0; ++i)
    modes.push_back(mode);
  return modes;
}

// A forced size below the game screen would crop it.
std::optional<ScreenSize> ForcedSize() {
  // A width of 0 means no forced size; the height is not checked for this.
  if (gFullScreenSize.width == 0) return std::nullopt;
  // If either side is smaller, the size is rejected with a message on stderr and the other rules
  // apply.
  if (gFullScreenSize.width < gScreenWidth || gFullScreenSize.height < gScreenHeight) {
    std::fprintf(stderr, "zolt: FS_X/FS_Y %dx%d is smaller than the game screen; ignored\n",
                 gFullScreenSize.width, gFullScreenSize.height);
    return std::nullopt;
  }
  return ScreenSize{gFullScreenSize.width, gFullScreenSize.height};
}

std::optional<ScreenSize> WideModeFor1024(const std::vector<DisplayMode>& modes) {
  // Scanned from the end, so of several matching 768-line modes the last one listed is taken.
  for (auto it = modes.rbegin(); it != modes.rend(); ++it) {
    bool wide = it->width == 1366 || it->width == 1360 || it->width == 1280;
    if (it->height == 768 && it->bits == 32 && wide) return ScreenSize{it->width, it->height};
  }
  return std::nullopt;
}

std::optional<ScreenSize> ExactMode(const std::vector<DisplayMode>& modes, int width, int height) {
  // Every mode is searched at 32 bits before any at 16, so a 16-bit match is used only when no
  // 32-bit one exists; both give the same size.
  for (int bits : {32, 16}) {
    for (const DisplayMode& mode : modes) {
      if (mode.width == width && mode.height == height && mode.bits == bits)
        return ScreenSize{width, height};
    }
  }
  return std::nullopt;
}

std::optional<ScreenSize> SmallestLargerMode(const std::vector<DisplayMode>& modes, int width,
                                             int height) {
  // The start value bounds the search: a mode must be smaller than twice the target on both sides,
  // and each later pick must be smaller than the current best on both sides.
  ScreenSize best = {2 * width, 2 * height};
  bool found = false;
  for (const DisplayMode& mode : modes) {
    if (mode.width < width || mode.height < height) continue;
    // For 1366 x 768, a 1600 x 900 mode replaces the start value 2732 x 1536, but a 1440 x 900
    // mode then does not, since its height is not smaller; bit depth is ignored here.
    if (mode.width < best.width && mode.height < best.height) {
      best = {mode.width, mode.height};
      found = true;
    }
  }
  if (!found) return std::nullopt;
  return best;
}

}  // namespace

std::optional<ScreenSize> ChooseFullScreenMode() {
  if (std::optional<ScreenSize> forced = ForcedSize()) return forced;
  // Returned without consulting the mode list.
  if (gScreenWidth == 800 && gScreenHeight == 600) return ScreenSize{800, 600};
  std::vector<DisplayMode> modes = DisplayModes();
  int desktop_width = 0;
  int desktop_height = 0;
  GetDesktopSize(&desktop_width, &desktop_height);
  if (gScreenWidth == 1024 && gScreenHeight == 768 && desktop_width == 1920 &&
      desktop_height == 1080) {
    if (std::optional<ScreenSize> wide = WideModeFor1024(modes)) return wide;
  }
  int32_t width = 0;
  int32_t height = 0;
  FitToRatio(gScreenWidth, gScreenHeight, kWideRatio, &width, &height);
  if (std::optional<ScreenSize> exact = ExactMode(modes, width, height)) return exact;
  return SmallestLargerMode(modes, width, height);
}
