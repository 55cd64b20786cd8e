#pragma once

#include <cstdint>

#include "platform/graphics/graph_store.h"

// What the draw-state calls set, read by every draw.
struct DrawState {
  uint32_t alpha = 255;
  uint32_t bright[3] = {255, 255, 255};  // red, green, blue
  bool bilinear = false;

  bool Tinted() const { return bright[0] != 255 || bright[1] != 255 || bright[2] != 255; }
  bool operator==(const DrawState&) const = default;
};

const DrawState& CurrentDrawState();
// The state a kept draw was made with, set while it is rasterised.
void SetCurrentDrawState(const DrawState& state);

// The rasterisers of the draw calls (see platform/draw.h), run when the back buffer is read.
void RasterClear();
void RasterGraph(int x, int y, int graph, bool trans);
void RasterRectGraph(int x, int y, int srcX, int srcY, int width, int height, int graph,
                     bool trans);
void RasterExtendGraph(int x1, int y1, int x2, int y2, int graph, bool trans);
void RasterRotatedGraph(int x, int y, double centerX, double centerY, double scale, double angle,
                        int graph, bool trans, bool turn);
void RasterModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int graph,
                     bool trans);
void RasterBlendGraph(int x, int y, int graph, bool trans, int ruleGraph, int border, int range);
void RasterBox(int x1, int y1, int x2, int y2, uint32_t colour, bool fill);
// An untinted copy over the whole screen of a graph drawn without its alpha, which the next draw,
// over the whole screen as well, blends onto in the same pass, writing each pixel once.
struct ScreenCopy {
  const GraphRecord* graph;
  int x, y;

  const uint32_t* Row(int row) const { return graph->surface.Row(row - y) - x; }
};
// The copy and then the graph over at (x, y) drawn without its alpha, in the rows [top, bottom).
void RasterGraphOverCopy(const ScreenCopy& under, int x, int y, int over, int top, int bottom);
// The copy and then DrawBlendGraph.
void RasterBlendGraphOverCopy(const ScreenCopy& under, int x, int y, int graph, bool trans,
                              int ruleGraph, int border, int range);
// The rows [top, bottom) of the back buffer that the clear, DrawGraph, DrawRectGraph and DrawBox
// write, so that only the rows a frame changes are composed again; every row unless set.
void LimitBlockRows(int top, int bottom);
// Whether DrawBlendGraph takes the range.
bool IsRuleRange(int range);

// How a draw reads its source's alpha.
enum class SourceAlpha {
  kOpaque,  // every source pixel has alpha 255
  kIgnore,  // transparency flag 0: alpha counts as 255
  kUse,     // the source alpha weighs in
};

// The alpha handling of a draw of graph with the given transparency flag.
SourceAlpha SourceAlphaOf(const GraphRecord& graph, bool trans);

// Composes count source pixels onto a back-buffer row with the draw state.
void CompositeRow(uint32_t* dst, const uint32_t* src, int count, SourceAlpha alpha);

// As a copy of the under row followed by CompositeRow of a source without alpha, in one pass.
void CompositeRowOverCopy(uint32_t* dst, const uint32_t* under, const uint32_t* src, int count);

// As CompositeRow with a per-pixel weight that already holds every factor but the tint.
void CompositeRowWeighted(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count);
// As a copy of the under row followed by CompositeRowWeighted, in one pass.
void CompositeRowWeightedOverCopy(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                                  const uint8_t* weights, int count);

// A scratch row of at least count pixels, one per slot (0: samples, 1: tint), reused by draws.
uint32_t* ScratchRow(int slot, int count);
