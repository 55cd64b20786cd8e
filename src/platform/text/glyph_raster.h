#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/font.h"

// One font at one pixel size, as the rasteriser is asked for it.
struct FontRequest {
  std::string_view name;  // engine code page, looked up with LookUpFontFile
  int em_pixels;
  bool bold;  // synthetic: the outline is widened, never a bold face file
  FontCharset charset;
};

inline FontRequest ToFontRequest(const TFont& font) {
  return FontRequest{font.name, FontEmPixels(font.size), font.bold, font.charset};
}

// One character with 256 coverage levels. The pixels belong to the rasteriser and stay valid
// until it renders the next character.
struct GlyphImage {
  const uint8_t* coverage;  // rows top-down; nullptr when the character has no ink
  int width;
  int height;
  int pitch;    // bytes per row
  int left;     // from the pen position to the first column
  int top;      // from the baseline up to the first row
  int advance;  // pen movement in pixels
};

struct FaceMetrics {
  int ascent;   // pixels above the baseline
  int descent;  // pixels below it
};

// std::nullopt when no installed font draws the name, the size is below 1 pixel or the code is
// not a character of the charset. A code holds one byte, or a lead byte << 8 | trail byte.
// A character the font lacks comes back empty with the width of the font's missing glyph.
std::optional<GlyphImage> RasterizeChar(const FontRequest& font, uint32_t code);

std::optional<FaceMetrics> GetFaceMetrics(std::string_view name, int em_pixels);
