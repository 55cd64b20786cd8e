#pragma once

#include <cstdint>

#include "platform/graphics/graph_store.h"

// Source positions are 16.16 fixed point in the graph's pixel space, where pixel (i, j) covers
// [i, i + 1) x [j, j + 1); positions outside the graph read its nearest edge pixel.
struct TexturePosition {
  int64_t u;
  int64_t v;
};

// count samples from start, stepping by step, into out.
void SampleNearest(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                   int count, uint32_t* out);

// Bilinear samples between the four nearest pixel centres. weighByAlpha interpolates colour in
// proportion to alpha (so transparent pixels lend no colour); otherwise channels mix directly.
void SampleBilinear(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                    int count, bool weighByAlpha, uint32_t* out);
