/*
 * Copies soft images whole or in part through the library blit, and copies in grey through the
 * shared overlap walk. The overlap walk clips the source to the destination and returns
 * first-pixel pointers and pitches, and GrayRow then processes one row at a time.
 */
#include "stage/images/soft_image_copy.h"

#include <cstddef>
#include <cstdint>

#include "platform/soft_image.h"
#include "stage/images/soft_image_overlap.h"

namespace {

void GrayRow(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t pixel = src[i];
    uint32_t grey = ((pixel & 0xFFu) + ((pixel >> 8) & 0xFFu) + ((pixel >> 16) & 0xFFu)) / 3;
    // Multiplying by 0x010101 puts the grey byte into blue, green and red, and the top byte of the
    // destination stays as it was. For example, pixel 0x00306090 gives (0x90 + 0x60 + 0x30) / 3 =
    // 96 = 0x60, so the result is 0x606060 under the kept alpha.
    dst[i] = (dst[i] & 0xFF000000u) | grey * 0x010101u;
  }
}

}  // namespace

int DuplicateSoftImage(int src) {
  int width = 0, height = 0;
  // When the size read fails, the function returns -1 before any image is made.
  if (GetSoftImageSize(src, &width, &height) != 0) return -1;
  int copy = MakeXRGB8ColorSoftImage(width, height);
  BltSoftImage(0, 0, width, height, src, 0, 0, copy);
  return copy;
}

void CopySoftImage(int dst, int x, int y, int src) {
  int width = 0, height = 0;
  if (GetSoftImageSize(src, &width, &height) != 0) return;
  BltSoftImage(0, 0, width, height, src, x, y, dst);
}

void CopySoftImageRect(int dst, int x, int y, int src, int left, int top, int right, int bottom) {
  BltSoftImage(left, top, right - left, bottom - top, src, x, y, dst);
}

int CopySoftImageGray(int dst, int x, int y, int src) {
  SoftImageOverlap overlap;
  // An overlap that is clipped away still returns 0; the loop then runs no rows because its height
  // is 0.
  if (OverlapSoftImages(dst, x, y, src, overlap) == OverlapResult::kBadHandle) return 1;
  for (int row = 0; row < overlap.height; ++row) {
    GrayRow(overlap.dst + static_cast<size_t>(row) * overlap.dstPitch,
            overlap.src + static_cast<size_t>(row) * overlap.srcPitch, overlap.width);
  }
  return 0;
}
