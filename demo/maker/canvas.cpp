/*
 * Draws into an in-memory picture stored as B, G, R, A bytes with straight alpha, and writes it
 * out as PNG. Filled shapes test a point lambda on a 4×4 grid per pixel over their bounding box.
 * The fraction of hits becomes a coverage that Blend composites over what is already there.
 * FillRect and SetPixel overwrite pixels instead. Shrunk box-filters a whole picture down by an
 * integer factor.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/png_writer.h"

namespace {

// Sub-samples per axis when measuring a shape's coverage of a pixel.
constexpr int kSamples = 4;

uint8_t Channel(Colour c, int shift) {
  // Shift 0 gives blue, 8 green, 16 red and 24 alpha, matching the B, G, R, A byte order in
  // storage.
  return static_cast<uint8_t>(c >> shift);
}

// Coverage of pixel (x, y) by `inside`, sampled on a kSamples × kSamples grid.
template <typename Inside>
double Coverage(int x, int y, const Inside& inside) {
  int hits = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      // Samples sit at sub-cell centres: with kSamples 4 the offsets are 0.125, 0.375, 0.625 and
      // 0.875.
      if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
    }
  }
  return hits / double(kSamples * kSamples);
}

}  // namespace

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), bytes_(static_cast<size_t>(width) * height * 4) {
  FillRect(0, 0, width, height, fill);
}

void Canvas::SetPixel(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = Channel(c, 0);
  p[1] = Channel(c, 8);
  p[2] = Channel(c, 16);
  p[3] = Channel(c, 24);
}

void Canvas::Lay(const Canvas& part, int x, int y) {
  for (int row = 0; row < part.height_; ++row) {
    for (int column = 0; column < part.width_; ++column) {
      const Colour c = part.Pixel(column, row);
      // The part's colour goes in opaque with its alpha moved into coverage, so Blend's source
      // alpha equals the part's alpha. Part pixels that land off the canvas are dropped by Blend.
      Blend(x + column, y + row, c | 0xFF000000u, (c >> 24) / 255.0);
    }
  }
}

Colour Canvas::Pixel(int x, int y) const {
  // x and y must lie inside the picture; unlike SetPixel and Blend, no range is checked here.
  const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Colour{p[0]} | Colour{p[1]} << 8 | Colour{p[2]} << 16 | Colour{p[3]} << 24;
}

void Canvas::Blend(int x, int y, Colour c, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Source-over with straight alpha: the output alpha is src + dst·(1−src), and colours are
  // weighted by their alphas, then divided by it. Opaque red at coverage 0.5 over a transparent
  // pixel gives src_a 0.5 and out_a 0.5, so red stays 255 and alpha becomes lround(127.5) = 128.
  double src_a = Channel(c, 24) / 255.0 * std::min(coverage, 1.0);
  double dst_a = p[3] / 255.0;
  double out_a = src_a + dst_a * (1 - src_a);
  // Both alphas zero leave the pixel unchanged and avoid dividing by zero.
  if (out_a <= 0) return;
  for (int i = 0; i < 3; ++i) {
    double src = Channel(c, i * 8);
    p[i] = static_cast<uint8_t>(std::lround((src * src_a + p[i] * dst_a * (1 - src_a)) / out_a));
  }
  p[3] = static_cast<uint8_t>(std::lround(out_a * 255));
}

void Canvas::VerticalGradient(Colour top, Colour bottom) {
  for (int y = 0; y < height_; ++y) {
    // t runs from 0 on the top row to 1 on the bottom row, and all four channels, alpha included,
    // are interpolated. A one-row picture takes `top`.
    double t = height_ > 1 ? y / double(height_ - 1) : 0;
    Colour c = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      double v = Channel(top, shift) * (1 - t) + Channel(bottom, shift) * t;
      c |= uint32_t(std::lround(v)) << shift;
    }
    FillRect(0, y, width_, 1, c);
  }
}

void Canvas::Glow(double cx, double cy, double radius, Colour centre) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      // Coverage falls off as (1−d)²: a quarter at half the radius, none at the edge.
      if (d < 1) Blend(x, y, centre, (1 - d) * (1 - d));
    }
  }
}

void Canvas::FillRect(int x, int y, int w, int h, Colour c) {
  // Rows and columns are clipped to the canvas, so a rectangle partly off it fills only its
  // visible part.
  for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row) {
    for (int col = std::max(x, 0); col < std::min(x + w, width_); ++col) SetPixel(col, row, c);
  }
}

void Canvas::FillRoundRect(double x, double y, double w, double h, double radius, Colour c) {
  auto inside = [&](double px, double py) {
    // dx and dy measure how far a point lies beyond the rectangle inset by `radius`. Both are zero
    // along the straight edges, so only the corners test against the circle.
    double dx = std::max({x + radius - px, px - (x + w - radius), 0.0});
    double dy = std::max({y + radius - py, py - (y + h - radius), 0.0});
    return px >= x && px < x + w && py >= y && py < y + h && dx * dx + dy * dy <= radius * radius;
  };
  for (int py = int(std::floor(y)); py < int(std::ceil(y + h)); ++py) {
    for (int px = int(std::floor(x)); px < int(std::ceil(x + w)); ++px) {
      Blend(px, py, c, Coverage(px, py, inside));
    }
  }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Colour c) {
  auto inside = [&](double px, double py) {
    double dx = (px - cx) / rx;
    double dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1;
  };
  // The loops cover the ellipse's bounding box; Blend discards pixels outside the canvas.
  for (int py = int(std::floor(cy - ry)); py < int(std::ceil(cy + ry)); ++py) {
    for (int px = int(std::floor(cx - rx)); px < int(std::ceil(cx + rx)); ++px) {
      Blend(px, py, c, Coverage(px, py, inside));
    }
  }
}

void Canvas::FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2,
                          Colour c) {
  auto side = [](double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  auto inside = [&](double px, double py) {
    double a = side(x0, y0, x1, y1, px, py);
    double b = side(x1, y1, x2, y2, px, py);
    double d = side(x2, y2, x0, y0, px, py);
    // All three edge cross products sharing a sign puts the point inside for either winding;
    // points on an edge count as inside.
    return (a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0);
  };
  int left = int(std::floor(std::min({x0, x1, x2})));
  int right = int(std::ceil(std::max({x0, x1, x2})));
  int top = int(std::floor(std::min({y0, y1, y2})));
  int bottom = int(std::ceil(std::max({y0, y1, y2})));
  for (int py = top; py < bottom; ++py) {
    for (int px = left; px < right; ++px) Blend(px, py, c, Coverage(px, py, inside));
  }
}

bool Canvas::SavePng(const std::string& path) const {
  // Rows are packed with a stride of width × 4 bytes.
  return WritePng(path, {bytes_.data(), width_, height_, width_ * 4}, true);
}

Canvas Shrunk(const Canvas& picture, int scale) {
  // Sizes truncate, so rows and columns beyond a multiple of `scale` are ignored: 1280 / 3 gives
  // 426 columns, reading source columns 0 to 1277.
  Canvas c(picture.Width() / scale, picture.Height() / scale);
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      uint32_t sum[4] = {};
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          Colour p = picture.Pixel(x * scale + dx, y * scale + dy);
          for (int k = 0; k < 4; ++k) sum[k] += p >> (k * 8) & 0xFF;
        }
      }
      Colour mean = 0;
      // Each channel is averaged on its own with truncating division, with no alpha weighting of
      // the colours.
      for (int k = 0; k < 4; ++k) mean |= sum[k] / (scale * scale) << (k * 8);
      c.SetPixel(x, y, mean);
    }
  }
  return c;
}
