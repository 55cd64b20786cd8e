#pragma once

#include <optional>

#include "platform/backend.h"

// The display mode for full screen: the forced "FS_X" x "FS_Y", 800 x 600 for such a game, the
// 1366/1360/1280 x 768 mode for a 1024 x 768 game on a 1920 x 1080 desktop, else the game size
// widened to 16:9 at 32 then 16 bits, else the smallest larger mode under twice that size.
// Nothing when no mode fits.
std::optional<ScreenSize> ChooseFullScreenMode();
