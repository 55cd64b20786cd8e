#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kMaxCallDepth = 10;

// One level of CALL: the calling script and where it resumes.
struct CallFrame {
  std::string script_name;
  int32_t resume_pc = 0;
  int32_t block_nest = 0;  // block-nest level at the call
};

// Frame d (1..kMaxCallDepth) is gCallFrames[d - 1]; the first gCallDepth frames are in use.
inline std::array<CallFrame, kMaxCallDepth> gCallFrames;
inline int32_t gCallDepth = 0;
