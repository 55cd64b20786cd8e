/*
 * Works out where a rectangle of one 32-bit soft image lands in another. Both pixel buffers are
 * fetched and ClipBlitAxis clips each axis to both images. The first pixels are then located from
 * x, y, srcX and srcY after those clip calls, and the result is returned as pointers plus the row
 * pitches of each image.
 */
#include "stage/images/soft_image_overlap.h"

#include <cstddef>

#include "platform/blit_clip.h"
#include "platform/soft_image.h"

OverlapResult OverlapSoftImages(int dst, int x, int y, int src, int srcX, int srcY, int w, int h,
                                SoftImageOverlap& overlap) {
  int dstWidth = 0, dstHeight = 0, srcWidth = 0, srcHeight = 0;
  uint32_t* dstPixels = GetSoftImagePixels(dst, &dstWidth, &dstHeight);
  const uint32_t* srcPixels = ReadSoftImagePixels(src, &srcWidth, &srcHeight);
  // Zeroing the overlap first makes every return, including kBadHandle, leave width and height at
  // 0.
  overlap = {};
  if (!dstPixels || !srcPixels) return OverlapResult::kBadHandle;
  int width = ClipBlitAxis(srcX, x, w, srcWidth, dstWidth);
  int height = ClipBlitAxis(srcY, y, h, srcHeight, dstHeight);
  // A clipped-away axis still reports kImages, so callers tell "no overlap" apart only by width or
  // height being 0.
  if (width == 0 || height == 0) return OverlapResult::kImages;
  overlap.dst = dstPixels + static_cast<size_t>(y) * dstWidth + x;
  overlap.src = srcPixels + static_cast<size_t>(srcY) * srcWidth + srcX;
  overlap.dstPitch = dstWidth;
  overlap.srcPitch = srcWidth;
  overlap.width = width;
  overlap.height = height;
  return OverlapResult::kImages;
}

OverlapResult OverlapSoftImages(int dst, int x, int y, int src, SoftImageOverlap& overlap) {
  int srcWidth = 0, srcHeight = 0;
  if (GetSoftImageSize(src, &srcWidth, &srcHeight) != 0) {
    overlap = {};
    return OverlapResult::kBadHandle;
  }
  // The whole source is the rectangle from (0, 0) at its full size.
  return OverlapSoftImages(dst, x, y, src, 0, 0, srcWidth, srcHeight, overlap);
}
