#pragma once

#include <algorithm>
#include <cstdint>

// One axis of a copy between two images: narrows the source start, destination start and length
// to the span inside both and returns that length (0 when nothing remains, the starts then left
// as they were). A source start below 0 moves the destination with it, so the part that exists
// lands where it would have. Wide arithmetic: positions may come from scripts.
inline int ClipBlitAxis(int& srcStart, int& destStart, int length, int srcSize, int destSize) {
  int64_t from = srcStart, to = destStart, count = length;
  if (from < 0) {
    to -= from;
    count += from;
    from = 0;
  }
  if (to < 0) {
    from -= to;
    count += to;
    to = 0;
  }
  count = std::min({count, int64_t{srcSize} - from, int64_t{destSize} - to});
  if (count <= 0) return 0;
  srcStart = static_cast<int>(from);
  destStart = static_cast<int>(to);
  return static_cast<int>(count);
}
