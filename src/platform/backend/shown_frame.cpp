#include "platform/backend/shown_frame.h"

#include <cstring>

bool ShownFrame::Differs(const PixelView& view, uint64_t generation) {
  if (!kept_ || !view.pixels || view.width != width_ || view.height != height_) return true;
  if (generation == generation_) return false;
  size_t row_bytes = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    if (std::memcmp(pixels_.data() + y * row_bytes,
                    view.pixels + static_cast<size_t>(y) * view.pitch, row_bytes) != 0)
      return true;
  }
  generation_ = generation;
  return false;
}

void ShownFrame::Keep(const PixelView& view, uint64_t generation) {
  generation_ = generation;
  width_ = view.pixels ? view.width : 0;
  height_ = view.pixels ? view.height : 0;
  size_t row_bytes = static_cast<size_t>(width_) * 4;
  pixels_.resize(row_bytes * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y)
    std::memcpy(pixels_.data() + y * row_bytes, view.pixels + static_cast<size_t>(y) * view.pitch,
                row_bytes);
  kept_ = true;
}

void ShownFrame::Forget() {
  kept_ = false;
}
