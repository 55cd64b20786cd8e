#pragma once

#include <cstdint>

#include "platform/graphics/graph_store.h"

// Source positions are fixed point with kPositionBits fraction bits in the graph's pixel space,
// where pixel (i, j) covers [i, i + 1) x [j, j + 1); positions outside the graph read its nearest
// edge pixel. With 24 fraction bits a step's rounding stays below 1/2^25 pixel, so even a row of
// thousands of steps lands within a thousandth of a source pixel of its true place.
inline constexpr int kPositionBits = 24;
inline constexpr int64_t kPositionOne = int64_t{1} << kPositionBits;

struct TexturePosition {
  int64_t u;
  int64_t v;
};

// The steps i in [first, end) of [0, count) with 0 <= start + i x step < limit: where a row of
// positions lies within a range, found without walking it.
struct StepRange {
  int64_t first;
  int64_t end;
};
StepRange StepsWithin(int64_t start, int64_t step, int64_t limit, int64_t count);

// count samples from start, stepping by step, into out.
void SampleNearest(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                   int count, uint32_t* out);

// Bilinear samples between the four nearest pixel centres. weighByAlpha interpolates colour in
// proportion to alpha (so transparent pixels lend no colour); otherwise channels mix directly.
void SampleBilinear(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                    int count, bool weighByAlpha, uint32_t* out);
