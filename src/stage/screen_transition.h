#pragma once

#include <cstdint>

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
};

inline ScreenTransition gTransition;
