#include "stage/transitions/transition_mask.h"

#include <algorithm>
#include <cstddef>

#include "core/config/game_config.h"
#include "platform/date_time.h"
#include "platform/soft_image.h"
#include "stage/drawing/pattern_mask_drawing.h"
#include "stage/transitions/screen_transition.h"

namespace {

constexpr int32_t kTile = 40;

int32_t RandomByte() {
  return NextRandom() & 0xFF;
}

// Rows ramping alternately from the top (even rows) and the bottom. Rows that the alternation
// skips on an odd height keep the bottom ramp's value.
void RampRows(int32_t width, int32_t height) {
  for (int32_t k = 0; k < height; ++k)
    DrawMaskLine(0, k, width, k, (height - 1 - k) * 255 / height);
  for (int32_t i = 0; i < height; i += 2) {
    int32_t value = i * 255 / height;
    DrawMaskLine(0, i, width, i, value);
    DrawMaskLine(0, height - 1 - i, width, height - 1 - i, value);
  }
}

void RampColumns(int32_t width, int32_t height) {
  for (int32_t k = 0; k < width; ++k) DrawMaskLine(k, 0, k, height, (width - 1 - k) * 255 / width);
  for (int32_t i = 0; i < width; i += 2) {
    int32_t value = i * 255 / width;
    DrawMaskLine(i, 0, i, height, value);
    DrawMaskLine(width - 1 - i, 0, width - 1 - i, height, value);
  }
}

void RandomPixels(int image, int32_t width, int32_t height) {
  auto* bytes = static_cast<uint8_t*>(GetImageAddressSoftImage(image));
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(RandomByte());
}

void RandomBlocks(int32_t size, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; y += size) {
    for (int32_t x = 0; x < width; x += size) FillMaskRect(x, y, x + size, y + size, RandomByte());
  }
}

void RandomRows(int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) DrawMaskLine(0, y, width, y, RandomByte());
}

// 40-pixel tiles in bands along the anti-diagonals: tile (c, r) gets (c + r) x 255 / n, n the
// number of bands, so the band reaches 255 at the bottom-right corner. Partial tiles at the right
// and bottom edges count as whole ones.
void DiagonalTiles(int32_t width, int32_t height) {
  int32_t bands = std::max((width + height) / kTile, 1);
  for (int32_t r = 0; r * kTile < height; ++r) {
    for (int32_t c = 0; c * kTile < width; ++c) {
      int32_t value = std::min((c + r) * 255 / bands, 255);
      FillMaskRect(c * kTile, r * kTile, (c + 1) * kTile, (r + 1) * kTile, value);
    }
  }
}

// A left-to-right ramp in vertical strips of width / 255 pixels, at least one.
void RampStrips(int32_t width, int32_t height) {
  int32_t strip = std::max(width / 255, 1);
  for (int32_t x = 0; x < width; x += strip) FillMaskRect(x, 0, x + strip, height, x * 255 / width);
}

}  // namespace

void MakeTransitionMask(int32_t pattern) {
  ScreenTransition& t = gTransition;
  int32_t width = gScreenWidth, height = gScreenHeight;
  DeleteSoftImage(t.pattern_image);
  t.pattern_image = MakePAL8ColorSoftImage(width, height);
  if (t.pattern_image == -1) return;
  for (int i = 0; i < 256; ++i) SetPaletteSoftImage(t.pattern_image, i, i, i, i, 0);
  switch (pattern) {
    case 0:
      RampRows(width, height);
      break;
    case 1:
      RampColumns(width, height);
      break;
    case 2:
      RandomPixels(t.pattern_image, width, height);
      break;
    case 3:
      RandomBlocks(4, width, height);
      break;
    case 4:
      RandomBlocks(16, width, height);
      break;
    case 5:
      RandomBlocks(64, width, height);
      break;
    case 6:
    case 7:
      RandomRows(width, height);
      break;
    case 8:
      DiagonalTiles(width, height);
      break;
    case 9:
      RampStrips(width, height);
      break;
    default:
      break;
  }
}
