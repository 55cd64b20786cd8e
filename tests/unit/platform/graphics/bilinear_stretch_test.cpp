#include "platform/graphics/bilinear_stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/graphics/texture_sampler.h"

namespace {

// A picture with transparent, faint and opaque pixels.
PixelSurface RandomPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  PixelSurface picture{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    uint32_t pixel = random();
    uint32_t alpha = std::array<uint32_t, 4>{0, 1, 255, pixel >> 24}[random() % 4];
    picture.pixels.push_back(alpha << 24 | (pixel & 0xFFFFFFu));
  }
  return picture;
}

}  // namespace

// The stretch by alpha gives the general sampler's pixels exactly: zoomed in and out, mirrored,
// starting outside the picture and running past its edges, over rows in order and out of order.
// It leaves out only columns the sampler finds wholly transparent.
TEST(BilinearStretch, ByAlphaGivesTheSamplersPixels) {
  struct Case {
    double uFirst, uStep, vFirst, vStep;
    int count, rows;
  };
  const Case cases[] = {{0.4, 1 / 1.2, 0.4, 1 / 1.2, 70, 60},
                        {-2.3, 0.37, -1.1, 0.29, 90, 40},
                        {0.5, 2.7, 0.5, 1.9, 25, 30},
                        {47.6, -0.8, 36.2, -0.7, 64, 55},
                        {3.0, 0.0, 0.75, 0.0, 19, 3}};
  PixelSurface picture = RandomPicture(48, 37, 45);
  // A transparent border three pixels wide, as around a character.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (std::min({x, y, picture.width - 1 - x, picture.height - 1 - y}) < 3)
        picture.pixels[y * picture.width + x] &= 0x00FFFFFFu;
  constexpr uint32_t kUntouched = 0x12345678u;
  int trimmed = 0;
  auto fixed = [](double value) { return static_cast<int64_t>(value * kPositionOne); };
  for (const Case& c : cases) {
    BilinearStretch stretch(picture, fixed(c.uFirst), fixed(c.uStep), c.count, true);
    std::vector<uint32_t> stretched(c.count), sampled(c.count);
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = 0; r < c.rows; ++r) {
        int y = pass == 0 ? r : (r * 7) % c.rows;
        int64_t v = fixed(c.vFirst + c.vStep * y);
        std::fill(stretched.begin(), stretched.end(), kUntouched);
        BilinearStretch::Span span = stretch.SampleRow(v, stretched.data());
        SampleBilinear(picture, {fixed(c.uFirst), v}, {fixed(c.uStep), 0}, c.count, true,
                       sampled.data());
        for (int i = 0; i < c.count; ++i) {
          bool inside = i >= span.first && i < span.end;
          ASSERT_EQ(stretched[i], inside ? sampled[i] : kUntouched) << c.uFirst << " row " << y;
          if (!inside) {
            ASSERT_EQ(sampled[i], 0u) << c.uFirst << " row " << y << " at " << i;
          }
        }
        trimmed += span.end - span.first < c.count;
      }
    }
  }
  EXPECT_GT(trimmed, 0);
}
