/*
 * Holds the one draw state that every rasteriser reads (constant alpha, tint brightness, bilinear
 * flag) and composes sampled rows onto the back buffer under it. The Set functions clamp their
 * inputs to 0..255 and return -1 for modes they do not take, leaving the state unchanged. The
 * Composite functions first tint the source into scratch slot 1 when the state asks for it, then
 * pick a kernel. A caller that samples into slot 0 keeps its samples through the tinting.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw.h"
#include "platform/graphics/draw_internal.h"
#include "platform/graphics/pixel_kernels.h"

namespace {

DrawState gDrawState;

// Returns src itself when untinted; the tinted copy lives in scratch slot 1 and is valid only
// until that slot is next used.
const uint32_t* TintedSource(const uint32_t* src, int count) {
  if (!gDrawState.Tinted()) return src;
  uint32_t* tinted = ScratchRow(1, count);
  TintRow(tinted, src, count, gDrawState.bright[0], gDrawState.bright[1], gDrawState.bright[2]);
  return tinted;
}

}  // namespace

const DrawState& CurrentDrawState() {
  return gDrawState;
}

void SetCurrentDrawState(const DrawState& state) {
  gDrawState = state;
}

// slot must be 0 or 1. The rows only grow, so a later call on the same slot with a larger count
// can move its words and invalidate a pointer returned earlier.
uint32_t* ScratchRow(int slot, int count) {
  static std::vector<uint32_t> rows[2];
  std::vector<uint32_t>& row = rows[slot];
  if (row.size() < static_cast<size_t>(count)) row.resize(static_cast<size_t>(count));
  return row.data();
}

// An opaque graph takes the copy path even when trans is asked for, since its alpha would change
// nothing.
SourceAlpha SourceAlphaOf(const GraphRecord& graph, bool trans) {
  if (graph.opaque) return SourceAlpha::kOpaque;
  return trans ? SourceAlpha::kUse : SourceAlpha::kIgnore;
}

void CompositeRow(uint32_t* dst, const uint32_t* src, int count, SourceAlpha alpha) {
  // At alpha 0 nothing is drawn and dst is left as it was.
  if (count <= 0 || gDrawState.alpha == 0) return;
  src = TintedSource(src, count);
  // Source alpha is weighed together with the constant alpha; below 255 a constant blend is used;
  // at 255 an opaque graph is copied as is, and any other graph is copied with its alpha forced to
  // 255.
  if (alpha == SourceAlpha::kUse) {
    BlendRowSourceAlpha(dst, src, count, gDrawState.alpha);
  } else if (gDrawState.alpha != 255) {
    BlendRowConstant(dst, src, count, gDrawState.alpha);
  } else if (alpha == SourceAlpha::kOpaque) {
    std::memcpy(dst, src, static_cast<size_t>(count) * sizeof *dst);
  } else {
    CopyRowOpaque(dst, src, count);
  }
}

void CompositeRowOverCopy(uint32_t* dst, const uint32_t* under, const uint32_t* src, int count) {
  if (count <= 0) return;
  BlendRowsConstant(dst, under, TintedSource(src, count), count, gDrawState.alpha);
}

void CompositeRowWeighted(uint32_t* dst, const uint32_t* src, const uint8_t* weights, int count) {
  if (count <= 0) return;
  BlendRowWeights(dst, TintedSource(src, count), weights, count);
}

void CompositeRowWeightedOverCopy(uint32_t* dst, const uint32_t* under, const uint32_t* src,
                                  const uint8_t* weights, int count) {
  if (count <= 0) return;
  BlendRowsWeights(dst, under, TintedSource(src, count), weights, count);
}

// NOBLEND means full alpha; ALPHA clamps param, so 300 gives 255 and -5 gives 0; any other mode
// returns -1.
int SetDrawBlendMode(int mode, int param) {
  if (mode == DX_BLENDMODE_NOBLEND) {
    gDrawState.alpha = 255;
  } else if (mode == DX_BLENDMODE_ALPHA) {
    gDrawState.alpha = static_cast<uint32_t>(std::clamp(param, 0, 255));
  } else {
    return -1;
  }
  return 0;
}

int SetDrawBright(int red, int green, int blue) {
  gDrawState.bright[0] = static_cast<uint32_t>(std::clamp(red, 0, 255));
  gDrawState.bright[1] = static_cast<uint32_t>(std::clamp(green, 0, 255));
  gDrawState.bright[2] = static_cast<uint32_t>(std::clamp(blue, 0, 255));
  return 0;
}

int SetDrawMode(int mode) {
  if (mode != DX_DRAWMODE_NEAREST && mode != DX_DRAWMODE_BILINEAR) return -1;
  gDrawState.bilinear = mode == DX_DRAWMODE_BILINEAR;
  return 0;
}
