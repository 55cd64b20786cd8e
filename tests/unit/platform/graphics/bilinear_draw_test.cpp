#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "draw_test_support.h"
#include "platform/draw.h"

// Bilinear stretches against a per-pixel restatement of their integer rules: the positions of
// texture_sampler.h, the mixes of pixel_kernels.h and the blend's rounding.
namespace {

constexpr int kScreenWidth = 61, kScreenHeight = 47;

struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width +
                  std::clamp(x, 0, width - 1)];
  }
};

// Runs of transparent, opaque and part-transparent pixels of random colours, as around and
// inside a character.
Picture RunsPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Picture picture{width, height, {}};
  uint32_t alpha = 0;
  int left = 0;
  for (int i = 0; i < width * height; ++i) {
    if (left-- == 0) {
      alpha = std::array<uint32_t, 4>{0, 255, 255, 0}[random() % 4];
      left = static_cast<int>(random() % 12);
    }
    uint32_t a = alpha == 0 && random() % 5 == 0 ? random() % 256 : alpha;
    picture.pixels.push_back(a << 24 | (random() & 0xFFFFFFu));
  }
  return picture;
}

uint32_t Channel(uint32_t pixel, int shift) {
  return pixel >> shift & 0xFFu;
}

uint32_t RoundDivide(uint32_t value, uint32_t divisor) {
  return (2 * value + divisor) / (2 * divisor);
}

int64_t Fixed(double value) {
  return std::llround(value * 16777216.0);
}

// Colour premultiplied by alpha, mixed across at 128 a level and halved, then down, then divided
// by the mixed alpha again.
uint32_t SampleByAlpha(const Picture& picture, int64_t u, int64_t v) {
  int64_t su = u - (1 << 23), sv = v - (1 << 23);
  int x = static_cast<int>(su >> 24), y = static_cast<int>(sv >> 24);
  uint32_t fx = static_cast<uint32_t>(su >> 16 & 255), fy = static_cast<uint32_t>(sv >> 16 & 255);
  uint32_t mixed[4];
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t rows[2];
    for (int row = 0; row < 2; ++row) {
      uint32_t corners[2];
      for (int column = 0; column < 2; ++column) {
        uint32_t pixel = picture.At(x + column, y + row);
        uint32_t alpha = Channel(pixel, 24);
        corners[column] = shift == 24 ? alpha : RoundDivide(Channel(pixel, shift) * alpha, 255);
      }
      rows[row] = (corners[0] * (256 - fx) + corners[1] * fx + 1) / 2;
    }
    mixed[shift / 8] = (rows[0] * (256 - fy) + rows[1] * fy + 128) / 256;
  }
  uint32_t alpha = mixed[3];
  if (alpha == 0) return 0;
  uint32_t result = (alpha + 64) / 128 << 24;
  for (int k = 0; k < 3; ++k) result |= (255 * mixed[k] + alpha / 2) / alpha << (8 * k);
  return result;
}

// Every channel mixed straight: across in 256ths, rounded, down in 4096ths.
uint32_t SampleDirect(const Picture& picture, int64_t u, int64_t v) {
  int64_t su = u - (1 << 23), sv = v - (1 << 23);
  int x = static_cast<int>(su >> 24), y = static_cast<int>(sv >> 24);
  uint32_t fx = static_cast<uint32_t>(((su & 0xFFFFFF) + (1 << 15)) >> 16);
  uint32_t fy = static_cast<uint32_t>((sv & 0xFFFFFF) >> 12);
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t rows[2];
    for (int row = 0; row < 2; ++row)
      rows[row] = Channel(picture.At(x, y + row), shift) * (256 - fx) +
                  Channel(picture.At(x + 1, y + row), shift) * fx;
    result |= (rows[0] * (4096 - fy) + rows[1] * fy + (1 << 19)) >> 20 << shift;
  }
  return result;
}

// A sample tinted by bright and laid over an opaque destination: by its alpha times the blend's
// parameter, or by the parameter alone.
uint32_t Compose(uint32_t sample, uint32_t under, bool byAlpha, uint32_t param,
                 const uint32_t bright[3]) {
  uint32_t weight = byAlpha ? RoundDivide(Channel(sample, 24) * param, 255) : param;
  uint32_t result = 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    int shift = 16 - 8 * k;
    uint32_t source = RoundDivide(Channel(sample, shift) * bright[k], 255);
    result |= RoundDivide(source * weight + Channel(under, shift) * (255 - weight), 255) << shift;
  }
  return result;
}

uint32_t Under(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x * 37 + y * 11) << 16 |
         static_cast<uint32_t>(x * 5 ^ y * 29) << 8 | static_cast<uint32_t>(x + y * 3);
}

}  // namespace

// Zoomed in and out, mirrored, clipped at each edge, at widths that end inside a vector group,
// by alpha and straight, under blend weights and bright.
TEST(BilinearDraw, StretchesGiveThePixelsOfTheIntegerRules) {
  struct Case {
    int x1, y1, x2, y2;
    bool trans;
    int param;
    uint32_t bright[3];
  };
  const Case cases[] = {
      {3, 2, 48, 30, true, 255, {255, 255, 255}},       // zoom 1.2, odd widths
      {-9, 5, 36, 33, true, 255, {255, 255, 255}},      // clipped on the left
      {30, -7, 75, 21, true, 200, {255, 255, 255}},     // clipped at the top and the right
      {4, 25, 49, 60, true, 255, {255, 128, 0}},        // clipped at the bottom, bright
      {58, 40, 13, 12, true, 255, {255, 255, 255}},     // mirrored both ways
      {2, 1, 21, 13, true, 77, {90, 255, 180}},         // shrunk
      {0, 0, 61, 47, true, 255, {255, 255, 255}},       // zoom 1.65 over the whole screen
      {-40, -50, 100, 90, true, 255, {255, 255, 255}},  // zoom 3.8, clipped everywhere
      {1, 3, 54, 41, false, 255, {255, 255, 255}},      // alpha ignored
      {1, 3, 54, 41, false, 130, {200, 255, 40}},
  };
  const Picture picture = RunsPicture(37, 23, 5);
  const int graph = MakeGraphOfPixels(picture.width, picture.height,
                                      [&](int x, int y) { return picture.At(x, y); });
  SetDrawMode(DX_DRAWMODE_BILINEAR);
  for (const Case& c : cases) {
    PaintScreen(kScreenWidth, kScreenHeight, 0);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) BackBufferSurface().Row(y)[x] = Under(x, y);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, c.param);
    SetDrawBright(static_cast<int>(c.bright[0]), static_cast<int>(c.bright[1]),
                  static_cast<int>(c.bright[2]));
    ASSERT_EQ(DrawExtendGraph(c.x1, c.y1, c.x2, c.y2, graph, c.trans), 0);
    // Column i of the visible part samples at the first column's position plus i steps.
    const double ux = double(picture.width) / (c.x2 - c.x1), u0 = -ux * c.x1;
    const double vy = double(picture.height) / (c.y2 - c.y1), v0 = -vy * c.y1;
    const int left = std::max(std::min(c.x1, c.x2), 0);
    const int right = std::min(std::max(c.x1, c.x2), kScreenWidth);
    const int top = std::max(std::min(c.y1, c.y2), 0);
    const int bottom = std::min(std::max(c.y1, c.y2), kScreenHeight);
    const int64_t uFirst = Fixed(u0 + ux * (left + 0.5)), uStep = Fixed(ux);
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) +
                 "," + std::to_string(c.y2));
    for (int y = 0; y < kScreenHeight; ++y) {
      const int64_t v = Fixed(v0 + vy * (y + 0.5));
      for (int x = 0; x < kScreenWidth; ++x) {
        uint32_t want = Under(x, y);
        if (x >= left && x < right && y >= top && y < bottom) {
          int64_t u = uFirst + uStep * (x - left);
          uint32_t sample = c.trans ? SampleByAlpha(picture, u, v) : SampleDirect(picture, u, v);
          want = Compose(sample, want, c.trans, static_cast<uint32_t>(c.param), c.bright);
        }
        ASSERT_EQ(ScreenPixel(x, y), want) << std::hex << "at " << std::dec << x << "," << y;
      }
    }
  }
}
