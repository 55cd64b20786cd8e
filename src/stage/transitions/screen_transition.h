#pragma once

#include <cstdint>
#include <string>

// The running transition: DrawScreen composes the new scene and then draws the captured old
// picture over it through the transition, which removes it step by step.
struct ScreenTransition {
  // 0 none; 1..24 the coded types; 126 the mask-file fade; 127 the timed alpha fade.
  int32_t type = 0;
  // Per type: a level falling from 255, a count growing from 0, or milliseconds left.
  int32_t progress = 0;
  // Duration in ms of types 126 and 127.
  int32_t length = 0;
  // Graph of the game screen as last shown when the transition started; -1 when none.
  int32_t old_picture = -1;
  // Screen-size PAL8 rule image of a pattern (grey palette) and the rule graph made from it.
  int32_t pattern_image = -1;
  int32_t pattern_graph = -1;
  // What this transition keeps gEffectRunning at while it runs (2 cancellable by a click, 1
  // forced, 3 a character change); 0 once it has ended.
  int32_t hold = 0;
};

inline ScreenTransition gTransition;

// A layer change's transition code: 0 shows the change and grants the script one more step this
// frame, 4 shows it and ends the frame's steps, -1 does nothing, 1..3 and 5..24 the coded types,
// 128..255 an alpha fade of (code - 127) x 100 ms. While skipping or with short effects (unless
// effects are forced) every other code shows the change at once.
void StartTransition(int32_t code);

// MFADE: a fade of ms milliseconds through the named rule picture; 0 or less ends in the first
// frame without drawing.
void StartMaskFileTransition(int32_t ms, const std::string& name);

// Names the mask picture of the rule fades and loads it with its rule graph (-1 both when it
// cannot be loaded).
void LoadMaskImage(const std::string& name);

// DrawScreen's transition step, over everything drawn so far in the frame: advances the running
// transition by 1 + gFramesBehind steps, draws what is left of the old picture and ends the
// transition when it is complete. Leaves the draw alpha at 255. Nothing when none runs.
void StepTransition();

// Ends the transition at once (also a click's cancel): type 0, the old picture and the pattern
// deleted, S11 := 0, its hold released.
void EndTransition();

// Draws and presents frames until no effect holds the script; returns at once when none runs.
void WaitTransitionEnd();
