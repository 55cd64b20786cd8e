#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/font.h"

class TBitmap;

// The drawing surface of a bitmap: a font, a brush and the two operations glyph rendering uses.
class TCanvas {
 public:
  TFont font;
  uint32_t brush_color = 0xFFFFFF;  // 0xRRGGBB

  // Fills [left, right) × [top, bottom) with the brush, clipped to the bitmap.
  void FillRect(int left, int top, int right, int bottom);
  // Draws text (bytes in the font's charset) in the font's colour, antialiased over what is
  // there, with the top-left of its line at (x, y).
  void TextOut(int x, int y, std::string_view text);

 private:
  friend class TBitmap;
  explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  TBitmap& bitmap_;
};

// A 32-bit bitmap: rows top-down of B,G,R and an unused fourth byte; starts black.
class TBitmap {
 public:
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TCanvas& Canvas() { return canvas_; }
  // The bytes of row `row` (0 at the top), width × 4 of them.
  uint8_t* ScanLine(int row) { return pixels_.data() + static_cast<size_t>(row) * width_ * 4; }

 private:
  friend class TCanvas;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  TCanvas canvas_;
};
