#include "platform/graphics/pixel_kernels.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/graphics/texture_sampler.h"

// The kernels work on 16 pixels at a time in GCC vector types, which each clone below compiles
// for its instruction set (AVX-512, AVX2, or the baseline's SSE2), and finish a row's last few
// pixels one at a time. The source-alpha blend also has kernels written for AVX-512BW and for
// AVX2, and the alpha-weighted bilinear mix one for AVX2, chosen at run time where the processor
// has them.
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

HOT_LOOP void BlendRowConstantPortable(uint32_t* dst, const uint32_t* src, int count,
                                       uint32_t weight) {
  Lanes weights = (Lanes){} + static_cast<uint16_t>(weight);
  int i = 0;
  for (; i + kStep <= count; i += kStep)
    Store(dst + i, BlendVector(Load(src + i), Load(dst + i), weights));
  for (; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], weight);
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

// The same blend as BlendRowSourceAlphaPortable, word for word: blue and red in the 16-bit lanes
// of one register, green and alpha in another, each pixel's weight in both of its lanes.
AVX512_KERNEL void BlendRowSourceAlphaAvx512(uint32_t* dst, const uint32_t* src, int count,
                                             uint32_t param) {
  // Byte 3 of each pixel (its alpha) into both of its 16-bit lanes; 0x80 clears the high bytes.
  const __m512i alphaToLanes =
      _mm512_set4_epi32(static_cast<int>(0x800F800Fu), static_cast<int>(0x800B800Bu),
                        static_cast<int>(0x80078007u), static_cast<int>(0x80038003u));
  const __m512i scale = _mm512_set1_epi16(static_cast<int16_t>(param));
  const __m512i lowBytes = _mm512_set1_epi32(0x00FF00FF);
  const __m512i full = _mm512_set1_epi16(255);
  const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  constexpr int kOr3 = 0xFE;  // ternary logic: a | b | c
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    __m512i s = _mm512_loadu_si512(src + i);
    __m512i d = _mm512_loadu_si512(dst + i);
    __m512i alpha = _mm512_shuffle_epi8(s, alphaToLanes);
    __m512i w = param == 255 ? alpha : Div255Words(_mm512_mullo_epi16(alpha, scale));
    __m512i inverse = _mm512_sub_epi16(full, w);
    __m512i blueRed =
        Div255Words(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(s, lowBytes), w),
                                     _mm512_mullo_epi16(_mm512_and_si512(d, lowBytes), inverse)));
    __m512i greenAlpha =
        Div255Words(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(s, 8), w),
                                     _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), inverse)));
    _mm512_storeu_si512(dst + i, _mm512_ternarylogic_epi32(
                                     blueRed, _mm512_slli_epi16(greenAlpha, 8), opaque, kOr3));
  }
  BlendRowSourceAlphaPortable(dst + i, src + i, count - i, param);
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

AVX2_KERNEL void BlendRowSourceAlphaAvx2(uint32_t* dst, const uint32_t* src, int count,
                                         uint32_t param) {
  // Byte 3 of each pixel (its alpha) into both of its 16-bit lanes; 0x80 clears the high bytes.
  const __m256i alphaToLanes = _mm256_setr_epi32(
      static_cast<int>(0x80038003u), static_cast<int>(0x80078007u), static_cast<int>(0x800B800Bu),
      static_cast<int>(0x800F800Fu), static_cast<int>(0x80038003u), static_cast<int>(0x80078007u),
      static_cast<int>(0x800B800Bu), static_cast<int>(0x800F800Fu));
  const __m256i scale = _mm256_set1_epi16(static_cast<int16_t>(param));
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step) {
    __m256i s = Load256(src + i);
    __m256i alpha = _mm256_shuffle_epi8(s, alphaToLanes);
    __m256i w = param == 255 ? alpha : Div255Words256(_mm256_mullo_epi16(alpha, scale));
    Store256(dst + i, BlendWords256(s, Load256(dst + i), w));
  }
  BlendRowSourceAlphaPortable(dst + i, src + i, count - i, param);
}

AVX2_KERNEL void BlendRowConstantAvx2(uint32_t* dst, const uint32_t* src, int count,
                                      uint32_t weight) {
  const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(weight));
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step)
    Store256(dst + i, BlendWords256(Load256(src + i), Load256(dst + i), w));
  BlendRowConstantPortable(dst + i, src + i, count - i, weight);
}

AVX2_KERNEL void BlendRowWeightsAvx2(uint32_t* dst, const uint32_t* src, const uint8_t* weights,
                                     int count) {
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step) {
    __m256i w =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i)));
    w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    Store256(dst + i, BlendWords256(Load256(src + i), Load256(dst + i), w));
  }
  BlendRowWeightsPortable(dst + i, src + i, weights + i, count - i);
}

// A stretch's columns step through the row in order, so eight of them mostly lie within eight
// neighbouring pixels: one load and one permutation instead of eight scattered reads.
AVX2_KERNEL void GatherRowAvx2(uint32_t* dst, const uint32_t* row, int length, const int* index,
                               int count) {
  const __m256i outsideGroup = _mm256_set1_epi32(~(kAvx2Step - 1));
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step) {
    int base = std::min(index[i], index[i + kAvx2Step - 1]);
    __m256i offsets = _mm256_sub_epi32(Load256(reinterpret_cast<const uint32_t*>(index + i)),
                                       _mm256_set1_epi32(base));
    if (base + kAvx2Step <= length && _mm256_testz_si256(offsets, outsideGroup)) {
      Store256(dst + i, _mm256_permutevar8x32_epi32(Load256(row + base), offsets));
    } else {
      GatherRowPortable(dst + i, row, index + i, kAvx2Step);
    }
  }
  GatherRowPortable(dst + i, row, index + i, count - i);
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

void GatherRow(uint32_t* dst, const uint32_t* row, int length, const int* index, int count) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    GatherRowAvx2(dst, row, length, index, count);
  } else {
    GatherRowPortable(dst, row, index, count);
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

void BlendRowWeights(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    BlendRowWeightsAvx2(dst, src, weights, count);
  } else {
    BlendRowWeightsPortable(dst, src, weights, count);
  }
}
#else
void GatherRow(uint32_t* dst, const uint32_t* row, int, const int* index, int count) {
  GatherRowPortable(dst, row, index, count);
}

void BlendRowSourceAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t param) {
  BlendRowSourceAlphaPortable(dst, src, count, param);
}

void BlendRowConstant(uint32_t* dst, const uint32_t* src, int count, uint32_t weight) {
  BlendRowConstantPortable(dst, src, count, weight);
}

void BlendRowWeights(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count) {
  BlendRowWeightsPortable(dst, src, weights, count);
}
#endif

HOT_LOOP void BlendRowWeightsPortable(uint32_t* dst, const uint32_t* src, const uint8_t* weights,
                                      int count) {
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    Bytes bytes;
    std::memcpy(&bytes, weights + i, sizeof bytes);
    Pixels spread = __builtin_convertvector(bytes, Pixels);
    Store(dst + i, BlendVector(Load(src + i), Load(dst + i), PairUp(spread)));
  }
  for (; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], weights[i]);
}

HOT_LOOP void TintRow(uint32_t* dst, const uint32_t* src, int count, uint32_t red, uint32_t green,
                      uint32_t blue) {
  // Alpha rides along with factor 255, which keeps it exactly.
  Lanes blueRed = (Lanes)((Pixels){} + (blue | red << 16));
  Lanes greenAlpha = (Lanes)((Pixels){} + (green | 255u << 16));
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

void GatherCornersPortable(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v,
                           int64_t stepU, int64_t stepV, int count, uint32_t* const corners[4],
                           uint16_t* fx, uint16_t* fy) {
  constexpr int kDropped = kPositionBits - 12;
  for (int i = 0; i < count; ++i, u += stepU, v += stepV) {
    const uint32_t* top = pixels + static_cast<size_t>(v >> kPositionBits) * pitch +
                          static_cast<size_t>(u >> kPositionBits);
    corners[0][i] = top[0];
    corners[1][i] = top[1];
    corners[2][i] = top[pitch];
    corners[3][i] = top[pitch + 1];
    fx[i] = static_cast<uint16_t>((u >> kDropped) & 0xFFF);
    fy[i] = static_cast<uint16_t>((v >> kDropped) & 0xFFF);
  }
}

HOT_LOOP void FillFractions(uint16_t* dst, int count, uint16_t fraction) {
  Lanes value = (Lanes){} + fraction;
  int i = 0;
  for (; i + 2 * kStep <= count; i += 2 * kStep) std::memcpy(dst + i, &value, sizeof value);
  for (; i < count; ++i) dst[i] = fraction;
}

void GatherRowPortable(uint32_t* dst, const uint32_t* row, const int* index, int count) {
  for (int i = 0; i < count; ++i) dst[i] = row[index[i]];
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
inline Word MixLanes(Word top, Word bottom, uint32_t fraction) {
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

using Floats = float __attribute__((vector_size(64)));
using Ints = int32_t __attribute__((vector_size(64)));
using Fractions = uint16_t __attribute__((vector_size(32)));

constexpr float kFractionUnit = 1.0f / 4096;

template <typename Word, typename Real>
VECTOR_HELPER Real ChannelOf(Word pixel, int shift) {
  if constexpr (std::is_same_v<Real, float>)
    return static_cast<float>((pixel >> shift) & 0xFFu);
  else
    return __builtin_convertvector((pixel >> shift) & 0xFFu, Real);
}

// The alpha-weighted mix of one set of corners, in floating point, for 16 pixels or one: colour
// is the sum of weight x alpha x colour over the sum of weight x alpha, alpha the sum of
// weight x alpha, each rounded to the nearest level.
template <typename Word, typename Real, typename Whole>
VECTOR_HELPER Word MixByAlpha(const Word (&corners)[4], Real fx, Real fy) {
  Real gx = 1.0f - fx, gy = 1.0f - fy;
  const Real weights[4] = {gx * gy, fx * gy, gx * fy, fx * fy};
  Real alpha = {}, blue = {}, green = {}, red = {};
  for (int k = 0; k < 4; ++k) {
    Real share = weights[k] * ChannelOf<Word, Real>(corners[k], 24);
    alpha += share;
    blue += share * ChannelOf<Word, Real>(corners[k], 0);
    green += share * ChannelOf<Word, Real>(corners[k], 8);
    red += share * ChannelOf<Word, Real>(corners[k], 16);
  }
  Real inverse = 1.0f / (alpha + 1e-20f);
  auto level = [](Real value) {
    if constexpr (std::is_same_v<Real, float>)
      return static_cast<Word>(value + 0.5f);
    else
      return (Word) __builtin_convertvector(value + 0.5f, Whole);
  };
  Word result = level(alpha) << 24 | level(red * inverse) << 16 | level(green * inverse) << 8 |
                level(blue * inverse);
  // Corners with no alpha at all leave nothing, colour included.
  if constexpr (std::is_same_v<Real, float>)
    return alpha > 0.0f ? result : 0;
  else
    return result & (Word)(alpha > 0.0f);
}

}  // namespace

HOT_LOOP void MixCornersByAlphaPortable(uint32_t* dst, const uint32_t* const corners[4],
                                        const uint16_t* fx, const uint16_t* fy, int count) {
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    const Pixels pixels[4] = {Load(corners[0] + i), Load(corners[1] + i), Load(corners[2] + i),
                              Load(corners[3] + i)};
    Fractions x, y;
    std::memcpy(&x, fx + i, sizeof x);
    std::memcpy(&y, fy + i, sizeof y);
    Store(dst + i, MixByAlpha<Pixels, Floats, Ints>(
                       pixels, __builtin_convertvector(x, Floats) * kFractionUnit,
                       __builtin_convertvector(y, Floats) * kFractionUnit));
  }
  for (; i < count; ++i) {
    const uint32_t pixels[4] = {corners[0][i], corners[1][i], corners[2][i], corners[3][i]};
    dst[i] =
        MixByAlpha<uint32_t, float, int32_t>(pixels, fx[i] * kFractionUnit, fy[i] * kFractionUnit);
  }
}

#ifdef X86_KERNELS
namespace {

AVX2_KERNEL inline __m256 FractionsOf(const uint16_t* f) {
  __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
  return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(words)),
                       _mm256_set1_ps(kFractionUnit));
}

// A byte of each pixel as a float: picked into the low byte of its word by one shuffle (which
// counts bytes within each 16-byte half; 0x80 clears the others), then converted as a signed
// value, which AVX2 has.
AVX2_KERNEL inline __m256 ByteOf(__m256i pixels, int byte) {
  const int pick = static_cast<int>(0x80808000u) | byte;
  return _mm256_cvtepi32_ps(_mm256_shuffle_epi8(
      pixels,
      _mm256_setr_epi32(pick, pick + 4, pick + 8, pick + 12, pick, pick + 4, pick + 8, pick + 12)));
}

AVX2_KERNEL inline __m256i LevelOf(__m256 value) {
  return _mm256_cvttps_epi32(_mm256_add_ps(value, _mm256_set1_ps(0.5f)));
}

// MixByAlpha for 8 pixels with the same operations in the same order, so every pixel comes out
// as the portable kernel's (the first corner's sums start from it, as 0 + x is x). Where every
// corner is opaque their alpha needs no reading, and the mix is opaque too: the weights are
// exact and sum to 1, so the shares of 255 add up to within a thousandth of 255.
template <bool kOpaque>
AVX2_KERNEL inline __m256i MixGroup(const __m256i (&p)[4], __m256 x, __m256 y) {
  const __m256 one = _mm256_set1_ps(1.0f);
  __m256 gx = _mm256_sub_ps(one, x), gy = _mm256_sub_ps(one, y);
  const __m256 weights[4] = {_mm256_mul_ps(gx, gy), _mm256_mul_ps(x, gy), _mm256_mul_ps(gx, y),
                             _mm256_mul_ps(x, y)};
  const __m256 opaque = _mm256_set1_ps(255.0f);
  __m256 alpha = _mm256_mul_ps(weights[0], kOpaque ? opaque : ByteOf(p[0], 3));
  __m256 blue = _mm256_mul_ps(alpha, ByteOf(p[0], 0));
  __m256 green = _mm256_mul_ps(alpha, ByteOf(p[0], 1));
  __m256 red = _mm256_mul_ps(alpha, ByteOf(p[0], 2));
#pragma GCC unroll 3
  for (int k = 1; k < 4; ++k) {
    __m256 share = _mm256_mul_ps(weights[k], kOpaque ? opaque : ByteOf(p[k], 3));
    alpha = _mm256_add_ps(alpha, share);
    blue = _mm256_add_ps(blue, _mm256_mul_ps(share, ByteOf(p[k], 0)));
    green = _mm256_add_ps(green, _mm256_mul_ps(share, ByteOf(p[k], 1)));
    red = _mm256_add_ps(red, _mm256_mul_ps(share, ByteOf(p[k], 2)));
  }
  __m256 inverse = _mm256_div_ps(one, _mm256_add_ps(alpha, _mm256_set1_ps(1e-20f)));
  __m256i colour =
      _mm256_or_si256(_mm256_slli_epi32(LevelOf(_mm256_mul_ps(red, inverse)), 16),
                      _mm256_or_si256(_mm256_slli_epi32(LevelOf(_mm256_mul_ps(green, inverse)), 8),
                                      LevelOf(_mm256_mul_ps(blue, inverse))));
  if (kOpaque) return _mm256_or_si256(colour, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  __m256i seen = _mm256_castps_si256(_mm256_cmp_ps(alpha, _mm256_setzero_ps(), _CMP_GT_OQ));
  return _mm256_and_si256(_mm256_or_si256(colour, _mm256_slli_epi32(LevelOf(alpha), 24)), seen);
}

AVX2_KERNEL void MixCornersByAlphaAvx2(uint32_t* dst, const uint32_t* const corners[4],
                                       const uint16_t* fx, const uint16_t* fy, int count) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + kAvx2Step <= count; i += kAvx2Step) {
    const __m256i p[4] = {Load256(corners[0] + i), Load256(corners[1] + i), Load256(corners[2] + i),
                          Load256(corners[3] + i)};
    // Around a character most corners are transparent, and they mix to nothing; inside it most
    // are opaque.
    if (_mm256_testz_si256(
            _mm256_or_si256(_mm256_or_si256(p[0], p[1]), _mm256_or_si256(p[2], p[3])), alphaBits)) {
      Store256(dst + i, _mm256_setzero_si256());
    } else if (_mm256_testc_si256(
                   _mm256_and_si256(_mm256_and_si256(p[0], p[1]), _mm256_and_si256(p[2], p[3])),
                   alphaBits)) {
      Store256(dst + i, MixGroup<true>(p, FractionsOf(fx + i), FractionsOf(fy + i)));
    } else {
      Store256(dst + i, MixGroup<false>(p, FractionsOf(fx + i), FractionsOf(fy + i)));
    }
  }
  const uint32_t* const rest[4] = {corners[0] + i, corners[1] + i, corners[2] + i, corners[3] + i};
  MixCornersByAlphaPortable(dst + i, rest, fx + i, fy + i, count - i);
}

// Four samples at a time in 64-bit lanes: each corner pair side by side is one 8-byte read of a
// gather, and the pairs are then split into their columns.
AVX2_KERNEL void GatherCornersAvx2(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v,
                                   int64_t stepU, int64_t stepV, int count,
                                   uint32_t* const corners[4], uint16_t* fx, uint16_t* fy) {
  constexpr int kLanes = 4;
  constexpr int kDropped = kPositionBits - 12;
  const __m256i pitches = _mm256_set1_epi64x(static_cast<int64_t>(pitch));
  const __m256i fractionBits = _mm256_set1_epi64x(0xFFF);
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
    // The fractions' 64-bit lanes hold them in their low words: gathered low, then narrowed.
    __m256i fractions = _mm256_permutevar8x32_epi32(
        _mm256_or_si256(
            _mm256_and_si256(_mm256_srli_epi64(us, kDropped), fractionBits),
            _mm256_slli_epi64(_mm256_and_si256(_mm256_srli_epi64(vs, kDropped), fractionBits), 32)),
        evensThenOdds);
    __m128i words =
        _mm_packus_epi32(_mm256_castsi256_si128(fractions), _mm256_extracti128_si256(fractions, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(fx + i), words);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(fy + i), _mm_unpackhi_epi64(words, words));
    us = _mm256_add_epi64(us, stepUs);
    vs = _mm256_add_epi64(vs, stepVs);
  }
  uint32_t* const rest[4] = {corners[0] + i, corners[1] + i, corners[2] + i, corners[3] + i};
  GatherCornersPortable(pixels, pitch, u + stepU * i, v + stepV * i, stepU, stepV, count - i, rest,
                        fx + i, fy + i);
}

}  // namespace

void GatherCorners(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v, int64_t stepU,
                   int64_t stepV, int count, uint32_t* const corners[4], uint16_t* fx,
                   uint16_t* fy) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    GatherCornersAvx2(pixels, pitch, u, v, stepU, stepV, count, corners, fx, fy);
  } else {
    GatherCornersPortable(pixels, pitch, u, v, stepU, stepV, count, corners, fx, fy);
  }
}

void MixCornersByAlpha(uint32_t* dst, const uint32_t* const corners[4], const uint16_t* fx,
                       const uint16_t* fy, int count) {
  static const bool kAvx2 = HasAvx2();
  if (kAvx2) {
    MixCornersByAlphaAvx2(dst, corners, fx, fy, count);
  } else {
    MixCornersByAlphaPortable(dst, corners, fx, fy, count);
  }
}
#else
void GatherCorners(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v, int64_t stepU,
                   int64_t stepV, int count, uint32_t* const corners[4], uint16_t* fx,
                   uint16_t* fy) {
  GatherCornersPortable(pixels, pitch, u, v, stepU, stepV, count, corners, fx, fy);
}

void MixCornersByAlpha(uint32_t* dst, const uint32_t* const corners[4], const uint16_t* fx,
                       const uint16_t* fy, int count) {
  MixCornersByAlphaPortable(dst, corners, fx, fy, count);
}
#endif
