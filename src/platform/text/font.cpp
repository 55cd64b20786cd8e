/*
 * Converts point sizes to pixels for a fixed 96 dpi screen.
 */
#include "platform/font.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kScreenPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

}  // namespace

int GetDeviceCaps(DeviceCap cap) {
  switch (cap) {
    case LOGPIXELSX:
      return kScreenPixelsPerInch;
  }
  return 0;
}

int FontEmPixels(int points) {
  if (points < 1) return 0;
  // Rounds to the nearest pixel: 12 points give (1152 + 36) / 72 = 16. The 64-bit product and the
  // clamp keep huge sizes from overflowing.
  int64_t scaled = int64_t{points} * kScreenPixelsPerInch;
  return static_cast<int>(
      std::min<int64_t>((scaled + kPointsPerInch / 2) / kPointsPerInch, INT_MAX));
}
