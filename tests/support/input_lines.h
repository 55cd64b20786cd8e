#pragma once

#include <string>

// Lines of a run's scripted input (`--input`): a left or right click at (x, y) on `frame`,
// released on the next, and the pointer moved there.
inline std::string Click(int frame, int x, int y) {
  return std::to_string(frame) + " click left " + std::to_string(x) + " " + std::to_string(y) +
         "\n";
}

inline std::string RightClick(int frame, int x, int y) {
  return std::to_string(frame) + " click right " + std::to_string(x) + " " + std::to_string(y) +
         "\n";
}

inline std::string Move(int frame, int x, int y) {
  return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
