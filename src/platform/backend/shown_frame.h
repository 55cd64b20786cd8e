#pragma once

#include <cstdint>

#include "platform/back_buffer.h"

// What the window showed last, kept so that an unchanged frame is neither uploaded nor presented
// again. The picture itself is not kept, only its size and a 64-bit hash of its pixels: a hash that
// no change of a single pixel can keep, and that other changes keep with a chance of one in 2^64.
class ShownFrame {
 public:
  // True when nothing is kept or the view's pixels differ from the picture kept. A view of a back
  // buffer generation found equal before is the same picture without a comparison.
  bool Differs(const PixelView& view, uint64_t generation);
  void Keep(const PixelView& view, uint64_t generation);
  // The window has to be drawn again whatever the next picture is (exposed, resized, reset).
  void Forget();

 private:
  // The hash of the view, computed once for a generation.
  uint64_t HashOf(const PixelView& view, uint64_t generation);

  uint64_t hash_ = 0;
  int width_ = 0;
  int height_ = 0;
  uint64_t generation_ = 0;
  bool kept_ = false;
  uint64_t hashed_generation_ = 0;
  uint64_t last_hash_ = 0;
  bool hashed_ = false;
};
