#pragma once

#include <cstdint>
#include <string>

// The frame animation's own state; its rate and the movie background's graph, loop flag and
// name live with the routing values (common/moving_pictures.h), as the layers below read them.
struct FrameAnimation {
  std::string base;    // upper-cased name without ".MPG"
  int32_t digits = 1;  // 1..5: the zero-padded width of the frame numbers
  int frame_graph = -1;
  int32_t frame = 0;   // index of the frame shown (0 = frame 1)
  uint32_t start = 0;  // GetNowCount at the start
};
inline FrameAnimation gFrameAnimation;
