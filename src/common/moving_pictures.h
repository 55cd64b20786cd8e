#pragma once

#include <cstdint>
#include <string>

// The running frame animation and the movie background, which block the window menu, the wheel
// and the script while they play.

// Frames per second of the running frame animation (ANIM); 0 when none runs.
inline int32_t gAnimRate = 0;
// The movie background's graph; -1 when no movie plays.
inline int32_t gMovieGraph = -1;
// BG_ANIM's loop flag: non-zero, the movie background restarts whenever it stops.
inline int32_t gMovieLoop = 0;
// The movie or frame-sequence background's name, kept for saved games; empty when none.
inline std::string gMovieBackgroundName;
// The last volume given to a movie, 0..10000.
inline int32_t gMovieVolume = 0;
