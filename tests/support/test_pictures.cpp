/*
 * Deterministic test pictures, 4 bytes a pixel in blue, green, red, alpha order. There are three
 * kinds: a smooth photo-like gradient with soft blobs and mild noise, a sprite silhouette with
 * soft alpha edges, and raw noise. The same seed and standard library give the same bytes.
 */
#include "test_pictures.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Clamped, then truncated: 254.7 gives 254 and -3 gives 0.
uint8_t Clamp(double value) {
  return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

std::vector<uint8_t> PhotoLikePicture(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 2.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  struct Blob {
    double x, y, radius, r, g, b;
  };
  std::vector<Blob> blobs(12);
  for (Blob& blob : blobs) {
    // Each blob has a centre inside the picture, a radius of 5% to 35% of the width, and a shift
    // of -60..60 for each channel.
    blob = {unit(random) * width,    unit(random) * height,   (0.05 + unit(random) * 0.3) * width,
            unit(random) * 120 - 60, unit(random) * 120 - 60, unit(random) * 120 - 60};
  }
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double fx = double(x) / width, fy = double(y) / height;
      double r = 90 + 110 * fy + 30 * std::sin(fx * 5.0);
      double g = 120 + 60 * fx - 40 * fy;
      double b = 170 - 90 * fy + 20 * std::cos(fy * 7.0 + fx * 3.0);
      for (const Blob& blob : blobs) {
        double d = std::hypot(x - blob.x, y - blob.y) / blob.radius;
        // A parabolic falloff: the full shift at the centre, three quarters of it at half the
        // radius, and none beyond the radius.
        double weight = d < 1.0 ? (1.0 - d * d) : 0.0;
        r += blob.r * weight, g += blob.g * weight, b += blob.b * weight;
      }
      uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
      p[0] = Clamp(b + noise(random));
      p[1] = Clamp(g + noise(random));
      p[2] = Clamp(r + noise(random));
      p[3] = 255;
    }
  }
  return pixels;
}

std::vector<uint8_t> SpriteLikePicture(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> tone(40, 220);
  const uint8_t skin[3] = {uint8_t(tone(random)), uint8_t(tone(random)), uint8_t(tone(random))};
  const uint8_t cloth[3] = {uint8_t(tone(random)), uint8_t(tone(random)), uint8_t(tone(random))};
  std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
  double cx = width / 2.0;
  for (int y = 0; y < height; ++y) {
    double fy = double(y) / height;
    // Head, then a body that widens towards the bottom.
    bool head = fy < 0.3;
    // The head is an ellipse, widest at fy 0.15 (0.15 of the width on each side) and closing at 0
    // and 0.3. The body widens from 0.12 to 0.295 of the width on each side.
    double half = head
                      ? width * 0.15 * std::sqrt(std::max(0.0, 1 - std::pow((fy - 0.15) / 0.15, 2)))
                      : width * (0.12 + 0.25 * (fy - 0.3));
    const uint8_t* colour = head ? skin : cloth;
    for (int x = 0; x < width; ++x) {
      double edge = half - std::abs(x + 0.5 - cx);
      if (edge <= -1.0) continue;
      // A pixel centred on the edge gets coverage 0.5, which is alpha 127. Pixels a pixel or more
      // outside stay transparent black.
      double coverage = std::clamp(edge + 0.5, 0.0, 1.0);
      // Shade falls from 1 at the left edge to about 0.75 at the right. Roughly the left 40% keeps
      // full colour, and the rest gets 80%.
      double shade = 0.75 + 0.25 * (1.0 - (x - cx + half) / (2 * half + 1));
      uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = Clamp(colour[c] * (shade > 0.9 ? 1.0 : 0.8));
      p[3] = Clamp(255 * coverage);
    }
  }
  return pixels;
}

std::vector<uint8_t> NoisePicture(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(random());
  return pixels;
}
