#pragma once

#include <cstdint>

// Where the game screen's top-left corner lies inside the graphics mode (0, 0 in a window; the
// letterbox bars of the maximised mode move it). Every drawing adds it; the pointer subtracts it.
inline int32_t gScreenOriginX = 0;
inline int32_t gScreenOriginY = 0;
