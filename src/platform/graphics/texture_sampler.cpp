#include "platform/graphics/texture_sampler.h"

#include <algorithm>

namespace {

constexpr int kFractionBits = 12;
constexpr uint32_t kOne = 1u << kFractionBits;

int ClampIndex(int64_t value, int size) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, size - 1));
}

struct Corners {
  uint32_t p00, p01, p10, p11;  // row then column
  uint32_t fx, fy;              // 0..4095
};

Corners FetchCorners(const PixelSurface& texture, TexturePosition at) {
  int64_t su = at.u - 32768, sv = at.v - 32768;
  int64_t x0 = su >> 16, y0 = sv >> 16;
  int left = ClampIndex(x0, texture.width), right = ClampIndex(x0 + 1, texture.width);
  const uint32_t* top = texture.Row(ClampIndex(y0, texture.height));
  const uint32_t* bottom = texture.Row(ClampIndex(y0 + 1, texture.height));
  return {top[left],
          top[right],
          bottom[left],
          bottom[right],
          static_cast<uint32_t>(su >> (16 - kFractionBits)) & (kOne - 1),
          static_cast<uint32_t>(sv >> (16 - kFractionBits)) & (kOne - 1)};
}

uint32_t Channel(uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFFu;
}

// Straight mix of the four corners, every channel alike.
uint32_t MixDirect(const Corners& c) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t top = Channel(c.p00, shift) * (kOne - c.fx) + Channel(c.p01, shift) * c.fx;
    uint32_t bottom = Channel(c.p10, shift) * (kOne - c.fx) + Channel(c.p11, shift) * c.fx;
    uint32_t value = (top * (kOne - c.fy) + bottom * c.fy + (1u << 23)) >> 24;
    result |= value << shift;
  }
  return result;
}

// Colour weighted by alpha: each corner counts by its share of the coverage.
uint32_t MixByAlpha(const Corners& c) {
  const uint32_t pixels[4] = {c.p00, c.p01, c.p10, c.p11};
  const uint64_t weights[4] = {uint64_t{kOne - c.fx} * (kOne - c.fy),
                               uint64_t{c.fx} * (kOne - c.fy), uint64_t{kOne - c.fx} * c.fy,
                               uint64_t{c.fx} * c.fy};
  uint64_t alpha = 0, colour[3] = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    uint64_t share = weights[i] * (pixels[i] >> 24);
    alpha += share;
    for (int k = 0; k < 3; ++k) colour[k] += share * Channel(pixels[i], 8 * k);
  }
  if (alpha == 0) return 0;
  uint32_t result = static_cast<uint32_t>((alpha + (1u << 23)) >> 24) << 24;
  for (int k = 0; k < 3; ++k)
    result |= static_cast<uint32_t>((colour[k] + alpha / 2) / alpha) << (8 * k);
  return result;
}

}  // namespace

void SampleNearest(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                   int count, uint32_t* out) {
  if (step.v == 0) {
    const uint32_t* row = texture.Row(ClampIndex(start.v >> 16, texture.height));
    int64_t u = start.u;
    for (int i = 0; i < count; ++i, u += step.u) out[i] = row[ClampIndex(u >> 16, texture.width)];
    return;
  }
  for (int i = 0; i < count; ++i) {
    out[i] = texture.Row(
        ClampIndex(start.v >> 16, texture.height))[ClampIndex(start.u >> 16, texture.width)];
    start.u += step.u;
    start.v += step.v;
  }
}

void SampleBilinear(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                    int count, bool weighByAlpha, uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    Corners corners = FetchCorners(texture, start);
    out[i] = weighByAlpha ? MixByAlpha(corners) : MixDirect(corners);
    start.u += step.u;
    start.v += step.v;
  }
}
