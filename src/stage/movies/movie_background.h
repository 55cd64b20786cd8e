#pragma once

#include <functional>
#include <string>

// The movie graph of the name (upper-cased, ".MPG" added when it has no extension; looked for
// as it stands, then in "zt_anim\"), at the movie volume; -1 when none can be opened, reported
// with the reason.
int OpenMovie(const std::string& name);

// BG_ANIM and the layers' restores: stops the movie background (S150 and S0 back to 0) and,
// for a name that is not empty, opens that movie as the background (S150 4, saving forbidden).
// The name is kept for saved games either way.
void SetMovieBackground(const std::string& name);
// Tests: takes the place of SetMovieBackground while set.
inline std::function<void(const std::string& name)> gSetMovieBackgroundTestHook;

// The movie background's step in the drawing: a looping movie that has stopped is rewound and
// played again.
void RestartStoppedMovie();
// Tests: takes the place of RestartStoppedMovie while set.
inline std::function<void()> gRestartStoppedMovieTestHook;
