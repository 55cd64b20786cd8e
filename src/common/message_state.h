#pragma once

#include <cstdint>

// The message page's play state, written by the message engine, input and the script, and read
// by the frame loop and the stage.

// 0 when the page is fully shown; non-zero while its text is still being revealed.
inline int32_t gTextState = 0;
// Auto mode: the auto factor, 0 off.
inline int32_t gAutoMode = 0;
// Frames the auto mode still waits on a fully shown page; 0 waits for a click.
inline int32_t gAutoWait = 0;
// Skip mode: pages go by without waiting.
inline int32_t gSkipMode = 0;
