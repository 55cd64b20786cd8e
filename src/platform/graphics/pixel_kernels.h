#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Row kernels of the software renderer, over 0xAARRGGBB words. Every destination they write gets
// alpha 255 (the back buffer is opaque). Weights are 0..255: 255 copies the source exactly, 0
// keeps the destination, and between them each channel is rounded to the nearest value of
// (source x weight + destination x (255 - weight)) / 255.

// round(value / 255) for value in 0..65025.
inline uint32_t Div255(uint32_t value) {
  value += 128;
  return (value + (value >> 8)) >> 8;
}

void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int count);
// The blends below have AVX2 kernels chosen at run time; their portable kernels give the same
// pixels.
void BlendRowConstant(uint32_t* dst, const uint32_t* src, int count, uint32_t weight);
void BlendRowConstantPortable(uint32_t* dst, const uint32_t* src, int count, uint32_t weight);
// dst := under copied opaque, then src blended over it at weight: one pass for both.
void BlendRowsConstant(uint32_t* dst, const uint32_t* under, const uint32_t* src, int count,
                       uint32_t weight);
void BlendRowsConstantPortable(uint32_t* dst, const uint32_t* under, const uint32_t* src, int count,
                               uint32_t weight);
// Weight = source alpha x param / 255. On processors with AVX-512BW or AVX2 a kernel of their own
// does this, the alpha layer's hot loop; the portable one gives the same pixels everywhere else.
void BlendRowSourceAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t param);
void BlendRowSourceAlphaPortable(uint32_t* dst, const uint32_t* src, int count, uint32_t param);
void BlendRowWeights(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count);
void BlendRowWeightsPortable(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count);
// dst := under copied opaque, then src blended over it with the weights: one pass for both.
void BlendRowsWeights(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                      const uint8_t* weights, int count);
void BlendRowsWeightsPortable(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                              const uint8_t* weights, int count);
// dst := src with red, green and blue multiplied by their factor / 255, rounded; alpha kept. An
// AVX2 kernel is chosen at run time; the portable one gives the same pixels.
void TintRow(uint32_t* dst, const uint32_t* src, int count, uint32_t red, uint32_t green,
             uint32_t blue);
void TintRowPortable(uint32_t* dst, const uint32_t* src, int count, uint32_t red, uint32_t green,
                     uint32_t blue);
void FillRowBlend(uint32_t* dst, int count, uint32_t colour, uint32_t weight);
// dst := colour, exactly as given.
void FillRow(uint32_t* dst, int count, uint32_t colour);
// Every word has alpha 255. A graph made of a picture reads it whole, a full screen at every
// screen that opens.
bool RowOpaque(const uint32_t* pixels, size_t count);

// The two passes of a bilinear stretch (see BilinearStretch). Resampled rows hold channels x 256
// in 16-bit lanes: blue and red in one word, green and alpha in another.
// Across: output i mixes pixels[left[i]] and pixels[right[i]], the right one weighted
// fraction[i] / 256.
void ResampleRow(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* pixels, const int* left,
                 const int* right, const uint32_t* fraction, int count);
// Down: the resampled rows top and bottom mixed, bottom weighted fraction / 4096, as pixels.
void MixResampledRows(uint32_t* dst, const uint32_t* topBlueRed, const uint32_t* topGreenAlpha,
                      const uint32_t* bottomBlueRed, const uint32_t* bottomGreenAlpha,
                      uint32_t fraction, int count);

// Fractions of the bilinear mix by alpha: a position's bits just below the whole pixel, dropping
// the rest.
inline constexpr int kMixFractionBits = 8;

// The corners and fractions of count bilinear samples that lie wholly within a picture of rows
// of pitch pixels, for MixCornersByAlpha: sample i is at u + i x stepU, v + i x stepV, positions
// of texture_sampler.h already moved back by half a pixel; its top-left corner is
// pixels[(v >> kPositionBits) x pitch + (u >> kPositionBits)], and its fractions the
// kMixFractionBits below the whole pixel, paired as MixCornersByAlpha takes them. On processors
// with AVX2 a kernel of its own gathers them; the portable one gives the same words everywhere
// else.
void GatherCorners(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v, int64_t stepU,
                   int64_t stepV, int count, uint32_t* const corners[4], uint32_t* fx,
                   uint32_t* fy);
void GatherCornersPortable(const uint32_t* pixels, size_t pitch, int64_t u, int64_t v,
                           int64_t stepU, int64_t stepV, int count, uint32_t* const corners[4],
                           uint32_t* fx, uint32_t* fy);

// Bilinear samples of pictures with alpha, in integers: colour is premultiplied by alpha (each
// channel round(channel x alpha / 255)) so that transparent corners lend no colour, the corners
// are mixed across and then down, and colour is divided by the mixed alpha again. Fractions x and
// y are 0..255, weighing the right and the bottom corners by x / 256 and y / 256, each held in
// both 16-bit lanes of a word (x x 0x10001). On processors with AVX2 kernels of their own do each
// pass, and with AVX-512BW the down pass; the portable ones give the same words everywhere else.
// Across: left and right pixels mixed into premultiplied channels at 128 a level, halved and
// floored, (left x (256 - x) + right x x + 1) / 2, blue and red in the 16-bit lanes of one word,
// green and alpha in another.
void MixAcrossByAlpha(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* left,
                      const uint32_t* right, const uint32_t* x, int count);
void MixAcrossByAlphaPortable(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* left,
                              const uint32_t* right, const uint32_t* x, int count);
// The outputs a mixed row's alpha reaches: the first and the last whose mixed alpha is not zero;
// first > last where none is.
struct AlphaReach {
  int first, last;
};
// The columns of a stretch's rows mixed across by alpha: output i mixes row[left[i]] and
// row[right[i]], indices within [0, length), with fraction x[i]. Laid out once for every row of
// the stretch by GroupColumns: the kernels take the columns 8 at a time, and the corners of a
// group that lie within 8 neighbouring pixels are read with one load.
struct ResampleColumns {
  std::vector<int> left, right;
  std::vector<uint32_t> x;
  int length = 0;
  // Per whole group: the first of the 8 pixels that hold all its corners, or -1 where they lie
  // wider apart; each column's corners as offsets from it.
  std::vector<int> groupFirst, leftOffsets, rightOffsets;
};
// Lays out the groups of columns whose left, right and length are set.
void GroupColumns(ResampleColumns& columns);
// A row resampled over the columns, returning the reach of the mixed alpha.
AlphaReach ResampleRowByAlpha(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* row,
                              const ResampleColumns& columns);
AlphaReach ResampleRowByAlphaPortable(uint32_t* blueRed, uint32_t* greenAlpha, const uint32_t* row,
                                      const ResampleColumns& columns);
// Down: top and bottom rows mixed, (top x (256 - y) + bottom x y + 128) / 256 floored, then as
// pixels: alpha the mixed one / 128 and colour 255 x colour / alpha, both to the nearest level; no
// alpha at all gives 0.
void MixDownByAlpha(uint32_t* dst, const uint32_t* topBlueRed, const uint32_t* topGreenAlpha,
                    const uint32_t* bottomBlueRed, const uint32_t* bottomGreenAlpha,
                    const uint32_t* y, int count);
void MixDownByAlphaPortable(uint32_t* dst, const uint32_t* topBlueRed,
                            const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                            const uint32_t* bottomGreenAlpha, const uint32_t* y, int count);
// The same with one fraction y (0..255) for every pixel, as a stretch's rows are mixed.
void MixRowsDownByAlpha(uint32_t* dst, const uint32_t* topBlueRed, const uint32_t* topGreenAlpha,
                        const uint32_t* bottomBlueRed, const uint32_t* bottomGreenAlpha, uint32_t y,
                        int count);
void MixRowsDownByAlphaPortable(uint32_t* dst, const uint32_t* topBlueRed,
                                const uint32_t* topGreenAlpha, const uint32_t* bottomBlueRed,
                                const uint32_t* bottomGreenAlpha, uint32_t y, int count);
// Both passes over four corners (top left, top right, bottom left, bottom right) with each
// sample's own fractions.
void MixCornersByAlpha(uint32_t* dst, const uint32_t* const corners[4], const uint32_t* fx,
                       const uint32_t* fy, int count);
void MixCornersByAlphaPortable(uint32_t* dst, const uint32_t* const corners[4], const uint32_t* fx,
                               const uint32_t* fy, int count);
