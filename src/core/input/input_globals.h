#pragma once

#include <cstdint>

// The pointer, buttons, wheel and modifier state as the last input poll left them.

// Pointer in game-screen pixels (the library's position less the screen origin); negative above
// or left of the game screen.
inline int32_t gMouseX = 0;
inline int32_t gMouseY = 0;
// The library's position itself (the full-screen menu bar reads it).
inline int32_t gRawMouseX = 0;
inline int32_t gRawMouseY = 0;
// Buttons as the handlers were last told: bit 0 left, bit 1 right.
inline int32_t gMouseButtons = 0;
// Wheel notches of this frame: positive away from the player (up), negative towards (down).
inline int32_t gWheelDelta = 0;
// 1 while either Ctrl key is held.
inline int32_t gCtrlHeld = 0;
// 1 while the window menu holds the item that puts the window back to its normal size.
inline int32_t gNormalSizeItemShown = 0;
