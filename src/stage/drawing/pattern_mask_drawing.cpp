#include "stage/drawing/pattern_mask_drawing.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/soft_image.h"
#include "stage/transitions/screen_transition.h"

namespace {

struct PatternBytes {
  uint8_t* bytes = nullptr;  // null when there is no 8-bit pattern image
  int width = 0;
  int height = 0;
};

// The pattern image's bytes and size. The image is made at the game screen's size; its own size
// bounds every write all the same.
PatternBytes Pattern() {
  PatternBytes pattern;
  int image = gTransition.pattern_image;
  if (ReadSoftImagePixels(image, nullptr, nullptr)) return pattern;  // a 32-bit image
  if (GetSoftImageSize(image, &pattern.width, &pattern.height) != 0) return pattern;
  pattern.bytes = static_cast<uint8_t*>(GetImageAddressSoftImage(image));
  return pattern;
}

void Fill(const PatternBytes& pattern, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
          int32_t value) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int left = std::clamp(x1, 0, pattern.width), right = std::clamp(x2, 0, pattern.width);
  int top = std::clamp(y1, 0, pattern.height), bottom = std::clamp(y2, 0, pattern.height);
  for (int y = top; y < bottom; ++y) {
    uint8_t* row = pattern.bytes + static_cast<size_t>(y) * pattern.width;
    std::fill(row + left, row + right, static_cast<uint8_t>(value));
  }
}

}  // namespace

void FillMaskRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  PatternBytes pattern = Pattern();
  if (pattern.bytes) Fill(pattern, x1, y1, x2, y2, value);
}

void DrawMaskLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  PatternBytes pattern = Pattern();
  if (!pattern.bytes) return;
  if (y1 == y2) {
    if (y1 >= 0 && y1 < pattern.height) Fill(pattern, x1, y1, x2, y1 + 1, value);
  } else if (x1 == x2) {
    if (x1 >= 0 && x1 < pattern.width) Fill(pattern, x1, y1, x1 + 1, y2, value);
  }
}
