#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/pixel_words.h"

// The platform's own view of a soft image, shared by the graphics files.
enum class SoftImageFormat { kArgb8, kXrgb8, kPal8 };

struct SoftImageRecord {
  int width = 0;
  int height = 0;
  SoftImageFormat format = SoftImageFormat::kArgb8;
  PixelWords pixels;   // 32-bit formats, 0xAARRGGBB words
  PixelBytes indices;  // PAL8
  std::array<uint32_t, 256> palette{};

  // The colour of pixel i as an 0xAARRGGBB word, opaque for XRGB.
  uint32_t ColourAt(size_t i) const {
    switch (format) {
      case SoftImageFormat::kArgb8:
        return pixels[i];
      case SoftImageFormat::kXrgb8:
        return pixels[i] | 0xFF000000u;
      case SoftImageFormat::kPal8:
        return palette[indices[i]];
    }
    return 0;
  }
};

SoftImageRecord* FindSoftImage(int image);

// Largest picture the platform makes: a side of 16384 and 64 M pixels.
bool IsAcceptedImageSize(int width, int height);
