#pragma once

#include <cstdint>

// The blend of pictures composed in memory: each byte := ((255 - a) x destination + a x source)
// >> 8. It floors where the renderer rounds (opaque white gives 254), and composites and the
// thumbnails kept in save files look like it. A weight of 0 leaves the destination as it is.

// All four bytes of dst blended with src at weight a (0..255). Blue and red share one word and
// green and alpha another: each 16-bit lane holds at most 255 x 255, so no lane spills.
inline uint32_t BlendPixelBytes(uint32_t dst, uint32_t src, uint32_t a) {
  uint32_t keep = 255 - a;
  uint32_t blueRed = (dst & 0x00FF00FFu) * keep + (src & 0x00FF00FFu) * a;
  uint32_t greenAlpha = ((dst >> 8) & 0x00FF00FFu) * keep + ((src >> 8) & 0x00FF00FFu) * a;
  return ((blueRed >> 8) & 0x00FF00FFu) | (greenAlpha & 0xFF00FF00u);
}

// Blue, green and red blended at the source's alpha; the destination keeps its alpha.
inline uint32_t AlphaBlendPixel(uint32_t dst, uint32_t src) {
  uint32_t a = src >> 24;
  uint32_t blended = (BlendPixelBytes(dst, src, a) & 0x00FFFFFFu) | (dst & 0xFF000000u);
  return a != 0 ? blended : dst;
}
