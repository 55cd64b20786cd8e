#include "stage/images/soft_image_blend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/soft_image.h"
#include "stage/images/soft_image_overlap.h"
#include "stage/transitions/blend_rule.h"

namespace {

void AlphaBlendRow(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) dst[i] = AlphaBlendPixel(dst[i], src[i]);
}

void AlphaBlendRows(const SoftImageOverlap& overlap) {
  for (int row = 0; row < overlap.height; ++row) {
    AlphaBlendRow(overlap.dst + static_cast<size_t>(row) * overlap.dstPitch,
                  overlap.src + static_cast<size_t>(row) * overlap.srcPitch, overlap.width);
  }
}

void BlendRowByMask(uint32_t* dst, const uint32_t* src, const uint32_t* mask, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t weight = mask[i] & 0xFFu;
    uint32_t blended = BlendPixelBytes(dst[i], src[i], weight);
    dst[i] = weight != 0 ? blended : dst[i];
  }
}

}  // namespace

void BlendSoftImageByMask(int dst, int src, int mask) {
  int dstWidth = 0, dstHeight = 0, srcWidth = 0, srcHeight = 0, maskWidth = 0, maskHeight = 0;
  uint32_t* dstPixels = GetSoftImagePixels(dst, &dstWidth, &dstHeight);
  const uint32_t* srcPixels = GetSoftImagePixels(src, &srcWidth, &srcHeight);
  const uint32_t* maskPixels = GetSoftImagePixels(mask, &maskWidth, &maskHeight);
  if (!dstPixels || !srcPixels || !maskPixels) return;
  int width = std::min({dstWidth, srcWidth, maskWidth});
  int height = std::min({dstHeight, srcHeight, maskHeight});
  for (int row = 0; row < height; ++row) {
    BlendRowByMask(dstPixels + static_cast<size_t>(row) * dstWidth,
                   srcPixels + static_cast<size_t>(row) * srcWidth,
                   maskPixels + static_cast<size_t>(row) * maskWidth, width);
  }
}

void AlphaBlendSoftImage(int dst, int x, int y, int src) {
  SoftImageOverlap overlap;
  OverlapSoftImages(dst, x, y, src, overlap);
  AlphaBlendRows(overlap);
}

void AlphaBlendSoftImageRect(int dst, int x, int y, int src, int srcX, int srcY, int w, int h) {
  SoftImageOverlap overlap;
  OverlapSoftImages(dst, x, y, src, srcX, srcY, w, h, overlap);
  AlphaBlendRows(overlap);
}

int BlendSoftImage(int dst, int x, int y, int src) {
  SoftImageOverlap overlap;
  if (OverlapSoftImages(dst, x, y, src, overlap) == OverlapResult::kBadHandle) return 1;
  AlphaBlendRows(overlap);
  return 0;
}
