#include "platform/graphics/pixel_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The exact blend of one channel: round((s w + d (255 - w)) / 255).
uint32_t ExactChannel(uint32_t s, uint32_t d, uint32_t w) {
  return (s * w + d * (255 - w) + 127) / 255;
}

uint32_t ExactPixel(uint32_t s, uint32_t d, uint32_t w) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ExactChannel((s >> shift) & 0xFF, (d >> shift) & 0xFF, w) << shift;
  return out;
}

struct Rows {
  std::vector<uint32_t> src, dst;
  std::vector<uint8_t> weights;
};

// Lengths cover whole vector groups and the pixels left after them.
Rows RandomRows(int count, unsigned seed) {
  std::mt19937 random(seed);
  Rows rows;
  for (int i = 0; i < count; ++i) {
    rows.src.push_back(random());
    rows.dst.push_back(random() | 0xFF000000u);
    rows.weights.push_back(static_cast<uint8_t>(random()));
  }
  // Weight and alpha edges: 0 and 255 must be exact.
  rows.src[0] |= 0xFF000000u;
  rows.src[1] &= 0x00FFFFFFu;
  rows.weights[0] = 0;
  rows.weights[1] = 255;
  return rows;
}

// The reach a kernel returned is where the mixed alpha (the high lanes of greenAlpha) is not zero.
void ExpectReachOf(const std::vector<uint32_t>& greenAlpha, AlphaReach reach) {
  AlphaReach seen{static_cast<int>(greenAlpha.size()), -1};
  for (int i = 0; i < static_cast<int>(greenAlpha.size()); ++i) {
    if (greenAlpha[i] >> 16 == 0) continue;
    seen.first = std::min(seen.first, i);
    seen.last = i;
  }
  if (seen.first > seen.last) {
    EXPECT_GT(reach.first, reach.last) << "no alpha, yet a reach";
  } else {
    EXPECT_EQ(reach.first, seen.first);
    EXPECT_EQ(reach.last, seen.last);
  }
}

// The chosen and the portable kernel resample the row into chosen and portable, each returning
// the reach of the alpha the portable one mixed.
void ResampleByBoth(const std::vector<uint32_t>& row, const std::vector<int>& left,
                    const std::vector<int>& right, const std::vector<uint32_t>& x,
                    std::vector<uint32_t> (&chosen)[2], std::vector<uint32_t> (&portable)[2]) {
  ResampleColumns columns{left, right, x, static_cast<int>(row.size()), {}, {}, {}};
  GroupColumns(columns);
  AlphaReach portableReach =
      ResampleRowByAlphaPortable(portable[0].data(), portable[1].data(), row.data(), columns);
  AlphaReach chosenReach =
      ResampleRowByAlpha(chosen[0].data(), chosen[1].data(), row.data(), columns);
  ExpectReachOf(portable[1], portableReach);
  ExpectReachOf(portable[1], chosenReach);
}

// One word short of opaque anywhere in a row, inside its many-word steps or its tail, is seen.
TEST(PixelKernels, RowOpaqueSeesEveryWordShortOfAlpha255) {
  for (size_t count : {0u, 1u, 15u, 16u, 17u, 40u}) {
    std::vector<uint32_t> row(count, 0xFF123456u);
    EXPECT_TRUE(RowOpaque(row.data(), count)) << count;
    for (size_t at = 0; at < count; ++at) {
      row[at] = 0xFE123456u;
      EXPECT_FALSE(RowOpaque(row.data(), count)) << count << " at " << at;
      row[at] = 0xFF123456u;
    }
  }
}

}  // namespace

TEST(PixelKernels, Div255RoundsExactly) {
  for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(Div255(x), (x + 127) / 255) << x;
}

// The one-pass copies and blends give the pixels of CopyRowOpaque and then BlendRowConstant or
// BlendRowWeights, on any under alpha.
TEST(PixelKernels, ACopyAndABlendInOnePassMatchTheTwoPasses) {
  for (int count : {2, 15, 16, 37, 1280}) {
    for (uint32_t weight : {0u, 1u, 77u, 128u, 254u, 255u}) {
      Rows rows = RandomRows(count, count * 11 + weight);
      std::vector<uint32_t> under(rows.weights.begin(), rows.weights.end());
      for (size_t i = 0; i < under.size(); ++i) under[i] = rows.dst[i] ^ (rows.src[i] << 7);
      std::vector<uint32_t> twoPasses(static_cast<size_t>(count));
      CopyRowOpaque(twoPasses.data(), under.data(), count);
      BlendRowConstant(twoPasses.data(), rows.src.data(), count, weight);
      std::vector<uint32_t> fused = rows.dst, portable = rows.dst;
      BlendRowsConstant(fused.data(), under.data(), rows.src.data(), count, weight);
      BlendRowsConstantPortable(portable.data(), under.data(), rows.src.data(), count, weight);
      ASSERT_EQ(fused, twoPasses) << count << " " << weight;
      ASSERT_EQ(portable, twoPasses) << count << " " << weight;
      CopyRowOpaque(twoPasses.data(), under.data(), count);
      BlendRowWeights(twoPasses.data(), rows.src.data(), rows.weights.data(), count);
      BlendRowsWeights(fused.data(), under.data(), rows.src.data(), rows.weights.data(), count);
      BlendRowsWeightsPortable(portable.data(), under.data(), rows.src.data(), rows.weights.data(),
                               count);
      ASSERT_EQ(fused, twoPasses) << count << " " << weight;
      ASSERT_EQ(portable, twoPasses) << count << " " << weight;
    }
  }
}

TEST(PixelKernels, BlendsMatchTheExactRounding) {
  for (int count : {2, 15, 16, 37, 1280}) {
    for (uint32_t weight : {0u, 1u, 128u, 254u, 255u}) {
      Rows rows = RandomRows(count, count * 7 + weight);
      std::vector<uint32_t> constant = rows.dst, alpha = rows.dst, portableAlpha = rows.dst,
                            perPixel = rows.dst, fill = rows.dst, portableConstant = rows.dst,
                            portablePerPixel = rows.dst;
      BlendRowConstant(constant.data(), rows.src.data(), count, weight);
      BlendRowConstantPortable(portableConstant.data(), rows.src.data(), count, weight);
      BlendRowWeightsPortable(portablePerPixel.data(), rows.src.data(), rows.weights.data(), count);
      BlendRowSourceAlpha(alpha.data(), rows.src.data(), count, weight);
      BlendRowSourceAlphaPortable(portableAlpha.data(), rows.src.data(), count, weight);
      BlendRowWeights(perPixel.data(), rows.src.data(), rows.weights.data(), count);
      FillRowBlend(fill.data(), count, 0x12345678u, weight);
      for (int i = 0; i < count; ++i) {
        uint32_t s = rows.src[i], d = rows.dst[i];
        ASSERT_EQ(constant[i], ExactPixel(s, d, weight)) << count << " " << i;
        ASSERT_EQ(alpha[i], ExactPixel(s, d, Div255((s >> 24) * weight))) << count << " " << i;
        ASSERT_EQ(portableAlpha[i], alpha[i]) << count << " " << i;
        ASSERT_EQ(perPixel[i], ExactPixel(s, d, rows.weights[i])) << count << " " << i;
        ASSERT_EQ(portableConstant[i], constant[i]) << count << " " << i;
        ASSERT_EQ(portablePerPixel[i], perPixel[i]) << count << " " << i;
        ASSERT_EQ(fill[i], ExactPixel(0x12345678u, d, weight)) << count << " " << i;
      }
    }
  }
}

TEST(PixelKernels, CopyAndTint) {
  Rows rows = RandomRows(37, 5);
  std::vector<uint32_t> copy(37);
  CopyRowOpaque(copy.data(), rows.src.data(), 37);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(copy[i], rows.src[i] | 0xFF000000u);
}

// The kernel chosen for this processor and the portable one against the rounded product, for
// lengths that end inside and outside a vector group; nothing past the count is written.
TEST(PixelKernels, TintMultipliesEachColourByItsFactorAndKeepsAlpha) {
  auto scale = [](uint32_t s, int shift, uint32_t factor) {
    return (((s >> shift) & 0xFFu) * factor + 127) / 255 << shift;
  };
  struct Factors {
    uint32_t red, green, blue;
  };
  for (Factors f : {Factors{255, 128, 0}, Factors{1, 254, 77}, Factors{255, 240, 200}}) {
    for (int count : {1, 7, 8, 36, 37, 1000}) {
      Rows rows = RandomRows(count + 1, count);
      std::vector<uint32_t> chosen(count + 1, 0xDEADBEEFu), portable(count + 1, 0xDEADBEEFu);
      TintRow(chosen.data(), rows.src.data(), count, f.red, f.green, f.blue);
      TintRowPortable(portable.data(), rows.src.data(), count, f.red, f.green, f.blue);
      for (int i = 0; i < count; ++i) {
        uint32_t s = rows.src[i];
        uint32_t expected =
            (s & 0xFF000000u) | scale(s, 16, f.red) | scale(s, 8, f.green) | scale(s, 0, f.blue);
        ASSERT_EQ(chosen[i], expected) << count << " " << i;
        ASSERT_EQ(portable[i], expected) << count << " " << i;
      }
      EXPECT_EQ(chosen[count], 0xDEADBEEFu) << count;
      EXPECT_EQ(portable[count], 0xDEADBEEFu) << count;
    }
  }
}

TEST(PixelKernels, FillWritesTheColourAndNothingPastTheCount) {
  std::vector<uint32_t> row(40, 0x12345678u);
  FillRow(row.data(), 37, 0x80FF0000u);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(row[i], 0x80FF0000u) << i;
  for (int i = 37; i < 40; ++i) EXPECT_EQ(row[i], 0x12345678u) << i;
}

// The kernel chosen for this processor against the portable one, over many corners of every
// kind, in stretches of mixed, wholly opaque and wholly transparent corners as inside and around
// a character, and lengths that end inside and outside a vector group.
TEST(PixelKernels, CornersMixAsThePortableKernelMixesThem) {
  std::mt19937 random(45);
  for (int count : {7, 8, 9, 100003}) {
    std::vector<uint32_t> corners[4];
    std::vector<uint32_t> fx, fy;
    for (int i = 0; i < count; ++i) {
      int stretch = i / 40 % 3;
      for (auto& corner : corners) {
        uint32_t pixel = random();
        uint32_t alpha = std::array<uint32_t, 4>{0, 1, 255, pixel >> 24}[random() % 4];
        if (stretch > 0) alpha = stretch == 1 ? 255 : 0;
        corner.push_back(alpha << 24 | (pixel & 0xFFFFFFu));
      }
      uint32_t edges[3] = {0, 255, static_cast<uint32_t>(random())};
      fx.push_back(edges[i % 3] % 256 * 0x10001u);
      fy.push_back(edges[i / 3 % 3] % 256 * 0x10001u);
    }
    const uint32_t* rows[4] = {corners[0].data(), corners[1].data(), corners[2].data(),
                               corners[3].data()};
    std::vector<uint32_t> chosen(count), portable(count);
    MixCornersByAlpha(chosen.data(), rows, fx.data(), fy.data(), count);
    MixCornersByAlphaPortable(portable.data(), rows, fx.data(), fy.data(), count);
    for (int i = 0; i < count; ++i) ASSERT_EQ(chosen[i], portable[i]) << count << " at " << i;
  }
}

// Against the mix in real numbers: alpha within one level, and colour within one level where it
// is seen, that is as it adds to a blend (colour x alpha / 255), and where every corner is opaque.
// Colour is premultiplied to whole levels, so a faint sample's own colour may be far off.
TEST(PixelKernels, CornersMixByAlphaWithinOneLevel) {
  for (int count : {1, 15, 16, 37, 2000}) {
    std::mt19937 random(count);
    std::vector<uint32_t> corners[4];
    std::vector<uint32_t> fx, fy;
    for (int i = 0; i < count; ++i) {
      bool opaque = i % 3 == 2;
      for (auto& corner : corners) {
        uint32_t pixel = random();
        // Transparent, faint and opaque corners, and all four transparent at i = 1.
        uint32_t alpha = i == 1 ? 0 : std::array<uint32_t, 4>{0, 1, 255, pixel >> 24}[random() % 4];
        corner.push_back((opaque ? 255 : alpha) << 24 | (pixel & 0xFFFFFFu));
      }
      fx.push_back((i == 0 ? 0 : random() % 256) * 0x10001u);
      fy.push_back((i == 0 ? 255 : random() % 256) * 0x10001u);
    }
    std::vector<uint32_t> out(count);
    const uint32_t* rows[4] = {corners[0].data(), corners[1].data(), corners[2].data(),
                               corners[3].data()};
    MixCornersByAlpha(out.data(), rows, fx.data(), fy.data(), count);
    for (int i = 0; i < count; ++i) {
      double x = (fx[i] & 0xFFFF) / 256.0, y = (fy[i] & 0xFFFF) / 256.0;
      double weights[4] = {(1 - x) * (1 - y), x * (1 - y), (1 - x) * y, x * y};
      double alpha = 0, seen[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        double share = weights[k] * (corners[k][i] >> 24);
        alpha += share;
        for (int c = 0; c < 3; ++c) seen[c] += share * ((corners[k][i] >> (8 * c)) & 0xFF) / 255;
      }
      if (alpha == 0) {
        EXPECT_EQ(out[i], 0u) << count << " at " << i;
        continue;
      }
      double outAlpha = out[i] >> 24;
      EXPECT_NEAR(outAlpha, alpha, 1.0) << count << " at " << i;
      for (int c = 0; c < 3; ++c) {
        double colour = (out[i] >> (8 * c)) & 0xFF;
        EXPECT_NEAR(colour * outAlpha / 255, seen[c], 1.0) << count << " at " << i;
        if (alpha == 255) {
          EXPECT_NEAR(colour, seen[c], 1.0) << count << " at " << i;
        }
      }
    }
  }
}

// Runs of indices as stretches make them, rising and falling, steady and in jumps, reaching the
// row's last pixel, resampled against the portable kernel, writing nothing past the count.
TEST(PixelKernels, ResampleTakesTheIndexedWords) {
  std::mt19937 random(8);
  std::vector<uint32_t> row(40);
  for (uint32_t& word : row) word = random();
  const int length = static_cast<int>(row.size());
  std::vector<std::vector<int>> runs;
  for (int step : {0, 1, 2, 5}) {
    std::vector<int> rising, falling;
    for (int i = 0; i < 19; ++i) {
      rising.push_back(std::min(length - 1, 3 + i * step / 3));
      falling.push_back(std::max(0, length - 1 - i * step / 3));
    }
    runs.push_back(rising);
    runs.push_back(falling);
  }
  std::vector<int> scattered;
  for (int i = 0; i < 17; ++i) scattered.push_back(static_cast<int>(random() % row.size()));
  runs.push_back(scattered);
  for (const std::vector<int>& left : runs) {
    const int count = static_cast<int>(left.size());
    std::vector<int> right;
    std::vector<uint32_t> x;
    for (int index : left) {
      right.push_back(std::min(index + 1, length - 1));
      x.push_back(random() % 256 * 0x10001u);
    }
    std::vector<uint32_t> chosen[2], portable[2];
    for (int part = 0; part < 2; ++part) {
      chosen[part].assign(count + 1, 7u);
      portable[part].assign(count, 0);
    }
    ResampleByBoth(row, left, right, x, chosen, portable);
    for (int part = 0; part < 2; ++part) {
      EXPECT_EQ(chosen[part][count], 7u);
      chosen[part].pop_back();
      ASSERT_EQ(chosen[part], portable[part]) << "part " << part;
    }
  }
}

// A stretch's row mixed across as its columns step through it, zoomed in and out, mirrored and
// clamped at both ends, over transparent, faint and opaque pixels, against the portable kernel
// and against the corners' mix of the same pixels.
TEST(PixelKernels, RowsResampleByAlphaAsThePortableKernelResamplesThem) {
  std::mt19937 random(12);
  std::vector<uint32_t> row(61);
  for (size_t i = 0; i < row.size(); ++i) {
    uint32_t alpha =
        std::array<uint32_t, 4>{0, 1, 255, static_cast<uint32_t>(random()) >> 24}[i / 9 % 4];
    row[i] = alpha << 24 | (random() & 0xFFFFFFu);
  }
  const int length = static_cast<int>(row.size());
  for (double step : {0.8, 1.0 / 1.2, 1.7, -0.9}) {
    std::vector<int> left, right;
    std::vector<uint32_t> x, lefts, rights;
    for (double u = step > 0 ? -1.3 : length + 0.6; u > -2 && u < length + 1; u += step) {
      int column = static_cast<int>(std::floor(u));
      left.push_back(std::clamp(column, 0, length - 1));
      right.push_back(std::clamp(column + 1, 0, length - 1));
      x.push_back(static_cast<uint32_t>((u - std::floor(u)) * 256) * 0x10001u);
      lefts.push_back(row[left.back()]);
      rights.push_back(row[right.back()]);
    }
    const int count = static_cast<int>(left.size());
    std::vector<uint32_t> chosen[2], portable[2], mixed[2];
    for (int part = 0; part < 2; ++part) {
      chosen[part].assign(count, 0);
      portable[part].assign(count, 0);
      mixed[part].assign(count, 0);
    }
    ResampleByBoth(row, left, right, x, chosen, portable);
    MixAcrossByAlphaPortable(mixed[0].data(), mixed[1].data(), lefts.data(), rights.data(),
                             x.data(), count);
    for (int part = 0; part < 2; ++part) {
      ASSERT_EQ(chosen[part], portable[part]) << step << " part " << part;
      ASSERT_EQ(portable[part], mixed[part]) << step << " part " << part;
    }
  }
}

// Rows of three whole groups of eight and a tail of five, with alpha nowhere, in one column, in
// islands within and across groups, only in the tail, and everywhere; an opaque right neighbour
// weighed 0 lends no alpha.
TEST(PixelKernels, ResamplingByAlphaReturnsTheReachOfTheMixedAlpha) {
  const std::vector<std::pair<int, int>> islands = {{0, -1}, {0, 0},   {3, 4},   {10, 12},
                                                    {7, 8},  {27, 27}, {25, 28}, {8, 27},
                                                    {0, 28}, {23, 23}, {24, 24}};
  std::mt19937 random(21);
  for (auto [from, to] : islands) {
    std::vector<uint32_t> row(29);
    for (int i = 0; i < 29; ++i) row[i] = (i >= from && i <= to ? 0xFF000000u : 0u) | 0x336699u;
    const int count = static_cast<int>(row.size());
    std::vector<int> left, right;
    std::vector<uint32_t> x;
    for (int i = 0; i < count; ++i) {
      left.push_back(i);
      right.push_back(std::min(i + 1, count - 1));
      x.push_back(i % 3 == 0 ? 0 : random() % 256 * 0x10001u);
    }
    std::vector<uint32_t> chosen[2], portable[2];
    for (int part = 0; part < 2; ++part) {
      chosen[part].assign(count, 0);
      portable[part].assign(count, 0);
    }
    SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
    ResampleByBoth(row, left, right, x, chosen, portable);
    EXPECT_EQ(chosen[1], portable[1]);
  }
}

// One fraction for the whole row mixes as the same fraction given for every pixel, over
// transparent, opaque and faint words as a stretch's resampled rows hold them, at lengths that
// end inside and outside a group, writing nothing past the count.
TEST(PixelKernels, RowsMixDownAsEachPixelsFractionMixesThem) {
  std::mt19937 random(17);
  for (int count : {0, 5, 32, 45}) {
    std::vector<uint32_t> parts[4];  // blue-red and green-alpha, top then bottom
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < count; ++i) {
        uint32_t alpha = std::array<uint32_t, 4>{
            0, 255 * 128, 255 * 128, static_cast<uint32_t>(random() % 32641)}[(i / 6 + row) % 4];
        auto colour = [&random, alpha] { return static_cast<uint32_t>(random() % (alpha + 1)); };
        parts[2 * row].push_back(colour() | colour() << 16);
        parts[2 * row + 1].push_back(colour() | alpha << 16);
      }
    }
    for (uint32_t y : {0u, 1u, 128u, 255u}) {
      std::vector<uint32_t> fractions(count, y * 0x10001u), each(count), rows(count + 1, 9);
      MixDownByAlphaPortable(each.data(), parts[0].data(), parts[1].data(), parts[2].data(),
                             parts[3].data(), fractions.data(), count);
      MixRowsDownByAlpha(rows.data(), parts[0].data(), parts[1].data(), parts[2].data(),
                         parts[3].data(), y, count);
      EXPECT_EQ(rows[count], 9u) << count;
      rows.pop_back();
      ASSERT_EQ(rows, each) << count << " y " << y;
      MixRowsDownByAlphaPortable(rows.data(), parts[0].data(), parts[1].data(), parts[2].data(),
                                 parts[3].data(), y, count);
      ASSERT_EQ(rows, each) << count << " y " << y;
    }
  }
}

// Rows of samples across a picture as turned and zoomed draws step through it, every way and at
// lengths that end inside and outside a group, against the portable kernel.
TEST(PixelKernels, GatherCornersAsThePortableKernelGathersThem) {
  constexpr int kWidth = 50, kHeight = 40;
  constexpr int64_t kOne = int64_t{1} << 24;
  std::mt19937 random(33);
  std::vector<uint32_t> picture(kWidth * kHeight);
  for (uint32_t& word : picture) word = random();
  for (int run = 0; run < 200; ++run) {
    const int count = static_cast<int>(random() % 14);
    // Start in the picture's inner part, with steps below 0.7 pixel that keep 13 of them there.
    int64_t u = static_cast<int64_t>(12 + random() % 25) * kOne + random() % kOne;
    int64_t v = static_cast<int64_t>(12 + random() % 15) * kOne + random() % kOne;
    const int64_t reach = kOne * 7 / 10;
    int64_t stepU = static_cast<int64_t>(random() % (2 * reach)) - reach;
    int64_t stepV = static_cast<int64_t>(random() % (2 * reach)) - reach;
    std::vector<uint32_t> chosen[4], portable[4];
    std::vector<uint32_t> chosenX(count), chosenY(count), portableX(count), portableY(count);
    for (int k = 0; k < 4; ++k) {
      chosen[k].resize(count);
      portable[k].resize(count);
    }
    uint32_t* const chosenRows[4] = {chosen[0].data(), chosen[1].data(), chosen[2].data(),
                                     chosen[3].data()};
    uint32_t* const portableRows[4] = {portable[0].data(), portable[1].data(), portable[2].data(),
                                       portable[3].data()};
    GatherCorners(picture.data(), kWidth, u, v, stepU, stepV, count, chosenRows, chosenX.data(),
                  chosenY.data());
    GatherCornersPortable(picture.data(), kWidth, u, v, stepU, stepV, count, portableRows,
                          portableX.data(), portableY.data());
    for (int k = 0; k < 4; ++k) ASSERT_EQ(chosen[k], portable[k]) << "run " << run;
    ASSERT_EQ(chosenX, portableX) << "run " << run;
    ASSERT_EQ(chosenY, portableY) << "run " << run;
    if (count > 0) {
      ASSERT_EQ(portable[3][0], picture[(v / kOne + 1) * kWidth + u / kOne + 1]);
      ASSERT_EQ(portableX[0], ((u >> 16) & 0xFF) * 0x10001u);
    }
  }
}
