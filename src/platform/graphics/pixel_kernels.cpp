#include "platform/graphics/pixel_kernels.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/texture_sampler.h"

// The kernels work on 16 pixels at a time in GCC vector types, which each clone below compiles
// for its instruction set (AVX-512, AVX2, or the baseline's SSE2), and finish a row's last few
// pixels one at a time. The source-alpha blend also has kernels written for AVX-512BW and for
// AVX2, and the alpha-weighted bilinear mixes theirs for AVX2 (the down mix for AVX-512BW as
// well), chosen at run time where the processor has them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HOT_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define HOT_LOOP
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define X86_KERNELS 1
#define AVX512_KERNEL __attribute__((target("avx512f,avx512bw")))
#define AVX2_KERNEL __attribute__((target("avx2")))
#endif

// The 64-byte vectors never cross a call: every helper is inlined into its clone.
#pragma GCC diagnostic ignored "-Wpsabi"
#define VECTOR_HELPER inline __attribute__((always_inline))

namespace {

using Pixels = uint32_t __attribute__((vector_size(64)));  // 16 pixels
using Lanes = uint16_t __attribute__((vector_size(64)));   // their channels, two to a word
using Bytes = uint8_t __attribute__((vector_size(16)));    // 16 weights
constexpr int kStep = 16;

VECTOR_HELPER Pixels Load(const uint32_t* p) {
  Pixels value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

VECTOR_HELPER void Store(uint32_t* p, Pixels value) {
  std::memcpy(p, &value, sizeof value);
}

// Written out lane by lane: `(Pixels){} + value` went through the stack, which cost short rows
// (a glyph's) more than their pixels.
VECTOR_HELPER Pixels Splat(uint32_t v) {
  return (Pixels){v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v};
}

VECTOR_HELPER Lanes Div255Lanes(Lanes x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Blue and red stay in their 16-bit lanes (mask 0x00FF00FF), green and alpha are shifted down by
// 8; weights sit in both halves of their pixel's word. Every lane stays below 65536 through the
// exact rounding of Div255.
VECTOR_HELPER Pixels BlendVector(Pixels src, Pixels dst, Lanes weights) {
  Lanes inverse = 255 - weights;
  Lanes blueRed =
      Div255Lanes((Lanes)(src & 0x00FF00FFu) * weights + (Lanes)(dst & 0x00FF00FFu) * inverse);
  Lanes greenAlpha = Div255Lanes(((Lanes)src >> 8) * weights + ((Lanes)dst >> 8) * inverse);
  return (Pixels)blueRed | (Pixels)(greenAlpha << 8) | 0xFF000000u;
}

// Weights held in the low half of each word, copied to the high half.
VECTOR_HELPER Lanes PairUp(Pixels weights) {
  return (Lanes)(weights | weights << 16);
}

// The same blend for one pixel, in 16-bit lanes of a word.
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
  int i = 0;
  for (; i + kStep <= count; i += kStep) Store(dst + i, Load(src + i) | 0xFF000000u);
  for (; i < count; ++i) dst[i] = src[i] | 0xFF000000u;
}

// A blend never reads the destination's alpha, so blending onto the under row itself gives the
// pixels of a copy and a blend.
HOT_LOOP void BlendRowsConstantPortable(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                                        int count, uint32_t weight) {
  Lanes weights = (Lanes){} + static_cast<uint16_t>(weight);
  int i = 0;
  for (; i + kStep <= count; i += kStep)
    Store(dst + i, BlendVector(Load(src + i), Load(under + i), weights));
  for (; i < count; ++i) dst[i] = BlendPixel(src[i], under[i], weight);
}

void BlendRowConstantPortable(uint32_t* dst, const uint32_t* src, int count, uint32_t weight) {
  BlendRowsConstantPortable(dst, dst, src, count, weight);
}

HOT_LOOP void BlendRowSourceAlphaPortable(uint32_t* dst, const uint32_t* src, int count,
                                          uint32_t param) {
  // round(alpha x param / 255) in one multiply, since ((x + 128) x 257) >> 16 is Div255(x) for
  // every product of two bytes; param 255 leaves the alpha as it is.
  uint32_t scale = param * 257;
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    Pixels source = Load(src + i);
    Pixels weight = ((source >> 24) * scale + 128 * 257) >> 16;
    Store(dst + i, BlendVector(source, Load(dst + i), PairUp(weight)));
  }
  for (; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], Div255((src[i] >> 24) * param));
}

#ifdef X86_KERNELS
namespace {

// Div255 of 32 words at once: ((x + 128) x 257) >> 16, the high half of one multiply, which the
// portable vectors cannot ask for; the shifts and adds it replaces held the alpha layer back.
AVX512_KERNEL inline __m512i Div255Words(__m512i x) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(x, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

// Byte 3 of each pixel (its alpha) into both of its 16-bit lanes; 0x80 clears the high bytes.
AVX512_KERNEL inline __m512i AlphaLanes512(__m512i pixels) {
  const __m512i alphaToLanes =
      _mm512_set4_epi32(static_cast<int>(0x800F800Fu), static_cast<int>(0x800B800Bu),
                        static_cast<int>(0x80078007u), static_cast<int>(0x80038003u));
  return _mm512_shuffle_epi8(pixels, alphaToLanes);
}

// The same blend as BlendRowSourceAlphaPortable, word for word: blue and red in the 16-bit lanes
// of one register, green and alpha in another, each pixel's weight in both of its lanes.
AVX512_KERNEL inline __m512i BlendSourceAlpha512(__m512i s, __m512i d, uint32_t param) {
  const __m512i lowBytes = _mm512_set1_epi32(0x00FF00FF);
  const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  constexpr int kOr3 = 0xFE;  // ternary logic: a | b | c
  __m512i alpha = AlphaLanes512(s);
  __m512i w =
      param == 255
          ? alpha
          : Div255Words(_mm512_mullo_epi16(alpha, _mm512_set1_epi16(static_cast<int16_t>(param))));
  __m512i inverse = _mm512_sub_epi16(_mm512_set1_epi16(255), w);
  __m512i blueRed =
      Div255Words(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(s, lowBytes), w),
                                   _mm512_mullo_epi16(_mm512_and_si512(d, lowBytes), inverse)));
  __m512i greenAlpha =
      Div255Words(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(s, 8), w),
                                   _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), inverse)));
  return _mm512_ternarylogic_epi32(blueRed, _mm512_slli_epi16(greenAlpha, 8), opaque, kOr3);
}

// The lanes of the last count < 16 words of a row.
AVX512_KERNEL inline __mmask16 TailMask512(int count) {
  return static_cast<__mmask16>((1u << count) - 1);
}

AVX512_KERNEL void BlendRowSourceAlphaAvx512(uint32_t* dst, const uint32_t* src, int count,
                                             uint32_t param) {
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    _mm512_storeu_si512(dst + i, BlendSourceAlpha512(_mm512_loadu_si512(src + i),
                                                     _mm512_loadu_si512(dst + i), param));
  }
  if (i == count) return;
  // The last few pixels as one masked group: a zoomed character's rows end on a group of 8.
  const __mmask16 mask = TailMask512(count - i);
  _mm512_mask_storeu_epi32(dst + i, mask,
                           BlendSourceAlpha512(_mm512_maskz_loadu_epi32(mask, src + i),
                                               _mm512_maskz_loadu_epi32(mask, dst + i), param));
}

// The AVX-512 kernel's steps on 8 pixels at a time, for processors with AVX2 alone.
AVX2_KERNEL inline __m256i Div255Words256(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// 8 pixels blended with their weights, each weight in both 16-bit lanes of its pixel's word.
AVX2_KERNEL inline __m256i BlendWords256(__m256i s, __m256i d, __m256i w) {
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
  __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), w);
  __m256i blueRed =
      Div255Words256(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, lowBytes), w),
                                      _mm256_mullo_epi16(_mm256_and_si256(d, lowBytes), inverse)));
  __m256i greenAlpha =
      Div255Words256(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 8), w),
                                      _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse)));
  return _mm256_or_si256(_mm256_or_si256(blueRed, _mm256_slli_epi16(greenAlpha, 8)),
                         _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

constexpr int kAvx2Step = 8;

AVX2_KERNEL inline __m256i Load256(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2_KERNEL inline void Store256(uint32_t* p, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}

// The lanes of the last count < 8 words of a row, for masked loads and stores: rows are rarely a
// multiple of 8 long.
AVX2_KERNEL inline __m256i TailMask(int count) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

AVX2_KERNEL inline __m256i MaskLoad256(const uint32_t* p, __m256i mask) {
  return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}

AVX2_KERNEL inline void MaskStore256(uint32_t* p, __m256i mask, __m256i value) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, value);
}

// Each pixel's alpha in both of its 16-bit lanes: byte 3 picked by a shuffle, whose 0x80 clears
// the high bytes.
AVX2_KERNEL inline __m256i AlphaLanes256(__m256i pixels) {
  const __m256i alphaToLanes = _mm256_setr_epi32(
      static_cast<int>(0x80038003u), static_cast<int>(0x80078007u), static_cast<int>(0x800B800Bu),
      static_cast<int>(0x800F800Fu), static_cast<int>(0x80038003u), static_cast<int>(0x80078007u),
      static_cast<int>(0x800B800Bu), static_cast<int>(0x800F800Fu));
  return _mm256_shuffle_epi8(pixels, alphaToLanes);
}

AVX2_KERNEL inline __m256i BlendSourceAlpha256(__m256i s, __m256i d, uint32_t param) {
  __m256i alpha = AlphaLanes256(s);
  __m256i w = param == 255 ? alpha
                           : Div255Words256(_mm256_mullo_epi16(
                                 alpha, _mm256_set1_epi16(static_cast<int16_t>(param))));
  return BlendWords256(s, d, w);
}

AVX2_KERNEL void BlendRowSourceAlphaAvx2(uint32_t* dst, const uint32_t* src, int count,
                                         uint32_t param) {
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step)
    Store256(dst + i, BlendSourceAlpha256(Load256(src + i), Load256(dst + i), param));
  if (i == count) return;
  // The last few pixels as one masked group: glyphs are rarely a multiple of 8 wide.
  const __m256i mask = TailMask(count - i);
  MaskStore256(dst + i, mask,
               BlendSourceAlpha256(MaskLoad256(src + i, mask), MaskLoad256(dst + i, mask), param));
}

AVX2_KERNEL void BlendRowsConstantAvx2(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                                       int count, uint32_t weight) {
  const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(weight));
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step)
    Store256(dst + i, BlendWords256(Load256(src + i), Load256(under + i), w));
  BlendRowsConstantPortable(dst + i, under + i, src + i, count - i, weight);
}

AVX2_KERNEL void BlendRowsWeightsAvx2(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                                      const uint8_t* weights, int count) {
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step) {
    __m256i w =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i)));
    w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    Store256(dst + i, BlendWords256(Load256(src + i), Load256(under + i), w));
  }
  BlendRowsWeightsPortable(dst + i, under + i, src + i, weights + i, count - i);
}

AVX2_KERNEL void BlendRowConstantAvx2(uint32_t* dst, const uint32_t* src, int count,
                                      uint32_t weight) {
  BlendRowsConstantAvx2(dst, dst, src, count, weight);
}

AVX2_KERNEL void BlendRowWeightsAvx2(uint32_t* dst, const uint32_t* src, const uint8_t* weights,
                                     int count) {
  BlendRowsWeightsAvx2(dst, dst, src, weights, count);
}

AVX2_KERNEL inline __m256i Div255Words(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The portable kernel's lanes: blue and red in the low bytes of each word, green and alpha
// shifted down.
AVX2_KERNEL inline __m256i Tint256(__m256i p, __m256i blueRed, __m256i greenAlpha) {
  __m256i br =
      Div255Words(_mm256_mullo_epi16(_mm256_and_si256(p, _mm256_set1_epi32(0x00FF00FF)), blueRed));
  __m256i ga = Div255Words(_mm256_mullo_epi16(_mm256_srli_epi16(p, 8), greenAlpha));
  return _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
}

// A glyph's row (often 36 wide) ends in one masked group.
AVX2_KERNEL void TintRowAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t red,
                             uint32_t green, uint32_t blue) {
  const __m256i blueRed = _mm256_set1_epi32(static_cast<int>(blue | red << 16));
  const __m256i greenAlpha = _mm256_set1_epi32(static_cast<int>(green | 255u << 16));
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step)
    Store256(dst + i, Tint256(Load256(src + i), blueRed, greenAlpha));
  if (i == count) return;
  const __m256i mask = TailMask(count - i);
  MaskStore256(dst + i, mask, Tint256(MaskLoad256(src + i, mask), blueRed, greenAlpha));
}

bool HasAvx2() {
  return __builtin_cpu_supports("avx2");
}

bool HasAvx512Kernels() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

}  // namespace

void BlendRowSourceAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t param) {
  static const bool kAvx512 = HasAvx512Kernels();
  static const bool kAvx2 = HasAvx2();
  if (kAvx512) {
    BlendRowSourceAlphaAvx512(dst, src, count, param);
  } else if (kAvx2) {
    BlendRowSourceAlphaAvx2(dst, src, count, param);
  } else {
    BlendRowSourceAlphaPortable(dst, src, count, param);
  }
}

void BlendRowConstant(uint32_t* dst, const uint32_t* src, int count, uint32_t weight) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    BlendRowConstantAvx2(dst, src, count, weight);
  } else {
    BlendRowConstantPortable(dst, src, count, weight);
  }
}

void BlendRowsConstant(uint32_t* dst, const uint32_t* under, const uint32_t* src, int count,
                       uint32_t weight) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    BlendRowsConstantAvx2(dst, under, src, count, weight);
  } else {
    BlendRowsConstantPortable(dst, under, src, count, weight);
  }
}

void BlendRowsWeights(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                      const uint8_t* weights, int count) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    BlendRowsWeightsAvx2(dst, under, src, weights, count);
  } else {
    BlendRowsWeightsPortable(dst, under, src, weights, count);
  }
}

void TintRow(uint32_t* dst, const uint32_t* src, int count, uint32_t red, uint32_t green,
             uint32_t blue) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    TintRowAvx2(dst, src, count, red, green, blue);
  } else {
    TintRowPortable(dst, src, count, red, green, blue);
  }
}

void BlendRowWeights(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    BlendRowWeightsAvx2(dst, src, weights, count);
  } else {
    BlendRowWeightsPortable(dst, src, weights, count);
  }
}
#else
void BlendRowSourceAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t param) {
  BlendRowSourceAlphaPortable(dst, src, count, param);
}

void TintRow(uint32_t* dst, const uint32_t* src, int count, uint32_t red, uint32_t green,
             uint32_t blue) {
  TintRowPortable(dst, src, count, red, green, blue);
}

void BlendRowsConstant(uint32_t* dst, const uint32_t* under, const uint32_t* src, int count,
                       uint32_t weight) {
  BlendRowsConstantPortable(dst, under, src, count, weight);
}

void BlendRowConstant(uint32_t* dst, const uint32_t* src, int count, uint32_t weight) {
  BlendRowConstantPortable(dst, src, count, weight);
}

void BlendRowWeights(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count) {
  BlendRowWeightsPortable(dst, src, weights, count);
}

void BlendRowsWeights(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                      const uint8_t* weights, int count) {
  BlendRowsWeightsPortable(dst, under, src, weights, count);
}
#endif

HOT_LOOP void BlendRowsWeightsPortable(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                                       const uint8_t* weights, int count) {
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    Bytes bytes;
    std::memcpy(&bytes, weights + i, sizeof bytes);
    Pixels spread = __builtin_convertvector(bytes, Pixels);
    Store(dst + i, BlendVector(Load(src + i), Load(under + i), PairUp(spread)));
  }
  for (; i < count; ++i) dst[i] = BlendPixel(src[i], under[i], weights[i]);
}

void BlendRowWeightsPortable(uint32_t* dst, const uint32_t* src, const uint8_t* weights,
                             int count) {
  BlendRowsWeightsPortable(dst, dst, src, weights, count);
}

HOT_LOOP void TintRowPortable(uint32_t* dst, const uint32_t* src, int count, uint32_t red,
                              uint32_t green, uint32_t blue) {
  // Alpha rides along with factor 255, which keeps it exactly.
  Lanes blueRed = (Lanes)Splat(blue | red << 16);
  Lanes greenAlpha = (Lanes)Splat(green | 255u << 16);
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    Pixels p = Load(src + i);
    Lanes tintedBlueRed = Div255Lanes((Lanes)(p & 0x00FF00FFu) * blueRed);
    Lanes tintedGreenAlpha = Div255Lanes(((Lanes)p >> 8) * greenAlpha);
    Store(dst + i, (Pixels)tintedBlueRed | (Pixels)(tintedGreenAlpha << 8));
  }
  for (; i < count; ++i) {
    uint32_t p = src[i];
    dst[i] = (p & 0xFF000000u) | Div255(((p >> 16) & 0xFFu) * red) << 16 |
             Div255(((p >> 8) & 0xFFu) * green) << 8 | Div255((p & 0xFFu) * blue);
  }
}

HOT_LOOP void FillRowBlend(uint32_t* dst, int count, uint32_t colour, uint32_t weight) {
  Pixels source = (Pixels){} + colour;
  Lanes weights = (Lanes){} + static_cast<uint16_t>(weight);
  int i = 0;
  for (; i + kStep <= count; i += kStep)
    Store(dst + i, BlendVector(source, Load(dst + i), weights));
  for (; i < count; ++i) dst[i] = BlendPixel(colour, dst[i], weight);
}

HOT_LOOP void FillRow(uint32_t* dst, int count, uint32_t colour) {
  Pixels value = (Pixels){} + colour;
  int i = 0;
  for (; i + kStep <= count; i += kStep) Store(dst + i, value);
  for (; i < count; ++i) dst[i] = colour;
}

HOT_LOOP bool RowOpaque(const uint32_t* pixels, size_t count) {
  Pixels all = Splat(0xFF000000u);
  size_t i = 0;
  for (; i + kStep <= count; i += kStep) all &= Load(pixels + i);
  uint32_t one = 0xFF000000u;
  for (int k = 0; k < kStep; ++k) one &= all[k];
  for (; i < count; ++i) one &= pixels[i];
  return one == 0xFF000000u;
}

void GatherCornersPortable(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v,
                           int64_t stepU, int64_t stepV, int count, uint32_t* const corners[4],
                           uint32_t* fx, uint32_t* fy) {
  constexpr int kDropped = kPositionBits - kMixFractionBits;
  constexpr int64_t kFraction = (1 << kMixFractionBits) - 1;
  for (int i = 0; i < count; ++i, u += stepU, v += stepV) {
    const uint32_t* top = pixels + static_cast<size_t>(v >> kPositionBits) * pitch +
                          static_cast<size_t>(u >> kPositionBits);
    corners[0][i] = top[0];
    corners[1][i] = top[1];
    corners[2][i] = top[pitch];
    corners[3][i] = top[pitch + 1];
    fx[i] = static_cast<uint32_t>((u >> kDropped) & kFraction) * 0x10001u;
    fy[i] = static_cast<uint32_t>((v >> kDropped) & kFraction) * 0x10001u;
  }
}

HOT_LOOP void ResampleRow(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* pixels,
                          const int* left, const int* right, const uint32_t* fraction, int count) {
  // The scattered reads go first, into two rows the mixing then walks in step.
  uint32_t lefts[kStep], rights[kStep];
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    for (int k = 0; k < kStep; ++k) {
      lefts[k] = pixels[left[i + k]];
      rights[k] = pixels[right[i + k]];
    }
    Pixels a = Load(lefts), b = Load(rights), f = Load(fraction + i);
    Store(blueRed + i, (a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f);
    Store(greenAlpha + i, (a >> 8 & 0x00FF00FFu) * (256 - f) + (b >> 8 & 0x00FF00FFu) * f);
  }
  for (; i < count; ++i) {
    uint32_t a = pixels[left[i]], b = pixels[right[i]], f = fraction[i];
    blueRed[i] = (a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f;
    greenAlpha[i] = ((a >> 8) & 0x00FF00FFu) * (256 - f) + ((b >> 8) & 0x00FF00FFu) * f;
  }
}

namespace {

// Both 16-bit lanes of resampled words mixed down to channel values (still one per lane).
template <typename Word>
VECTOR_HELPER Word MixLanes(Word top, Word bottom, uint32_t fraction) {
  Word low =
      ((top & 0xFFFFu) * (4096 - fraction) + (bottom & 0xFFFFu) * fraction + (1u << 19)) >> 20;
  Word high = ((top >> 16) * (4096 - fraction) + (bottom >> 16) * fraction + (1u << 19)) >> 20;
  return low | high << 16;
}

}  // namespace

HOT_LOOP void MixResampledRows(uint32_t* dst, const uint32_t* topBlueRed,
                               const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                               const uint32_t* bottomGreenAlpha, uint32_t fraction, int count) {
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    Pixels blueRed = MixLanes(Load(topBlueRed + i), Load(bottomBlueRed + i), fraction);
    Pixels greenAlpha = MixLanes(Load(topGreenAlpha + i), Load(bottomGreenAlpha + i), fraction);
    Store(dst + i, blueRed | greenAlpha << 8);
  }
  for (; i < count; ++i) {
    dst[i] = MixLanes(topBlueRed[i], bottomBlueRed[i], fraction) |
             MixLanes(topGreenAlpha[i], bottomGreenAlpha[i], fraction) << 8;
  }
}

namespace {

// Colour premultiplied by alpha, each channel round(channel x alpha / 255), alpha kept: the mixes
// below then weigh colour by alpha simply by adding.
inline uint32_t Premultiply(uint32_t pixel) {
  uint32_t alpha = pixel >> 24;
  return alpha << 24 | Div255((pixel >> 16 & 0xFFu) * alpha) << 16 |
         Div255((pixel >> 8 & 0xFFu) * alpha) << 8 | Div255((pixel & 0xFFu) * alpha);
}

// Both 16-bit lanes of a word (channels under mask 0x00FF00FF) mixed across and halved; a lane's
// sum stays below 2^16, so nothing carries into the other.
inline uint32_t AcrossLanes(uint32_t left, uint32_t right, uint32_t x) {
  return ((left * (256 - x) + right * x + 0x00010001u) >> 1) & 0x7FFF7FFFu;
}

inline void AcrossPixel(uint32_t left, uint32_t right, uint32_t fraction, uint32_t& blueRed,
                        uint32_t& greenAlpha) {
  uint32_t l = Premultiply(left), r = Premultiply(right), x = fraction & 0xFFFFu;
  blueRed = AcrossLanes(l & 0x00FF00FFu, r & 0x00FF00FFu, x);
  greenAlpha = AcrossLanes(l >> 8 & 0x00FF00FFu, r >> 8 & 0x00FF00FFu, x);
}

inline uint32_t DownLane(uint32_t top, uint32_t bottom, uint32_t y) {
  return (top * (256 - y) + bottom * y + 128) >> 8;
}

// The straight channel of a premultiplied one, both in the same scale, to the nearest level.
inline uint32_t Unpremultiply(uint32_t channel, uint32_t alpha) {
  return (255 * channel + alpha / 2) / alpha;
}

}  // namespace

void MixAcrossByAlphaPortable(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* left,
                              const uint32_t* right, const uint32_t* x, int count) {
  for (int i = 0; i < count; ++i) AcrossPixel(left[i], right[i], x[i], blueRed[i], greenAlpha[i]);
}

namespace {

// The columns [from, to) resampled one by one, with the reach of their alpha.
AlphaReach ResampleRange(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* row,
                         const ResampleColumns& columns, int from, int to) {
  AlphaReach reach{to, -1};
  for (int i = from; i < to; ++i) {
    AcrossPixel(row[columns.left[i]], row[columns.right[i]], columns.x[i], blueRed[i],
                greenAlpha[i]);
    if (greenAlpha[i] >> 16 == 0) continue;
    reach.first = std::min(reach.first, i);
    reach.last = i;
  }
  return reach;
}

}  // namespace

AlphaReach ResampleRowByAlphaPortable(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* row,
                                      const ResampleColumns& columns) {
  return ResampleRange(blueRed, greenAlpha, row, columns, 0, static_cast<int>(columns.left.size()));
}

void GroupColumns(ResampleColumns& columns) {
  constexpr int kGroup = 8;
  const int count = static_cast<int>(columns.left.size());
  columns.groupFirst.assign(static_cast<size_t>(count / kGroup), -1);
  columns.leftOffsets.assign(static_cast<size_t>(count), 0);
  columns.rightOffsets.assign(static_cast<size_t>(count), 0);
  for (int g = 0; g < count / kGroup; ++g) {
    const int i = g * kGroup;
    const int first = std::min(columns.left[i], columns.left[i + kGroup - 1]);
    if (first + kGroup > columns.length) continue;
    auto within = [first](int column) { return column >= first && column < first + kGroup; };
    if (!std::all_of(&columns.left[i], &columns.left[i] + kGroup, within) ||
        !std::all_of(&columns.right[i], &columns.right[i] + kGroup, within))
      continue;
    columns.groupFirst[static_cast<size_t>(g)] = first;
    for (int k = i; k < i + kGroup; ++k) {
      columns.leftOffsets[static_cast<size_t>(k)] = columns.left[k] - first;
      columns.rightOffsets[static_cast<size_t>(k)] = columns.right[k] - first;
    }
  }
}

namespace {

inline uint32_t DownPixel(uint32_t topBlueRed, uint32_t topGreenAlpha, uint32_t bottomBlueRed,
                          uint32_t bottomGreenAlpha, uint32_t y) {
  uint32_t blue = DownLane(topBlueRed & 0xFFFFu, bottomBlueRed & 0xFFFFu, y);
  uint32_t red = DownLane(topBlueRed >> 16, bottomBlueRed >> 16, y);
  uint32_t green = DownLane(topGreenAlpha & 0xFFFFu, bottomGreenAlpha & 0xFFFFu, y);
  uint32_t alpha = DownLane(topGreenAlpha >> 16, bottomGreenAlpha >> 16, y);
  // Corners with no alpha at all leave nothing, colour included.
  return alpha == 0 ? 0
                    : (alpha + 64) >> 7 << 24 | Unpremultiply(red, alpha) << 16 |
                          Unpremultiply(green, alpha) << 8 | Unpremultiply(blue, alpha);
}

}  // namespace

void MixDownByAlphaPortable(uint32_t* dst, const uint32_t* topBlueRed,
                            const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                            const uint32_t* bottomGreenAlpha, const uint32_t* y, int count) {
  for (int i = 0; i < count; ++i)
    dst[i] = DownPixel(topBlueRed[i], topGreenAlpha[i], bottomBlueRed[i], bottomGreenAlpha[i],
                       y[i] & 0xFFFFu);
}

void MixRowsDownByAlphaPortable(uint32_t* dst, const uint32_t* topBlueRed,
                                const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                                const uint32_t* bottomGreenAlpha, uint32_t y, int count) {
  for (int i = 0; i < count; ++i)
    dst[i] = DownPixel(topBlueRed[i], topGreenAlpha[i], bottomBlueRed[i], bottomGreenAlpha[i], y);
}

namespace {

using AcrossKernel = void (*)(uint32_t*, uint32_t*, const uint32_t*, const uint32_t*,
                              const uint32_t*, int);
using DownKernel = void (*)(uint32_t*, const uint32_t*, const uint32_t*, const uint32_t*,
                            const uint32_t*, const uint32_t*, int);

// The top and the bottom corners mixed across, then down, a stretch of samples at a time.
void MixCornersWith(AcrossKernel across, DownKernel down, uint32_t* dst,
                    const uint32_t* const corners[4], const uint32_t* fx, const uint32_t* fy,
                    int count) {
  constexpr int kStretch = 256;
  uint32_t top[2][kStretch], bottom[2][kStretch];
  for (int i = 0; i < count; i += kStretch) {
    int n = std::min(kStretch, count - i);
    across(top[0], top[1], corners[0] + i, corners[1] + i, fx + i, n);
    across(bottom[0], bottom[1], corners[2] + i, corners[3] + i, fx + i, n);
    down(dst + i, top[0], top[1], bottom[0], bottom[1], fy + i, n);
  }
}

}  // namespace

void MixCornersByAlphaPortable(uint32_t* dst, const uint32_t* const corners[4], const uint32_t* fx,
                               const uint32_t* fy, int count) {
  MixCornersWith(MixAcrossByAlphaPortable, MixDownByAlphaPortable, dst, corners, fx, fy, count);
}

void MixCornersByAlpha(uint32_t* dst, const uint32_t* const corners[4], const uint32_t* fx,
                       const uint32_t* fy, int count) {
  MixCornersWith(MixAcrossByAlpha, MixDownByAlpha, dst, corners, fx, fy, count);
}

#ifdef X86_KERNELS
namespace {
// A pixel's blue and red, and its green and alpha, each pair in the 16-bit lanes of a word, 8
// pixels at a time, colour premultiplied as Premultiply does unless every pixel is opaque.
struct SplitPixels {
  __m256i blueRed, greenAlpha;
};

AVX2_KERNEL inline SplitPixels PremultipliedLanes(__m256i p, bool opaque) {
  SplitPixels split{_mm256_and_si256(p, _mm256_set1_epi32(0x00FF00FF)), _mm256_srli_epi16(p, 8)};
  if (opaque) return split;
  __m256i alpha = AlphaLanes256(p);
  // Alpha is multiplied by 255, which keeps it.
  __m256i alphaKept = _mm256_blend_epi16(alpha, _mm256_set1_epi32(255 << 16), 0xAA);
  split.blueRed = Div255Words256(_mm256_mullo_epi16(split.blueRed, alpha));
  split.greenAlpha = Div255Words256(_mm256_mullo_epi16(split.greenAlpha, alphaKept));
  return split;
}

// AcrossLanes on 16-bit lanes: each product stays below 2^16, and the average rounds up their
// halved sum without losing its carry.
AVX2_KERNEL inline __m256i AcrossWords256(__m256i left, __m256i right, __m256i x, __m256i inverse) {
  return _mm256_avg_epu16(_mm256_mullo_epi16(left, inverse), _mm256_mullo_epi16(right, x));
}

// MixAcrossByAlpha of 8 pairs of premultiplied pixels, their fractions paired in x.
AVX2_KERNEL inline SplitPixels AcrossSplit(SplitPixels a, SplitPixels b, __m256i x) {
  __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(256), x);
  return {AcrossWords256(a.blueRed, b.blueRed, x, inverse),
          AcrossWords256(a.greenAlpha, b.greenAlpha, x, inverse)};
}

// MixAcrossByAlpha of 8 pixels, their fractions paired in x.
AVX2_KERNEL inline SplitPixels AcrossGroup(__m256i left, __m256i right, __m256i x) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // Around a character most pixels are transparent and mix to nothing; inside it most are
  // opaque, and premultiplying leaves them as they are.
  if (_mm256_testz_si256(_mm256_or_si256(left, right), alphaBits))
    return {_mm256_setzero_si256(), _mm256_setzero_si256()};
  bool opaque = _mm256_testc_si256(_mm256_and_si256(left, right), alphaBits);
  return AcrossSplit(PremultipliedLanes(left, opaque), PremultipliedLanes(right, opaque), x);
}

AVX2_KERNEL inline void StoreSplit(uint32_t* blueRed, uint32_t* greenAlpha, SplitPixels split) {
  Store256(blueRed, split.blueRed);
  Store256(greenAlpha, split.greenAlpha);
}

AVX2_KERNEL void MixAcrossByAlphaAvx2(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* left,
                                      const uint32_t* right, const uint32_t* x, int count) {
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step)
    StoreSplit(blueRed + i, greenAlpha + i,
               AcrossGroup(Load256(left + i), Load256(right + i), Load256(x + i)));
  if (i == count) return;
  const __m256i mask = TailMask(count - i);
  SplitPixels split = AcrossGroup(MaskLoad256(left + i, mask), MaskLoad256(right + i, mask),
                                  MaskLoad256(x + i, mask));
  MaskStore256(blueRed + i, mask, split.blueRed);
  MaskStore256(greenAlpha + i, mask, split.greenAlpha);
}

// A stretch's columns step through the row in order, so eight of them mostly lie within eight
// neighbouring pixels: those are read and premultiplied once, and both corners of each column
// picked from them by permutations, instead of sixteen scattered reads.
AVX2_KERNEL AlphaReach ResampleRowByAlphaAvx2(uint32_t* blueRed, uint32_t* greenAlpha,
                                              const uint32_t* row, const ResampleColumns& columns) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i alphaLanes = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  const int count = static_cast<int>(columns.left.size());
  const auto* lefts = reinterpret_cast<const uint32_t*>(columns.left.data());
  const auto* rights = reinterpret_cast<const uint32_t*>(columns.right.data());
  const auto* leftOffsets = reinterpret_cast<const uint32_t*>(columns.leftOffsets.data());
  const auto* rightOffsets = reinterpret_cast<const uint32_t*>(columns.rightOffsets.data());
  const int* groupFirst = columns.groupFirst.data();
  const uint32_t* x = columns.x.data();
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step) {
    const int first = groupFirst[i / kAvx2Step];
    SplitPixels split;
    if (first >= 0) {
      __m256i pixels = Load256(row + first);
      if (_mm256_testz_si256(pixels, alphaBits)) {
        StoreSplit(blueRed + i, greenAlpha + i, {_mm256_setzero_si256(), _mm256_setzero_si256()});
        continue;
      }
      SplitPixels p = PremultipliedLanes(pixels, _mm256_testc_si256(pixels, alphaBits));
      __m256i l = Load256(leftOffsets + i), r = Load256(rightOffsets + i);
      split = AcrossSplit(
          {_mm256_permutevar8x32_epi32(p.blueRed, l), _mm256_permutevar8x32_epi32(p.greenAlpha, l)},
          {_mm256_permutevar8x32_epi32(p.blueRed, r), _mm256_permutevar8x32_epi32(p.greenAlpha, r)},
          Load256(x + i));
    } else {
      split = AcrossGroup(
          _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), Load256(lefts + i), 4),
          _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), Load256(rights + i), 4),
          Load256(x + i));
    }
    StoreSplit(blueRed + i, greenAlpha + i, split);
  }
  AlphaReach tail = ResampleRange(blueRed, greenAlpha, row, columns, i, count);
  // The groups that hold alpha, sought from both ends once the row is mixed: around a character
  // only its margins are read again, and the mixing waits on no test of its results.
  auto holdsAlpha = [greenAlpha, alphaLanes](int group) AVX2_KERNEL {
    return !_mm256_testz_si256(Load256(greenAlpha + group), alphaLanes);
  };
  int firstGroup = 0;
  while (firstGroup < i && !holdsAlpha(firstGroup)) firstGroup += kAvx2Step;
  if (firstGroup == i) return tail;
  AlphaReach reach{firstGroup, tail.last};
  while (greenAlpha[reach.first] >> 16 == 0) ++reach.first;
  if (tail.first > tail.last) {
    int lastGroup = i - kAvx2Step;
    while (!holdsAlpha(lastGroup)) lastGroup -= kAvx2Step;
    reach.last = lastGroup + kAvx2Step - 1;
    while (greenAlpha[reach.last] >> 16 == 0) --reach.last;
  }
  return reach;
}

// Unpremultiply of 8 channels in 32-bit lanes. The dividend and the alpha lie below 2^24, so
// floats hold them exactly, and a quotient below 256 that is not whole lies at least 1/32640
// below the next whole number, more than its rounding can move it: truncated, it is the integer
// quotient. A zero alpha divides zero channels by one.
AVX2_KERNEL inline __m256i Unpremultiply256(__m256i channel, __m256i half, __m256 alpha) {
  __m256i dividend =
      _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(channel, 8), channel), half);
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(dividend), alpha));
}

AVX2_KERNEL inline __m256i UnpremultipliedPixels(__m256i blueRed, __m256i greenAlpha) {
  const __m256i lowLane = _mm256_set1_epi32(0xFFFF);
  __m256i alpha = _mm256_srli_epi32(greenAlpha, 16);
  __m256i half = _mm256_srli_epi32(alpha, 1);
  __m256 divisor = _mm256_cvtepi32_ps(_mm256_max_epi32(alpha, _mm256_set1_epi32(1)));
  __m256i blue = Unpremultiply256(_mm256_and_si256(blueRed, lowLane), half, divisor);
  __m256i red = Unpremultiply256(_mm256_srli_epi32(blueRed, 16), half, divisor);
  __m256i green = Unpremultiply256(_mm256_and_si256(greenAlpha, lowLane), half, divisor);
  __m256i level = _mm256_srli_epi32(_mm256_add_epi32(alpha, _mm256_set1_epi32(64)), 7);
  return _mm256_or_si256(_mm256_or_si256(blue, _mm256_slli_epi32(green, 8)),
                         _mm256_or_si256(_mm256_slli_epi32(red, 16), _mm256_slli_epi32(level, 24)));
}

// MixDownByAlpha of 8 pixels, the bottom row weighed by y x 128 (y paired), in 16-bit lanes.
AVX2_KERNEL inline __m256i DownGroup(__m256i topBlueRed, __m256i topGreenAlpha,
                                     __m256i bottomBlueRed, __m256i bottomGreenAlpha,
                                     __m256i weight) {
  // DownLane as top + round((bottom - top) x y / 256): the rounded high half of a product by
  // y x 128.
  __m256i blueRed = _mm256_add_epi16(
      topBlueRed, _mm256_mulhrs_epi16(_mm256_sub_epi16(bottomBlueRed, topBlueRed), weight));
  __m256i greenAlpha = _mm256_add_epi16(
      topGreenAlpha,
      _mm256_mulhrs_epi16(_mm256_sub_epi16(bottomGreenAlpha, topGreenAlpha), weight));
  // Mixed alpha lies within 0..255 x 128, so it is one of the two ends exactly where the lesser
  // of its distances to them is 0.
  __m256i ends =
      _mm256_min_epu16(greenAlpha, _mm256_sub_epi16(_mm256_set1_epi16(255 * 128), greenAlpha));
  if (!_mm256_testz_si256(ends, _mm256_set1_epi32(static_cast<int>(0xFFFF0000u))))
    return UnpremultipliedPixels(blueRed, greenAlpha);
  // Opaque or transparent throughout: Unpremultiply by alpha 255 x 128 is a rounded division by
  // 128, and alpha 0 has channels 0.
  const __m256i half = _mm256_set1_epi16(64);
  __m256i low = _mm256_srli_epi16(_mm256_add_epi16(blueRed, half), 7);
  __m256i high = _mm256_srli_epi16(_mm256_add_epi16(greenAlpha, half), 7);
  return _mm256_or_si256(low, _mm256_slli_epi16(high, 8));
}

// The down mix of count pixels, with the fractions of each pixel in y or, without them, the one
// weight of the row.
template <bool kEachPixel>
AVX2_KERNEL void MixDownAvx2(uint32_t* dst, const uint32_t* topBlueRed,
                             const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                             const uint32_t* bottomGreenAlpha, const uint32_t* y, __m256i rowWeight,
                             int count) {
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step) {
    __m256i weight = kEachPixel ? _mm256_slli_epi32(Load256(y + i), 7) : rowWeight;
    Store256(dst + i, DownGroup(Load256(topBlueRed + i), Load256(topGreenAlpha + i),
                                Load256(bottomBlueRed + i), Load256(bottomGreenAlpha + i), weight));
  }
  if (i == count) return;
  const __m256i mask = TailMask(count - i);
  __m256i weight = kEachPixel ? _mm256_slli_epi32(MaskLoad256(y + i, mask), 7) : rowWeight;
  MaskStore256(dst + i, mask,
               DownGroup(MaskLoad256(topBlueRed + i, mask), MaskLoad256(topGreenAlpha + i, mask),
                         MaskLoad256(bottomBlueRed + i, mask),
                         MaskLoad256(bottomGreenAlpha + i, mask), weight));
}

AVX2_KERNEL void MixDownByAlphaAvx2(uint32_t* dst, const uint32_t* topBlueRed,
                                    const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                                    const uint32_t* bottomGreenAlpha, const uint32_t* y,
                                    int count) {
  MixDownAvx2<true>(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y,
                    _mm256_setzero_si256(), count);
}

AVX2_KERNEL void MixRowsDownByAlphaAvx2(uint32_t* dst, const uint32_t* topBlueRed,
                                        const uint32_t* topGreenAlpha,
                                        const uint32_t* bottomBlueRed,
                                        const uint32_t* bottomGreenAlpha, uint32_t y, int count) {
  MixDownAvx2<false>(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, nullptr,
                     _mm256_set1_epi32(static_cast<int>(y * 0x10001u << 7)), count);
}

// The down mix on 16 pixels at a time, for processors with AVX-512BW. GCC 12 leaves the unused
// lanes of some unmasked AVX-512 intrinsics undefined and then warns that they may be read: those
// below take every lane through their masked forms.
constexpr __mmask16 kAllLanes = 0xFFFF;

AVX512_KERNEL inline __m512i Unpremultiply512(__m512i channel, __m512i half, __m512 alpha) {
  __m512i dividend = _mm512_add_epi32(
      _mm512_sub_epi32(_mm512_maskz_slli_epi32(kAllLanes, channel, 8), channel), half);
  return _mm512_maskz_cvttps_epi32(
      kAllLanes, _mm512_div_ps(_mm512_maskz_cvtepi32_ps(kAllLanes, dividend), alpha));
}

// UnpremultipliedPixels on 16 pixels.
AVX512_KERNEL inline __m512i UnpremultipliedPixels512(__m512i blueRed, __m512i greenAlpha) {
  const __m512i lowLane = _mm512_set1_epi32(0xFFFF);
  __m512i alpha = _mm512_maskz_srli_epi32(kAllLanes, greenAlpha, 16);
  __m512i half = _mm512_maskz_srli_epi32(kAllLanes, alpha, 1);
  __m512 divisor = _mm512_maskz_cvtepi32_ps(
      kAllLanes, _mm512_maskz_max_epi32(kAllLanes, alpha, _mm512_set1_epi32(1)));
  __m512i blue = Unpremultiply512(_mm512_and_si512(blueRed, lowLane), half, divisor);
  __m512i red = Unpremultiply512(_mm512_maskz_srli_epi32(kAllLanes, blueRed, 16), half, divisor);
  __m512i green = Unpremultiply512(_mm512_and_si512(greenAlpha, lowLane), half, divisor);
  __m512i level =
      _mm512_maskz_srli_epi32(kAllLanes, _mm512_add_epi32(alpha, _mm512_set1_epi32(64)), 7);
  return _mm512_or_si512(_mm512_or_si512(blue, _mm512_maskz_slli_epi32(kAllLanes, green, 8)),
                         _mm512_or_si512(_mm512_maskz_slli_epi32(kAllLanes, red, 16),
                                         _mm512_maskz_slli_epi32(kAllLanes, level, 24)));
}

// DownGroup on 16 pixels.
AVX512_KERNEL inline __m512i DownGroup512(__m512i topBlueRed, __m512i topGreenAlpha,
                                          __m512i bottomBlueRed, __m512i bottomGreenAlpha,
                                          __m512i weight) {
  __m512i blueRed = _mm512_add_epi16(
      topBlueRed, _mm512_mulhrs_epi16(_mm512_sub_epi16(bottomBlueRed, topBlueRed), weight));
  __m512i greenAlpha = _mm512_add_epi16(
      topGreenAlpha,
      _mm512_mulhrs_epi16(_mm512_sub_epi16(bottomGreenAlpha, topGreenAlpha), weight));
  __m512i ends =
      _mm512_min_epu16(greenAlpha, _mm512_sub_epi16(_mm512_set1_epi16(255 * 128), greenAlpha));
  if (_mm512_test_epi32_mask(ends, _mm512_set1_epi32(static_cast<int>(0xFFFF0000u))) != 0)
    return UnpremultipliedPixels512(blueRed, greenAlpha);
  const __m512i half = _mm512_set1_epi16(64);
  __m512i low = _mm512_srli_epi16(_mm512_add_epi16(blueRed, half), 7);
  __m512i high = _mm512_srli_epi16(_mm512_add_epi16(greenAlpha, half), 7);
  return _mm512_or_si512(low, _mm512_slli_epi16(high, 8));
}

// MixDownAvx2 on 16 pixels at a time, the row's last few as one masked group.
template <bool kEachPixel>
AVX512_KERNEL void MixDownAvx512(uint32_t* dst, const uint32_t* topBlueRed,
                                 const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                                 const uint32_t* bottomGreenAlpha, const uint32_t* y, uint32_t rowY,
                                 int count) {
  const __m512i rowWeight = _mm512_set1_epi32(static_cast<int>(rowY * 0x10001u << 7));
  for (int i = 0; i < count; i += kStep) {
    const __mmask16 mask = count - i >= kStep ? kAllLanes : TailMask512(count - i);
    __m512i weight =
        kEachPixel ? _mm512_slli_epi16(_mm512_maskz_loadu_epi32(mask, y + i), 7) : rowWeight;
    _mm512_mask_storeu_epi32(
        dst + i, mask,
        DownGroup512(_mm512_maskz_loadu_epi32(mask, topBlueRed + i),
                     _mm512_maskz_loadu_epi32(mask, topGreenAlpha + i),
                     _mm512_maskz_loadu_epi32(mask, bottomBlueRed + i),
                     _mm512_maskz_loadu_epi32(mask, bottomGreenAlpha + i), weight));
  }
}

// Four samples at a time in 64-bit lanes: each corner pair side by side is one 8-byte read of a
// gather, and the pairs are then split into their columns.
AVX2_KERNEL void GatherCornersAvx2(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v,
                                   int64_t stepU, int64_t stepV, int count,
                                   uint32_t* const corners[4], uint32_t* fx, uint32_t* fy) {
  constexpr int kLanes = 4;
  constexpr int kDropped = kPositionBits - kMixFractionBits;
  const __m256i pitches = _mm256_set1_epi64x(static_cast<int64_t>(pitch));
  const __m256i fractionBits = _mm256_set1_epi64x((1 << kMixFractionBits) - 1);
  const __m256i evensThenOdds = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const auto* base = reinterpret_cast<const long long*>(pixels);
  __m256i us =
      _mm256_add_epi64(_mm256_set1_epi64x(u), _mm256_setr_epi64x(0, stepU, 2 * stepU, 3 * stepU));
  __m256i vs =
      _mm256_add_epi64(_mm256_set1_epi64x(v), _mm256_setr_epi64x(0, stepV, 2 * stepV, 3 * stepV));
  const __m256i stepUs = _mm256_set1_epi64x(kLanes * stepU);
  const __m256i stepVs = _mm256_set1_epi64x(kLanes * stepV);
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    __m256i index =
        _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(vs, kPositionBits), pitches),
                         _mm256_srli_epi64(us, kPositionBits));
    __m256i top =
        _mm256_permutevar8x32_epi32(_mm256_i64gather_epi64(base, index, 4), evensThenOdds);
    __m256i bottom = _mm256_permutevar8x32_epi32(
        _mm256_i64gather_epi64(base, _mm256_add_epi64(index, pitches), 4), evensThenOdds);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(corners[0] + i), _mm256_castsi256_si128(top));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(corners[1] + i), _mm256_extracti128_si256(top, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(corners[2] + i), _mm256_castsi256_si128(bottom));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(corners[3] + i),
                     _mm256_extracti128_si256(bottom, 1));
    // Each fraction paired in the low word of its 64-bit lane: x low, y high, then split.
    __m256i x = _mm256_and_si256(_mm256_srli_epi64(us, kDropped), fractionBits);
    __m256i y = _mm256_and_si256(_mm256_srli_epi64(vs, kDropped), fractionBits);
    __m256i fractions = _mm256_permutevar8x32_epi32(
        _mm256_or_si256(_mm256_or_si256(x, _mm256_slli_epi64(x, 16)),
                        _mm256_or_si256(_mm256_slli_epi64(y, 32), _mm256_slli_epi64(y, 48))),
        evensThenOdds);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fx + i), _mm256_castsi256_si128(fractions));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fy + i), _mm256_extracti128_si256(fractions, 1));
    us = _mm256_add_epi64(us, stepUs);
    vs = _mm256_add_epi64(vs, stepVs);
  }
  uint32_t* const rest[4] = {corners[0] + i, corners[1] + i, corners[2] + i, corners[3] + i};
  GatherCornersPortable(pixels, pitch, u + stepU * i, v + stepV * i, stepU, stepV, count - i, rest,
                        fx + i, fy + i);
}

}  // namespace

void GatherCorners(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v, int64_t stepU,
                   int64_t stepV, int count, uint32_t* const corners[4], uint32_t* fx,
                   uint32_t* fy) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    GatherCornersAvx2(pixels, pitch, u, v, stepU, stepV, count, corners, fx, fy);
  } else {
    GatherCornersPortable(pixels, pitch, u, v, stepU, stepV, count, corners, fx, fy);
  }
}

void MixAcrossByAlpha(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* left,
                      const uint32_t* right, const uint32_t* x, int count) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    MixAcrossByAlphaAvx2(blueRed, greenAlpha, left, right, x, count);
  } else {
    MixAcrossByAlphaPortable(blueRed, greenAlpha, left, right, x, count);
  }
}

AlphaReach ResampleRowByAlpha(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* row,
                              const ResampleColumns& columns) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) return ResampleRowByAlphaAvx2(blueRed, greenAlpha, row, columns);
  return ResampleRowByAlphaPortable(blueRed, greenAlpha, row, columns);
}

void MixDownByAlpha(uint32_t* dst, const uint32_t* topBlueRed, const uint32_t* topGreenAlpha,
                    const uint32_t* bottomBlueRed, const uint32_t* bottomGreenAlpha,
                    const uint32_t* y, int count) {
  static const bool kAvx512 = HasAvx512Kernels();
  static const bool kAvx2 = HasAvx2();
  if (kAvx512) {
    MixDownAvx512<true>(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y, 0,
                        count);
  } else if (kAvx2) {
    MixDownByAlphaAvx2(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y, count);
  } else {
    MixDownByAlphaPortable(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y,
                           count);
  }
}

void MixRowsDownByAlpha(uint32_t* dst, const uint32_t* topBlueRed, const uint32_t* topGreenAlpha,
                        const uint32_t* bottomBlueRed, const uint32_t* bottomGreenAlpha, uint32_t y,
                        int count) {
  static const bool kAvx512 = HasAvx512Kernels();
  static const bool kAvx2 = HasAvx2();
  if (kAvx512) {
    MixDownAvx512<false>(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, nullptr,
                         y, count);
  } else if (kAvx2) {
    MixRowsDownByAlphaAvx2(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y,
                           count);
  } else {
    MixRowsDownByAlphaPortable(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y,
                               count);
  }
}
#else
void GatherCorners(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v, int64_t stepU,
                   int64_t stepV, int count, uint32_t* const corners[4], uint32_t* fx,
                   uint32_t* fy) {
  GatherCornersPortable(pixels, pitch, u, v, stepU, stepV, count, corners, fx, fy);
}

void MixAcrossByAlpha(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* left,
                      const uint32_t* right, const uint32_t* x, int count) {
  MixAcrossByAlphaPortable(blueRed, greenAlpha, left, right, x, count);
}

AlphaReach ResampleRowByAlpha(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* row,
                              const ResampleColumns& columns) {
  return ResampleRowByAlphaPortable(blueRed, greenAlpha, row, columns);
}

void MixDownByAlpha(uint32_t* dst, const uint32_t* topBlueRed, const uint32_t* topGreenAlpha,
                    const uint32_t* bottomBlueRed, const uint32_t* bottomGreenAlpha,
                    const uint32_t* y, int count) {
  MixDownByAlphaPortable(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y, count);
}

void MixRowsDownByAlpha(uint32_t* dst, const uint32_t* topBlueRed, const uint32_t* topGreenAlpha,
                        const uint32_t* bottomBlueRed, const uint32_t* bottomGreenAlpha, uint32_t y,
                        int count) {
  MixRowsDownByAlphaPortable(dst, topBlueRed, topGreenAlpha, bottomBlueRed, bottomGreenAlpha, y,
                             count);
}
#endif
