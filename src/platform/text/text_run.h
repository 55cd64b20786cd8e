#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/glyph_raster.h"

// Rows of B,G,R,A bytes that text is drawn onto.
struct PixelTarget {
  uint8_t* pixels;
  int width;
  int height;
  int pitch;  // bytes per row
};

// Draws a line of text (bytes in the font's charset) with the top of its line at y and the pen
// starting at x: the baseline lies the font's ascent below y. Each pixel's colour moves toward
// `rgb` (0xRRGGBB) by the glyph's coverage; its fourth byte is left alone. Clipped to the target.
void DrawTextRun(const PixelTarget& target, int x, int y, std::string_view text,
                 const FontRequest& font, uint32_t rgb);

// The pen movement of the whole line in pixels.
int MeasureTextRun(std::string_view text, const FontRequest& font);
