#pragma once

#include <cstdint>

#include "platform/graphics/graph_store.h"

// What the draw-state calls set, read by every draw.
struct DrawState {
  uint32_t alpha = 255;
  uint32_t bright[3] = {255, 255, 255};  // red, green, blue
  bool bilinear = false;

  bool Tinted() const { return bright[0] != 255 || bright[1] != 255 || bright[2] != 255; }
};

const DrawState& CurrentDrawState();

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

// As CompositeRow with a per-pixel weight that already holds every factor but the tint.
void CompositeRowWeighted(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count);

// A scratch row of at least count pixels, one per slot (0: samples, 1: tint), reused by draws.
uint32_t* ScratchRow(int slot, int count);
