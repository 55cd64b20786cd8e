#pragma once

#include <cstdint>
#include <functional>

// 1 while the staff roll asks the script for its next line; the frame then runs one step.
inline int32_t gStaffRollNeedsLine = 0;

// Milliseconds a logical frame stands for.
inline constexpr int64_t kFrameTick = 16;

// One logical frame: the sound update, input, then (unless input acted, a SLEEP counts down, an
// effect runs or a dialog is open) the per-frame work of the overlay in front or of the scene,
// and always the drawing.
void RunFrame();

// A frame without script progress for blocking stage animations, which advance 1 + the result
// steps per call: input and sound, the drawing and the present. The lag it returns is 0 under
// 16 ms and past 8 ticks.
int32_t RunIdleFrame();

// Presents the frame by gFrameMode, running the extra logical frames of modes 3 and 4 and the
// sleep and catch-up of modes 0 and 5 (gFramesBehind holds the lag measured before).
void PresentFrame();

struct FrameLoopOptions {
  // Frames (FramesDone) after which the loop ends as if the window had been closed; negative: no
  // limit.
  int64_t frame_limit = -1;
  // Called after each turn's present with FramesDone.
  std::function<void(int64_t frames_done)> after_present;
  // Called once before the first frame.
  std::function<void()> before_first_frame;
};

// Turns the frame loop until gQuitRequested is set, the window is closed or the frame limit is
// reached.
void RunFrameLoop(const FrameLoopOptions& options);

// Set once start-up has read the system data file. The shut-down writes the file back only then,
// so a run that ends before (an exception early in start-up) cannot replace the player's file
// with defaults.
inline bool gSystemDataLoaded = false;

// The orderly shut-down after the loop: the debug logs, back to a window (storing full screen for
// the next start), the system data, the sound device's and the library's end.
void ShutDownGame();
