#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/pixel_words.h"

// The platform's own view of a soft image, shared by the graphics files.
enum class SoftImageFormat { kArgb8, kXrgb8, kPal8 };

struct SoftImageRecord {
  int width = 0;
  int height = 0;
  SoftImageFormat format = SoftImageFormat::kArgb8;
  // 32-bit formats, 0xAARRGGBB words. Graphs made from the image share them rather than copy
  // them, as a graph in display memory would cost no main memory; sharing_graphs names them.
  std::shared_ptr<PixelWords> words = std::make_shared<PixelWords>();
  std::vector<int> sharing_graphs;
  PixelBytes indices;  // PAL8
  std::array<uint32_t, 256> palette{};

  const PixelWords& Pixels() const { return *words; }

  // The colour of pixel i as an 0xAARRGGBB word, opaque for XRGB.
  uint32_t ColourAt(size_t i) const {
    switch (format) {
      case SoftImageFormat::kArgb8:
        return Pixels()[i];
      case SoftImageFormat::kXrgb8:
        return Pixels()[i] | 0xFF000000u;
      case SoftImageFormat::kPal8:
        return palette[indices[i]];
    }
    return 0;
  }
};

SoftImageRecord* FindSoftImage(int image);
// The words of an image for a write: the graphs that share them first take copies of their own,
// and the words stay where they are, so that pixel pointers handed out before stay valid.
PixelWords& WritablePixels(SoftImageRecord& image);

// Largest picture the platform makes: a side of 16384 and 64 M pixels.
bool IsAcceptedImageSize(int width, int height);
