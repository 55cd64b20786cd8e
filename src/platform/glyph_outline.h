#pragma once

#include <cstdint>

#include "platform/font.h"

// The failure value of the glyph calls.
constexpr uint32_t kGdiError = 0xFFFFFFFFu;

struct GlyphMetrics {
  uint32_t black_box_x;  // inked width
  uint32_t black_box_y;  // inked height
  int origin_x;          // from the pen position to the black box's left
  int origin_y;          // from the baseline up to the black box's top
  int cell_inc_x;        // pen movement
};

struct TextMetrics {
  int height;  // ascent + descent
  int ascent;
  int descent;
};

// The character `code` (one byte, or lead << 8 | trail, in the font's charset) as a black box of
// 65 gray levels (0..64), one byte a pixel, rows top-down, each row padded to a multiple of
// 4 bytes. Returns the bytes the bitmap takes (written when `buffer` is not null and
// `buffer_size` holds them); 0 for a character without ink (a blank, or one the font lacks), with
// the metrics still set; kGdiError when no font draws the face, the code is not a character, or
// the buffer is too small.
uint32_t GetGlyphOutlineA(const TFont& font, uint32_t code, GlyphMetrics* metrics,
                          uint32_t buffer_size, uint8_t* buffer);

// False when no installed font draws the face at this size.
bool GetTextMetricsA(const TFont& font, TextMetrics* metrics);
