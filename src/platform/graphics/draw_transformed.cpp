#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/graphics/bilinear_stretch.h"
#include "platform/graphics/draw_internal.h"
#include "platform/graphics/stretch_cache.h"
#include "platform/graphics/texture_sampler.h"

namespace {

// Coordinates beyond this are refused so the integer edge tests cannot overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 24;
// Smaller scales are refused: they show nothing, and their steps through the graph would
// overflow the fixed-point positions.
constexpr double kMinimumScale = 1e-6;

// The source position of a screen point, affine: u = u0 + ux * x + uy * y (likewise v), with
// screen points in continuous coordinates (pixel x covers [x, x + 1)).
struct AffineMap {
  double u0, ux, uy;
  double v0, vx, vy;

  double U(double x, double y) const { return u0 + ux * x + uy * y; }
  double V(double x, double y) const { return v0 + vx * x + vy * y; }
};

int64_t ToFixed(double value) {
  return static_cast<int64_t>(std::llround(value * static_cast<double>(kPositionOne)));
}

TexturePosition FixedAt(const AffineMap& map, int x, int y) {
  return {ToFixed(map.U(x + 0.5, y + 0.5)), ToFixed(map.V(x + 0.5, y + 0.5))};
}

TexturePosition FixedStep(const AffineMap& map) {
  return {ToFixed(map.ux), ToFixed(map.vx)};
}

// Samples the graph for the back-buffer pixels [xBegin, xEnd) of row y and composes them.
void DrawMappedRow(const GraphRecord& graph, const AffineMap& map, int y, int xBegin, int xEnd,
                   bool trans) {
  int count = xEnd - xBegin;
  if (count <= 0) return;
  SourceAlpha alpha = SourceAlphaOf(graph, trans);
  uint32_t* samples = ScratchRow(0, count);
  TexturePosition start = FixedAt(map, xBegin, y), step = FixedStep(map);
  if (CurrentDrawState().bilinear) {
    SampleBilinear(graph.surface, start, step, count, alpha == SourceAlpha::kUse, samples);
  } else {
    SampleNearest(graph.surface, start, step, count, samples);
  }
  CompositeRow(RasterTarget().Row(y) + xBegin, samples, count, alpha);
}

// Draws the pixels whose centres map inside the graph, found within the given bounds.
void DrawInsideMap(const GraphRecord& graph, const AffineMap& map, double left, double top,
                   double right, double bottom, bool trans) {
  const PixelSurface& screen = RasterTarget();
  if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)))
    return;
  int x0 = static_cast<int>(std::clamp(std::floor(left), 0.0, double(screen.width)));
  int x1 = static_cast<int>(std::clamp(std::ceil(right), 0.0, double(screen.width)));
  int y0 = static_cast<int>(std::clamp(std::floor(top), 0.0, double(screen.height)));
  int y1 = static_cast<int>(std::clamp(std::ceil(bottom), 0.0, double(screen.height)));
  int64_t width = int64_t{graph.surface.width} << kPositionBits;
  int64_t height = int64_t{graph.surface.height} << kPositionBits;
  TexturePosition step = FixedStep(map);
  for (int y = y0; y < y1; ++y) {
    TexturePosition at = FixedAt(map, x0, y);
    StepRange across = StepsWithin(at.u, step.u, width, x1 - x0);
    StepRange down = StepsWithin(at.v, step.v, height, x1 - x0);
    int64_t first = std::max(across.first, down.first), end = std::min(across.end, down.end);
    if (first < end)
      DrawMappedRow(graph, map, y, x0 + static_cast<int>(first), x0 + static_cast<int>(end), trans);
  }
}

// A draw that maps every pixel onto one pixel of the screen, at whole-pixel offsets, is a copy:
// the sampling would give back each pixel as it is, only slower.
bool IsWholePixelShift(double dx, double dy) {
  return dx == std::floor(dx) && dy == std::floor(dy) && std::abs(dx) < kCoordinateLimit &&
         std::abs(dy) < kCoordinateLimit;
}

}  // namespace

void RasterRotatedGraph(int x, int y, double centerX, double centerY, double scale, double angle,
                        int graph, bool trans, bool turn) {
  const GraphRecord* record = FindGraph(graph);
  if (!record) return;
  if (!(scale >= kMinimumScale) || !std::isfinite(scale) || !std::isfinite(angle)) return;
  if (scale == 1 && angle == 0 && !turn && IsWholePixelShift(x - centerX, y - centerY))
    return RasterGraph(static_cast<int>(x - centerX), static_cast<int>(y - centerY), graph, trans);
  double c = std::cos(angle), s = std::sin(angle);
  double mirror = turn ? -1.0 : 1.0;
  // Screen offset d from (x, y): u = cx + mirror (dx cos + dy sin) / scale,
  // v = cy + (-dx sin + dy cos) / scale.
  AffineMap map{};
  map.ux = mirror * c / scale;
  map.uy = mirror * s / scale;
  map.u0 = centerX - map.ux * x - map.uy * y;
  map.vx = -s / scale;
  map.vy = c / scale;
  map.v0 = centerY - map.vx * x - map.vy * y;
  double w = record->surface.width, h = record->surface.height;
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (double cu : {0.0, w}) {
    for (double cv : {0.0, h}) {
      double du = mirror * (cu - centerX) * scale, dv = (cv - centerY) * scale;
      double sx = x + du * c - dv * s, sy = y + du * s + dv * c;
      left = std::min(left, sx), right = std::max(right, sx);
      top = std::min(top, sy), bottom = std::max(bottom, sy);
    }
  }
  DrawInsideMap(*record, map, left, top, right, bottom, trans);
}

namespace {

struct Vertex {
  int64_t x, y;  // screen corner coordinates
  double u, v;   // graph coordinates
};

// Twice the edge function of a -> b at the centre of pixel (x, y); positive inside a triangle
// whose area is positive.
int64_t EdgeAt(const Vertex& a, const Vertex& b, int64_t x, int64_t y) {
  return (b.x - a.x) * (2 * y + 1 - 2 * a.y) - (b.y - a.y) * (2 * x + 1 - 2 * a.x);
}

// A centre exactly on an edge belongs to the triangle only for top and left edges, so two
// triangles sharing an edge never both draw a pixel.
bool OwnsTies(const Vertex& a, const Vertex& b) {
  return (b.y == a.y && b.x > a.x) || b.y < a.y;
}

void DrawTriangle(const GraphRecord& graph, Vertex p0, Vertex p1, Vertex p2, bool trans) {
  int64_t area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  if (area == 0) return;
  if (area < 0) {
    std::swap(p1, p2);
    area = -area;
  }
  double det = static_cast<double>(area);
  double d1x = double(p1.x - p0.x), d1y = double(p1.y - p0.y);
  double d2x = double(p2.x - p0.x), d2y = double(p2.y - p0.y);
  AffineMap map{};
  map.ux = (d2y * (p1.u - p0.u) - d1y * (p2.u - p0.u)) / det;
  map.uy = (d1x * (p2.u - p0.u) - d2x * (p1.u - p0.u)) / det;
  map.u0 = p0.u - map.ux * double(p0.x) - map.uy * double(p0.y);
  map.vx = (d2y * (p1.v - p0.v) - d1y * (p2.v - p0.v)) / det;
  map.vy = (d1x * (p2.v - p0.v) - d2x * (p1.v - p0.v)) / det;
  map.v0 = p0.v - map.vx * double(p0.x) - map.vy * double(p0.y);

  const PixelSurface& screen = RasterTarget();
  int64_t x0 = std::max<int64_t>({std::min({p0.x, p1.x, p2.x}), 0});
  int64_t x1 = std::min<int64_t>({std::max({p0.x, p1.x, p2.x}), screen.width});
  int64_t y0 = std::max<int64_t>({std::min({p0.y, p1.y, p2.y}), 0});
  int64_t y1 = std::min<int64_t>({std::max({p0.y, p1.y, p2.y}), screen.height});
  const Vertex* edges[3][2] = {{&p0, &p1}, {&p1, &p2}, {&p2, &p0}};
  bool ties[3];
  for (int e = 0; e < 3; ++e) ties[e] = OwnsTies(*edges[e][0], *edges[e][1]);
  // Along a row each edge function moves by a fixed step, so the pixels inside all three edges
  // form one run, found from the edges' values at its start.
  constexpr int64_t kNoLimit = int64_t{1} << 62;
  for (int64_t y = y0; y < y1; ++y) {
    int64_t first = 0, end = x1 - x0;
    for (int e = 0; e < 3; ++e) {
      const Vertex& a = *edges[e][0];
      const Vertex& b = *edges[e][1];
      int64_t least = ties[e] ? 0 : 1;
      StepRange run = StepsWithin(EdgeAt(a, b, x0, y) - least, -2 * (b.y - a.y), kNoLimit, end);
      first = std::max(first, run.first);
      end = std::min(end, run.end);
    }
    if (first < end)
      DrawMappedRow(graph, map, static_cast<int>(y), static_cast<int>(x0 + first),
                    static_cast<int>(x0 + end), trans);
  }
}

}  // namespace

void RasterExtendGraph(int x1, int y1, int x2, int y2, int graph, bool trans) {
  const GraphRecord* record = FindGraph(graph);
  if (!record) return;
  if (x1 == x2 || y1 == y2) return;
  if (int64_t{x2} - x1 == record->surface.width && int64_t{y2} - y1 == record->surface.height)
    return RasterGraph(x1, y1, graph, trans);
  AffineMap map{};
  map.ux = double(record->surface.width) / (double(x2) - x1);
  map.u0 = -map.ux * x1;
  map.vy = double(record->surface.height) / (double(y2) - y1);
  map.v0 = -map.vy * y1;
  const PixelSurface& screen = RasterTarget();
  int64_t left = std::max<int64_t>(std::min(x1, x2), 0);
  int64_t right = std::min<int64_t>(std::max(x1, x2), screen.width);
  int64_t top = std::max<int64_t>(std::min(y1, y2), 0);
  int64_t bottom = std::min<int64_t>(std::max(y1, y2), screen.height);
  if (right <= left || bottom <= top) return;
  SourceAlpha alpha = SourceAlphaOf(*record, trans);
  if (!CurrentDrawState().bilinear) {
    for (int64_t y = top; y < bottom; ++y)
      DrawMappedRow(*record, map, static_cast<int>(y), static_cast<int>(left),
                    static_cast<int>(right), trans);
    return;
  }
  const bool weighByAlpha = alpha == SourceAlpha::kUse;
  StretchSamples& kept =
      KeptStretch({graph, record->version, x1, y1, x2, y2, left, top, right, bottom, weighByAlpha});
  std::optional<BilinearStretch> stretch;
  if (!kept.sampled)
    stretch.emplace(record->surface, ToFixed(map.U(left + 0.5, 0)), ToFixed(map.ux), kept.width,
                    weighByAlpha);
  for (int row = 0; row < bottom - top; ++row) {
    const int64_t y = top + row;
    uint32_t* samples = kept.pixels ? kept.Row(row) : ScratchRow(0, kept.width);
    if (stretch) kept.spans[row] = stretch->SampleRow(ToFixed(map.V(0, y + 0.5)), samples);
    // Outside the span every sample is transparent, and composing it would change nothing.
    const BilinearStretch::Span span = kept.spans[row];
    CompositeRow(RasterTarget().Row(static_cast<int>(y)) + left + span.first, samples + span.first,
                 span.end - span.first, alpha);
  }
  kept.sampled = kept.pixels != nullptr;
}

void RasterModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int graph,
                     bool trans) {
  const GraphRecord* record = FindGraph(graph);
  if (!record) return;
  for (int value : {x1, y1, x2, y2, x3, y3, x4, y4})
    if (value > kCoordinateLimit || value < -kCoordinateLimit) return;
  bool upright = y1 == y2 && x2 == x3 && y3 == y4 && x4 == x1;
  if (upright && x2 - x1 == record->surface.width && y4 - y1 == record->surface.height)
    return RasterGraph(x1, y1, graph, trans);
  double w = record->surface.width, h = record->surface.height;
  Vertex topLeft{x1, y1, 0, 0}, topRight{x2, y2, w, 0};
  Vertex bottomRight{x3, y3, w, h}, bottomLeft{x4, y4, 0, h};
  DrawTriangle(*record, topLeft, topRight, bottomRight, trans);
  DrawTriangle(*record, topLeft, bottomRight, bottomLeft, trans);
}
