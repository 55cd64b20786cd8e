/*
 * Storage and the two canvas operations of a 32-bit bitmap. FillRect writes the brush colour into
 * a clipped rectangle, and TextOut hands the pixels to DrawTextRun with a pitch of width × 4.
 */
#include "platform/work_bitmap.h"

#include <algorithm>

#include "platform/text/text_run.h"

// Negative sizes become 0, giving an empty pixel buffer.
TBitmap::TBitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      canvas_(*this) {}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, bitmap_.width_);
  bottom = std::min(bottom, bitmap_.height_);
  for (int y = top; y < bottom; ++y) {
    uint8_t* pixel = bitmap_.ScanLine(y) + left * 4;
    for (int x = left; x < right; ++x, pixel += 4) {
      // Bytes go in B, G, R order; the fourth byte of each pixel is left as it was.
      pixel[0] = static_cast<uint8_t>(brush_color);
      pixel[1] = static_cast<uint8_t>(brush_color >> 8);
      pixel[2] = static_cast<uint8_t>(brush_color >> 16);
    }
  }
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  PixelTarget target{bitmap_.pixels_.data(), bitmap_.width_, bitmap_.height_, bitmap_.width_ * 4};
  DrawTextRun(target, x, y, text, ToFontRequest(font), font.color);
}
