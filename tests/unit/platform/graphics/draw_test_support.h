#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "graph_fixture.h"
#include "platform/back_buffer.h"
#include "platform/graph.h"
#include "platform/graphics/graph_store.h"
#include "platform/soft_image.h"

// Pixel helpers for the renderer's tests. Colours are 0xAARRGGBB words.

inline uint32_t ScreenPixel(int x, int y) {
  PixelView view = GetBackBufferView();
  uint32_t value;
  std::memcpy(&value, view.pixels + static_cast<size_t>(y) * view.pitch + 4 * x, 4);
  return value;
}

// A fresh back buffer of the given size, every pixel the colour (opaque).
inline void PaintScreen(int width, int height, uint32_t colour) {
  ResizeBackBuffer(width, height);
  PixelSurface& screen = BackBufferSurface();
  std::fill(screen.pixels.begin(), screen.pixels.end(), colour | 0xFF000000u);
}

inline double ChannelOf(uint32_t colour, int shift) {
  return static_cast<double>((colour >> shift) & 0xFF);
}

// The float reference of one draw: source colour times bright, laid over an opaque destination
// with weight 0..1.
inline uint32_t ReferenceBlend(uint32_t src, uint32_t dst, double weight,
                               const double bright[3] = nullptr) {
  uint32_t result = 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    int shift = 16 - 8 * k;
    double s = ChannelOf(src, shift) * (bright ? bright[k] / 255.0 : 1.0);
    double value = s * weight + ChannelOf(dst, shift) * (1.0 - weight);
    result |= static_cast<uint32_t>(std::lround(value)) << shift;
  }
  return result;
}

inline ::testing::AssertionResult PixelNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int difference =
        static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(difference) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << " differs from 0x"
                                           << expected << " by more than " << std::dec << tolerance;
  }
  return ::testing::AssertionSuccess();
}

// The weight (0..1) of the rule fade's soft band of range 64, 128 or 255 at a rule value.
inline double ReferenceBandWeight(int rule, int border, int range) {
  double k = range == 64 ? 4 : range == 128 ? 2 : 1;
  double knee = 256 * k, p = (knee + 256) - border * (knee + 256) / 255.0;
  double c = p < knee ? -(255 - p * 255 / knee) / 255 : (range * (p - knee) / 256) / 255;
  return std::clamp((rule / 255.0 + c) * k, 0.0, 1.0);
}
