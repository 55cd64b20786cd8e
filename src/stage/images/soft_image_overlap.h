#pragma once

#include <cstdint>

// Where a rectangle of one 32-bit soft image lands inside another: the rows both images hold,
// for the operations that walk two images a row at a time.
struct SoftImageOverlap {
  uint32_t* dst = nullptr;        // first pixel written
  const uint32_t* src = nullptr;  // first pixel read
  int dstPitch = 0;               // pixels from one row to the next
  int srcPitch = 0;
  int width = 0;  // 0 when nothing overlaps
  int height = 0;
};

enum class OverlapResult { kImages, kBadHandle };

// The w x h rectangle of src at (srcX, srcY), limited to src, placed with its corner at (x, y) of
// dst and limited to dst. kBadHandle when either handle names no 32-bit image.
OverlapResult OverlapSoftImages(int dst, int x, int y, int src, int srcX, int srcY, int w, int h,
                                SoftImageOverlap& overlap);
// The same for the whole of src.
OverlapResult OverlapSoftImages(int dst, int x, int y, int src, SoftImageOverlap& overlap);
