#pragma once

#include <cstdint>

#include "common/routing.h"

// The frame loop's clock and pacing, read by every stepped animation and by the script.

// Millisecond clock (64 bits, GetNowMillis) at the start of the current frame; the script-step
// budget and the catch-up counts are measured from it.
inline int64_t gFrameStartTime = 0;
// Frames since start; its low bits pace other work.
inline uint32_t gFrameCounter = 0;
// Extra 16-ms ticks beyond the one the last frame stood for: every stepped animation of the next
// frame advances 1 + gFramesBehind steps; DrawScreen sets it back to 0.
inline int32_t gFramesBehind = 0;
// The display's refresh rate in Hz, at least 20 (a divisor for fades counted in frames).
inline int32_t gRefreshRate = 60;
// Set to end the loop (a start-up failure, the confirmed end of the game, an unreadable slot).
inline int32_t gQuitRequested = 0;
// Timing mode 0..5, from gRefreshRate.
inline int32_t gFrameMode = 2;
// Milliseconds left of a running SLEEP; a click clears it.
inline int32_t gWaitTimer = 0;
// gOverlayScreen as it was at the previous frame's tick, so that a frame sees an overlay close.
inline int32_t gPreviousOverlayScreen = kOverlayNone;
