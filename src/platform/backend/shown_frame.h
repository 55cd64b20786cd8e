#pragma once

#include <cstdint>
#include <vector>

#include "platform/back_buffer.h"

// The last picture the window showed, kept so that an unchanged frame is neither uploaded nor
// presented again.
class ShownFrame {
 public:
  // True when nothing is kept or the view's pixels differ from the picture kept. A view of a back
  // buffer generation found equal before is the same picture without a comparison.
  bool Differs(const PixelView& view, uint64_t generation);
  void Keep(const PixelView& view, uint64_t generation);
  // The window has to be drawn again whatever the next picture is (exposed, resized, reset).
  void Forget();

 private:
  std::vector<uint8_t> pixels_;  // rows of width x 4 bytes
  int width_ = 0;
  int height_ = 0;
  uint64_t generation_ = 0;
  bool kept_ = false;
};
