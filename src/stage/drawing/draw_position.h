#pragma once

#include <algorithm>
#include <cstdint>

// A back-buffer coordinate summed from values scripts may set to anything (positions, offsets,
// the shake): computed wide and kept far off the screen rather than wrapped back onto it.
inline int DrawPosition(int64_t value) {
  constexpr int64_t kFarOff = int64_t{1} << 24;
  return static_cast<int>(std::clamp(value, -kFarOff, kFarOff));
}
