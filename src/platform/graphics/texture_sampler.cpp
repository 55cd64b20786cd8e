/*
 * Samples a 32-bit texture along a row of evenly stepped fixed-point positions, either by nearest
 * pixel or bilinearly between the four nearest pixel centres. Positions off the texture read its
 * edge pixels. The direct bilinear path fetches and mixes each sample on its own. The
 * alpha-weighted path gathers the corners and fractions of the whole row into a reused buffer and
 * passes them to MixCornersByAlpha. StepsWithin finds the steps whose corners all lie inside the
 * texture, so only the steps outside them pay for clamping.
 */
#include "platform/graphics/texture_sampler.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/pixel_kernels.h"

namespace {

// Bilinear weights keep 12 fraction bits, so kOne is 4096.
constexpr int kFractionBits = 12;
constexpr uint32_t kOne = 1u << kFractionBits;

// Rounds towards negative infinity, while C++ division truncates: -7 / 2 gives -3 with remainder
// -1, and because the signs differ the result becomes -4.
int64_t FloorDivide(int64_t a, int64_t b) {
  int64_t quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// An out-of-range index repeats the nearest edge pixel.
int ClampIndex(int64_t value, int size) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, size - 1));
}

struct Corners {
  uint32_t p00, p01, p10, p11;  // row then column
  uint32_t fx, fy;              // 0..4095
};

Corners FetchCorners(const PixelSurface& texture, TexturePosition at) {
  // Shifting by half a pixel puts pixel centres on whole numbers: u of 2.75 pixels gives su 2.25,
  // so x0 is 2 and fx is 0.25 x 4096 = 1024. Near the left edge, u of 0.25 gives x0 -1, and both
  // columns clamp to 0.
  int64_t su = at.u - kPositionOne / 2, sv = at.v - kPositionOne / 2;
  int64_t x0 = su >> kPositionBits, y0 = sv >> kPositionBits;
  int left = ClampIndex(x0, texture.width), right = ClampIndex(x0 + 1, texture.width);
  const uint32_t* top = texture.Row(ClampIndex(y0, texture.height));
  const uint32_t* bottom = texture.Row(ClampIndex(y0 + 1, texture.height));
  return {top[left],
          top[right],
          bottom[left],
          bottom[right],
          static_cast<uint32_t>(su >> (kPositionBits - kFractionBits)) & (kOne - 1),
          static_cast<uint32_t>(sv >> (kPositionBits - kFractionBits)) & (kOne - 1)};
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
    // Two 12-bit weights give 24 fraction bits, and adding 2^23 rounds to nearest. The largest
    // sum, 255 x 2^24 + 2^23, still fits in 32 bits.
    uint32_t value = (top * (kOne - c.fy) + bottom * c.fy + (1u << 23)) >> 24;
    result |= value << shift;
  }
  return result;
}

// The corners and fractions of a row of samples, gathered for the mixing kernel.
class GatheredRow {
 public:
  std::vector<uint32_t> corners[4];
  std::vector<uint32_t> fx, fy;  // paired, as MixCornersByAlpha takes them

  // The buffers only grow, so the static instance stops reallocating once it has seen the longest
  // row.
  void Fill(const PixelSurface& texture, TexturePosition start, TexturePosition step, int count) {
    for (auto* part : {&corners[0], &corners[1], &corners[2], &corners[3]})
      if (part->size() < static_cast<size_t>(count)) part->resize(count);
    if (fx.size() < static_cast<size_t>(count)) {
      fx.resize(count);
      fy.resize(count);
    }
    // Where all four corners lie in the picture, none on its repeated edge, the reads need no
    // clamping.
    int64_t half = kPositionOne / 2;
    // A limit of width - 1 pixels keeps x0 within 0..width-2, so x0 + 1 is still inside the
    // texture; rows work the same way.
    StepRange across =
        StepsWithin(start.u - half, step.u, int64_t{texture.width - 1} << kPositionBits, count);
    StepRange down =
        StepsWithin(start.v - half, step.v, int64_t{texture.height - 1} << kPositionBits, count);
    // first is capped at count and end is kept at least first, so the three ranges split [0,
    // count) without overlap even when one axis has no inside steps.
    int first = static_cast<int>(std::min<int64_t>(count, std::max(across.first, down.first)));
    int end = std::max(first, static_cast<int>(std::min(across.end, down.end)));
    FillClamped(texture, start, step, 0, first);
    FillInside(texture, start, step, first, end);
    FillClamped(texture, start, step, end, count);
  }

 private:
  void FillClamped(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                   int from, int to) {
    for (int i = from; i < to; ++i) {
      Corners c = FetchCorners(texture, {start.u + step.u * i, start.v + step.v * i});
      // Reduces the fraction to the kernel's precision and repeats it in both 16-bit halves of the
      // word: times 0x10001 equals x | x << 16 while x is below 65536.
      constexpr int kDropped = kFractionBits - kMixFractionBits;
      Store(i, c.p00, c.p01, c.p10, c.p11, (c.fx >> kDropped) * 0x10001u,
            (c.fy >> kDropped) * 0x10001u);
    }
  }

  void FillInside(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                  int from, int to) {
    if (from >= to) return;
    uint32_t* const rows[4] = {&corners[0][from], &corners[1][from], &corners[2][from],
                               &corners[3][from]};
    // Positions are passed already shifted by half a pixel and advanced to step from, matching
    // FetchCorners.
    GatherCorners(texture.Row(0), static_cast<size_t>(texture.width),
                  start.u - kPositionOne / 2 + step.u * from,
                  start.v - kPositionOne / 2 + step.v * from, step.u, step.v, to - from, rows,
                  &fx[from], &fy[from]);
  }

  void Store(int i, uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t x,
             uint32_t y) {
    corners[0][i] = p00;
    corners[1][i] = p01;
    corners[2][i] = p10;
    corners[3][i] = p11;
    fx[i] = x;
    fy[i] = y;
  }
};

}  // namespace

// For step > 0 this uses ceil(a / b) = -floor(-a / b). With start -5, step 2, limit 10 and count
// 10, first is 3 (position 1) and end is 8 (step 8 would reach 11). With step -2 from 12, first is
// 2 (position 8) and end is 7 (step 7 would reach -2). first may exceed end or count, and callers
// clamp it.
StepRange StepsWithin(int64_t start, int64_t step, int64_t limit, int64_t count) {
  StepRange range{0, count};
  // With a zero step every position is the same, so either every step is inside or none is.
  if (step == 0) {
    if (start < 0 || start >= limit) range.end = 0;
  } else if (step > 0) {
    range.first = std::max<int64_t>(0, -FloorDivide(start, step));   // ceil(-start / step)
    range.end = std::min(count, -FloorDivide(start - limit, step));  // ceil((limit - start) / step)
  } else {
    range.first = std::max<int64_t>(0, FloorDivide(start - limit, -step) + 1);
    range.end = std::min(count, FloorDivide(start, -step) + 1);
  }
  return range;
}

void SampleNearest(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                   int count, uint32_t* out) {
  // A level row reads a single texture row, looked up once.
  if (step.v == 0) {
    // There is no half-pixel shift here, because pixel i covers [i, i + 1).
    const uint32_t* row = texture.Row(ClampIndex(start.v >> kPositionBits, texture.height));
    for (int i = 0; i < count; ++i)
      out[i] = row[ClampIndex((start.u + step.u * i) >> kPositionBits, texture.width)];
    return;
  }
  for (int i = 0; i < count; ++i) {
    int64_t u = start.u + step.u * i, v = start.v + step.v * i;
    out[i] = texture.Row(ClampIndex(v >> kPositionBits,
                                    texture.height))[ClampIndex(u >> kPositionBits, texture.width)];
  }
}

void SampleBilinear(const PixelSurface& texture, TexturePosition start, TexturePosition step,
                    int count, bool weighByAlpha, uint32_t* out) {
  if (weighByAlpha) {
    // Static, so its buffers are reused from call to call.
    static GatheredRow row;
    row.Fill(texture, start, step, count);
    const uint32_t* corners[4] = {row.corners[0].data(), row.corners[1].data(),
                                  row.corners[2].data(), row.corners[3].data()};
    MixCornersByAlpha(out, corners, row.fx.data(), row.fy.data(), count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    out[i] = MixDirect(FetchCorners(texture, {start.u + step.u * i, start.v + step.v * i}));
  }
}
