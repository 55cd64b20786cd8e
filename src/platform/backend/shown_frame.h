#pragma once

#include <cstdint>
#include <vector>

#include "platform/back_buffer.h"

// The last picture the window showed, kept so that an unchanged frame is neither uploaded nor
// presented again.
class ShownFrame {
 public:
  // True when nothing is kept or the view's pixels differ from the picture kept.
  bool Differs(const PixelView& view) const;
  void Keep(const PixelView& view);
  // The window has to be drawn again whatever the next picture is (exposed, resized, reset).
  void Forget();

 private:
  std::vector<uint8_t> pixels_;  // rows of width x 4 bytes
  int width_ = 0;
  int height_ = 0;
  bool kept_ = false;
};
