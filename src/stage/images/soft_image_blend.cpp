/*
 * Blends 32-bit soft images in memory. The public calls find the rows to touch, either through
 * OverlapSoftImages or by reading all three images over their shared size, and then pass them row
 * by row to the blend loops. Alpha blends run 16 pixels per step through AlphaBlendPixels and
 * finish any tail with AlphaBlendPixel from the blend rule; the mask blend goes one pixel at a
 * time. BlendOverOpaque flattens a picture onto an opaque copy of a scene, either in place or into
 * a new image.
 */
#include "stage/images/soft_image_blend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/soft_image.h"
#include "stage/images/soft_image_overlap.h"
#include "stage/transitions/blend_rule.h"

// Full-screen pictures are blended in memory when a screen opens over the scene, so the row
// blend takes 16 pixels at a time in GCC vector types, compiled for AVX-512, AVX2 and the
// baseline; its pixels are those of AlphaBlendPixel.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HOT_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define HOT_LOOP
#endif
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using Pixels = uint32_t __attribute__((vector_size(64)));
constexpr int kStep = 16;

// Blue and red share one 32-bit lane as two 16-bit fields: each sum keep x d + a x s stays at most
// 255 x 255, so no carry crosses fields, and >> 8 scales it back. Alpha 128 with source blue 200
// over blue 0 gives (200 x 128) >> 8 = 100.
inline __attribute__((always_inline)) Pixels AlphaBlendPixels(Pixels dst, Pixels src) {
  const Pixels a = src >> 24;
  const Pixels keep = 255 - a;
  const Pixels blueRed = (dst & 0x00FF00FFu) * keep + (src & 0x00FF00FFu) * a;
  const Pixels green = ((dst >> 8) & 0x00FF00FFu) * keep + ((src >> 8) & 0x00FF00FFu) * a;
  // Green comes from bits 8..15 of its sum; alpha is the destination's.
  const Pixels blended =
      ((blueRed >> 8) & 0x00FF00FFu) | (green & 0x0000FF00u) | (dst & 0xFF000000u);
  // True lanes become all ones, so a pixel of source alpha 0 keeps dst exactly.
  const Pixels weighed = (Pixels)(a != 0);
  return (blended & weighed) | (dst & ~weighed);
}

HOT_LOOP void AlphaBlendRow(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
  // A row blended onto itself keeps the order of the one-pixel walk.
  const bool apart = src + count <= dst || dst + count <= src;
  // Rows that overlap go wholly through the pixel loop below.
  for (; apart && i + kStep <= count; i += kStep) {
    Pixels d, s;
    // memcpy loads the pixels with no need for alignment.
    std::memcpy(&d, dst + i, sizeof d);
    std::memcpy(&s, src + i, sizeof s);
    d = AlphaBlendPixels(d, s);
    std::memcpy(dst + i, &d, sizeof d);
  }
  for (; i < count; ++i) dst[i] = AlphaBlendPixel(dst[i], src[i]);
}

void AlphaBlendRows(const SoftImageOverlap& overlap) {
  for (int row = 0; row < overlap.height; ++row) {
    AlphaBlendRow(overlap.dst + static_cast<size_t>(row) * overlap.dstPitch,
                  overlap.src + static_cast<size_t>(row) * overlap.srcPitch, overlap.width);
  }
}

// picture := picture blended over the opaque under row, as AlphaBlendRow would blend it there.
HOT_LOOP void BlendRowOverOpaque(uint32_t* picture, const uint32_t* under, int count) {
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    Pixels p, u;
    std::memcpy(&p, picture + i, sizeof p);
    std::memcpy(&u, under + i, sizeof u);
    // Forcing the under alpha to 255 makes every result pixel opaque.
    p = AlphaBlendPixels(u | 0xFF000000u, p);
    std::memcpy(picture + i, &p, sizeof p);
  }
  for (; i < count; ++i) picture[i] = AlphaBlendPixel(under[i] | 0xFF000000u, picture[i]);
}

// The blend is computed for every pixel and kept only where the weight is not zero.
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
  const uint32_t* srcPixels = ReadSoftImagePixels(src, &srcWidth, &srcHeight);
  const uint32_t* maskPixels = ReadSoftImagePixels(mask, &maskWidth, &maskHeight);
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
  // Only a bad handle reports 1; any other overlap result returns 0.
  if (OverlapSoftImages(dst, x, y, src, overlap) == OverlapResult::kBadHandle) return 1;
  AlphaBlendRows(overlap);
  return 0;
}

int BlendOverOpaque(int picture, int under) {
  int width = 0, height = 0, underWidth = 0, underHeight = 0;
  const uint32_t* scene = ReadSoftImagePixels(under, &underWidth, &underHeight);
  if (!scene) return picture;
  uint32_t* pixels = GetSoftImagePixels(picture, &width, &height);
  if (pixels && width == underWidth && height == underHeight) {
    // Images of one size are blended as a single row of width x height pixels.
    BlendRowOverOpaque(pixels, scene, width * height);
    return picture;
  }
  // Sizes differ: a 640 x 480 picture over an 800 x 600 scene yields a new 800 x 600 image, with
  // the picture placed at (0, 0) and clipped to it.
  const int result = MakeARGB8ColorSoftImage(underWidth, underHeight);
  uint32_t* opaque = GetSoftImagePixels(result, nullptr, nullptr);
  if (!opaque) return picture;
  const size_t count = static_cast<size_t>(underWidth) * static_cast<size_t>(underHeight);
  for (size_t i = 0; i < count; ++i) opaque[i] = scene[i] | 0xFF000000u;
  BlendSoftImage(result, 0, 0, picture);
  // The picture is deleted, so callers must keep the returned handle in its place.
  DeleteSoftImage(picture);
  return result;
}
