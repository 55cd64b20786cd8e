#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/soft_image.h"

// A slow model of a 32-bit soft image for checking the soft-image operations: every pixel access
// is bounds-checked, and the reference operations below are written pixel by pixel, byte by byte,
// straight from the rules rather than from the engine's code.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t& At(int x, int y) {
    if (!Contains(x, y)) throw std::out_of_range("pixel outside the picture");
    return pixels.at(static_cast<size_t>(y) * width + x);
  }
  uint32_t At(int x, int y) const { return const_cast<Picture*>(this)->At(x, y); }
  bool operator==(const Picture&) const = default;
};

inline uint32_t Pack(int blue, int green, int red, int alpha) {
  return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
         static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}

inline int ByteOf(uint32_t pixel, int k) {
  return static_cast<int>((pixel >> (8 * k)) & 0xFF);
}

// Random pixels whose alphas are often exactly 0 or 255, the two weights with their own rules.
inline Picture RandomPicture(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (uint32_t& pixel : picture.pixels) {
    uint32_t alpha = random() % 4 == 0 ? 0 : random() % 3 == 0 ? 255 : random() & 0xFF;
    pixel = (random() & 0x00FFFFFFu) | alpha << 24;
  }
  return picture;
}

inline int MakeImage(const Picture& picture) {
  int image = MakeARGB8ColorSoftImage(picture.width, picture.height);
  std::memcpy(GetImageAddressSoftImage(image), picture.pixels.data(), picture.pixels.size() * 4);
  return image;
}

inline Picture ReadImage(int image) {
  Picture picture;
  EXPECT_EQ(GetSoftImageSize(image, &picture.width, &picture.height), 0);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  std::memcpy(picture.pixels.data(), GetImageAddressSoftImage(image), picture.pixels.size() * 4);
  return picture;
}

inline int BlendByte(int dst, int src, int weight) {
  return ((255 - weight) * dst + weight * src) >> 8;
}

// Bytes 0..count-1 of dst blended with src at the weight; the rest kept. Weight 0 keeps all.
inline uint32_t BlendBytes(uint32_t dst, uint32_t src, int weight, int count) {
  if (weight == 0) return dst;
  uint32_t result = dst;
  for (int k = 0; k < count; ++k) {
    result &= ~(0xFFu << (8 * k));
    result |= static_cast<uint32_t>(BlendByte(ByteOf(dst, k), ByteOf(src, k), weight)) << (8 * k);
  }
  return result;
}

// Calls pixel(dx, dy, sx, sy) for every pixel of the w x h rectangle of src at (srcX, srcY) that
// exists in src and, placed at (x, y), lands in dst.
template <typename PixelFunction>
void ForEachOverlap(const Picture& dst, int x, int y, const Picture& src, int srcX, int srcY, int w,
                    int h, PixelFunction pixel) {
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      if (src.Contains(srcX + j, srcY + i) && dst.Contains(x + j, y + i))
        pixel(x + j, y + i, srcX + j, srcY + i);
    }
  }
}

inline void ReferenceAlphaBlend(Picture& dst, int x, int y, const Picture& src, int srcX, int srcY,
                                int w, int h) {
  ForEachOverlap(dst, x, y, src, srcX, srcY, w, h, [&](int dx, int dy, int sx, int sy) {
    uint32_t source = src.At(sx, sy);
    dst.At(dx, dy) = BlendBytes(dst.At(dx, dy), source, ByteOf(source, 3), 3);
  });
}

inline void ReferenceCopy(Picture& dst, int x, int y, const Picture& src, int srcX, int srcY, int w,
                          int h) {
  ForEachOverlap(dst, x, y, src, srcX, srcY, w, h,
                 [&](int dx, int dy, int sx, int sy) { dst.At(dx, dy) = src.At(sx, sy); });
}

inline void ReferenceGray(Picture& dst, int x, int y, const Picture& src) {
  ForEachOverlap(dst, x, y, src, 0, 0, src.width, src.height, [&](int dx, int dy, int sx, int sy) {
    uint32_t source = src.At(sx, sy);
    int grey = (ByteOf(source, 0) + ByteOf(source, 1) + ByteOf(source, 2)) / 3;
    dst.At(dx, dy) = Pack(grey, grey, grey, ByteOf(dst.At(dx, dy), 3));
  });
}

inline void ReferenceBlendByMask(Picture& dst, const Picture& src, const Picture& mask) {
  for (int y = 0; y < dst.height; ++y) {
    for (int x = 0; x < dst.width; ++x) {
      if (!src.Contains(x, y) || !mask.Contains(x, y)) continue;
      dst.At(x, y) = BlendBytes(dst.At(x, y), src.At(x, y), ByteOf(mask.At(x, y), 0), 4);
    }
  }
}

struct Corners {
  int x1, y1, x2, y2;
};

// The corners sorted; the pixels of [x1, x2) x [y1, y2) inside the picture.
template <typename PixelFunction>
void ForEachInside(const Picture& picture, Corners c, PixelFunction pixel) {
  if (c.x1 > c.x2) std::swap(c.x1, c.x2);
  if (c.y1 > c.y2) std::swap(c.y1, c.y2);
  for (int y = c.y1; y < c.y2; ++y) {
    for (int x = c.x1; x < c.x2; ++x) {
      if (picture.Contains(x, y)) pixel(x, y);
    }
  }
}

inline void ReferenceFill(Picture& picture, Corners c, uint32_t colour) {
  ForEachInside(picture, c, [&](int x, int y) { picture.At(x, y) = colour; });
}

// The outline of the rectangle limited to the picture: its first and last row and column.
inline void ReferenceFrame(Picture& picture, Corners c, uint32_t colour) {
  Corners limited{std::clamp(c.x1, 0, picture.width), std::clamp(c.y1, 0, picture.height),
                  std::clamp(c.x2, 0, picture.width), std::clamp(c.y2, 0, picture.height)};
  int left = std::min(limited.x1, limited.x2), right = std::max(limited.x1, limited.x2);
  int top = std::min(limited.y1, limited.y2), bottom = std::max(limited.y1, limited.y2);
  ForEachInside(picture, limited, [&](int x, int y) {
    if (x == left || x == right - 1 || y == top || y == bottom - 1) picture.At(x, y) = colour;
  });
}
