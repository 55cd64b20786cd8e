#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/draw.h"
#include "platform/graphics/draw_internal.h"
#include "platform/graphics/pixel_kernels.h"

namespace {

using RuleTable = std::array<uint8_t, 256>;

// Weight of the graph for each rule value. A hard threshold draws where rule >= border, written
// so that border 255 draws nothing. A soft band of range r (64, 128 or 255) with steepness
// k = 4, 2, 1: p = 256 (k + 1) (1 - border / 255); the band shifts by
// c = p < 256 k ? -(1 - p / (256 k)) : r (p - 256 k) / (256 x 255), and the weight is
// (rule / 255 + c) x k, saturated.
bool BuildRuleTable(int border, int range, RuleTable& table) {
  border = std::clamp(border, 0, 255);
  if (range <= 1) {
    for (int rule = 0; rule < 256; ++rule) table[rule] = (rule + 1) * 255 > border * 256 ? 255 : 0;
    return true;
  }
  int steepness;
  if (range == 64) {
    steepness = 4;
  } else if (range == 128) {
    steepness = 2;
  } else if (range == 255) {
    steepness = 1;
  } else {
    return false;
  }
  double knee = 256.0 * steepness, span = knee + 256.0;
  double p = span - border * span / 255.0;
  double shift =
      p < knee ? -(255.0 - p * 255.0 / knee) / 255.0 : range * (p - knee) / 256.0 / 255.0;
  for (int rule = 0; rule < 256; ++rule) {
    double weight = std::clamp((rule / 255.0 + shift) * steepness, 0.0, 1.0);
    table[rule] = static_cast<uint8_t>(std::lround(weight * 255.0));
  }
  return true;
}

}  // namespace

bool IsRuleRange(int range) {
  return range <= 1 || range == 64 || range == 128 || range == 255;
}

namespace {

// DrawBlendGraph, onto the back buffer or in one pass with a copy under it.
void BlendThroughRule(int x, int y, int graph, bool trans, int ruleGraph, int border, int range,
                      const ScreenCopy* under) {
  const GraphRecord* record = FindGraph(graph);
  const GraphRecord* rule = FindGraph(ruleGraph);
  if (!record || !rule) return;
  RuleTable table;
  if (!BuildRuleTable(border, range, table)) return;
  uint32_t alpha = CurrentDrawState().alpha;
  for (uint8_t& weight : table) weight = static_cast<uint8_t>(Div255(weight * alpha));
  bool useAlpha = trans && !record->opaque;

  const PixelSurface& screen = RasterTarget();
  int64_t width = std::min(record->surface.width, rule->surface.width);
  int64_t height = std::min(record->surface.height, rule->surface.height);
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(int64_t{x} + width, screen.width);
  int64_t bottom = std::min<int64_t>(int64_t{y} + height, screen.height);
  if (right <= left || bottom <= top) return;
  int count = static_cast<int>(right - left);
  static std::vector<uint8_t> weights;
  weights.resize(static_cast<size_t>(count));
  for (int64_t row = top; row < bottom; ++row) {
    const uint32_t* source = record->surface.Row(static_cast<int>(row - y)) + (left - x);
    const uint32_t* rules = rule->surface.Row(static_cast<int>(row - y)) + (left - x);
    for (int i = 0; i < count; ++i) {
      uint32_t weight = table[(rules[i] >> 16) & 0xFFu];
      weights[i] = static_cast<uint8_t>(useAlpha ? Div255(weight * (source[i] >> 24)) : weight);
    }
    uint32_t* dst = RasterTarget().Row(static_cast<int>(row)) + left;
    if (under) {
      CompositeRowWeightedOverCopy(dst, under->Row(static_cast<int>(row)) + left, source,
                                   weights.data(), count);
    } else {
      CompositeRowWeighted(dst, source, weights.data(), count);
    }
  }
}

}  // namespace

void RasterBlendGraph(int x, int y, int graph, bool trans, int ruleGraph, int border, int range) {
  BlendThroughRule(x, y, graph, trans, ruleGraph, border, range, nullptr);
}

void RasterBlendGraphOverCopy(const ScreenCopy& under, int x, int y, int graph, bool trans,
                              int ruleGraph, int border, int range) {
  BlendThroughRule(x, y, graph, trans, ruleGraph, border, range, &under);
}
