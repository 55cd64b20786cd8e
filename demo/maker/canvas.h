#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 0xAARRGGBB.
using Colour = uint32_t;

constexpr Colour Rgb(uint32_t rgb) {
  return 0xFF000000u | rgb;
}
constexpr Colour WithAlpha(Colour c, uint8_t alpha) {
  return (c & 0x00FFFFFFu) | (uint32_t{alpha} << 24);
}

// A picture being drawn: rows of B, G, R, A bytes, straight (not premultiplied) alpha. Shapes are
// anti-aliased by their pixel coverage so the engine's alpha blending shows at their edges.
class Canvas {
 public:
  Canvas(int width, int height, Colour fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // A vertical gradient from `top` to `bottom` over the whole picture (replacing what is there).
  void VerticalGradient(Colour top, Colour bottom);
  // A radial gradient of `centre` at (cx, cy) fading into the picture out to `radius`.
  void Glow(double cx, double cy, double radius, Colour centre);
  void FillRect(int x, int y, int w, int h, Colour c);
  // Rounded rectangle, ellipse and a ring drawn over what is there.
  void FillRoundRect(double x, double y, double w, double h, double radius, Colour c);
  void FillEllipse(double cx, double cy, double rx, double ry, Colour c);
  void FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Colour c);
  // Text in UTF-8 at the top-left (x, y), `size` points, the engine's Gothic face.
  void DrawText(int x, int y, const std::string& utf8, int size, Colour c);
  int TextWidth(const std::string& utf8, int size) const;
  void DrawTextCentred(int cx, int y, const std::string& utf8, int size, Colour c);

  // Blends colour `c` over pixel (x, y) with `coverage` 0..1.
  void Blend(int x, int y, Colour c, double coverage);
  // Lays `part` over the picture with its top-left at (x, y), its alpha blended.
  void Lay(const Canvas& part, int x, int y);
  // Sets one pixel as given, without blending; outside the picture nothing happens.
  void SetPixel(int x, int y, Colour c);

  Colour Pixel(int x, int y) const;

  bool SavePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> bytes_;
};

// A copy `scale` times smaller: each pixel the mean of a scale × scale block.
Canvas Shrunk(const Canvas& picture, int scale);
