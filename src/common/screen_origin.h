#pragma once

#include <cstdint>

// Where the game screen's top-left corner lies inside the graphics mode (0, 0 in a window; the
// letterbox bars of the maximised mode move it). Every drawing adds it; the pointer subtracts it.
inline int32_t gScreenOriginX = 0;
inline int32_t gScreenOriginY = 0;

// The graphics mode in use: the game screen's size in a window, larger around a letterboxed one.
inline int32_t gDisplayWidth = 0;
inline int32_t gDisplayHeight = 0;

// Which black bars the frame draws around the game screen.
inline constexpr int32_t kLetterboxSides = 1;      // left and right (origin x not 0)
inline constexpr int32_t kLetterboxTopBottom = 2;  // above and below (origin y not 0)
inline int32_t gLetterboxFlags = 0;
