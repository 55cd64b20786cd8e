#include "platform/pixel_kernels.h"

// The kernels are written as plain loops over words so the compiler vectorises them; on x86-64
// GCC also builds an AVX2 clone picked at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HOT_LOOP __attribute__((target_clones("avx2", "default"), optimize("O3")))
#else
#define HOT_LOOP
#endif

namespace {

// Blue and red (mask 0x00FF00FF) or green (after >> 8) of two pixels blended in 16-bit lanes of
// one word: each lane stays below 65536 through the exact rounding of Div255.
inline uint32_t BlendLanes(uint32_t src, uint32_t dst, uint32_t weight) {
  uint32_t sum = src * weight + dst * (255 - weight) + 0x00800080u;
  return ((sum + ((sum >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t BlendPixel(uint32_t src, uint32_t dst, uint32_t weight) {
  uint32_t redBlue = BlendLanes(src & 0x00FF00FFu, dst & 0x00FF00FFu, weight);
  uint32_t green = BlendLanes((src >> 8) & 0xFFu, (dst >> 8) & 0xFFu, weight);
  return 0xFF000000u | redBlue | (green << 8);
}

}  // namespace

HOT_LOOP void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) dst[i] = src[i] | 0xFF000000u;
}

HOT_LOOP void BlendRowConstant(uint32_t* dst, const uint32_t* src, int count, uint32_t weight) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], weight);
}

HOT_LOOP void BlendRowSourceAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t param) {
  for (int i = 0; i < count; ++i) {
    uint32_t weight = Div255((src[i] >> 24) * param);
    dst[i] = BlendPixel(src[i], dst[i], weight);
  }
}

HOT_LOOP void BlendRowWeights(uint32_t* dst, const uint32_t* src, const uint8_t* weights,
                              int count) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], weights[i]);
}

HOT_LOOP void TintRow(uint32_t* dst, const uint32_t* src, int count, uint32_t red, uint32_t green,
                      uint32_t blue) {
  for (int i = 0; i < count; ++i) {
    uint32_t p = src[i];
    dst[i] = (p & 0xFF000000u) | Div255(((p >> 16) & 0xFFu) * red) << 16 |
             Div255(((p >> 8) & 0xFFu) * green) << 8 | Div255((p & 0xFFu) * blue);
  }
}

HOT_LOOP void FillRowBlend(uint32_t* dst, int count, uint32_t colour, uint32_t weight) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(colour, dst[i], weight);
}
