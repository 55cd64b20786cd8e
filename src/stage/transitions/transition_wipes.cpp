#include "stage/transitions/transition_wipes.h"

#include <algorithm>

#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "platform/draw.h"

namespace {

constexpr int32_t kColumnWidth = 32;
constexpr int32_t kRowHeight = 24;

// The old picture's rectangle drawn where it lay on the game screen.
void DrawOldRect(int old_picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  DrawRectGraph(gScreenOriginX + x, gScreenOriginY + y, x, y, width, height, old_picture, 0);
}

// The midpoint walk over a circle of radius r about (cx, cy): span(row, half) for each row the
// walk reaches within the screen's upper and lower halves, with the circle's half-width there.
template <typename Span>
void WalkCircle(int32_t r, int32_t cx, int32_t cy, Span span) {
  int32_t x = r, y = 0, d = r;
  while (x >= y) {
    if (y <= cy) {
      int32_t half = std::min(x, cx);
      span(cy - y, half);
      span(cy + y, half);
    }
    if (x <= cy) {
      int32_t half = std::min(y, cx);
      span(cy - x, half);
      span(cy + x, half);
    }
    d -= 2 * y - 1;
    y += 1;
    if (d < 0) {
      d += 2 * (x - 1);
      x -= 1;
    }
  }
}

}  // namespace

void DrawColumnWipe(int old_picture, int32_t e, bool from_right) {
  for (int32_t c = 0; c < gScreenWidth / kColumnWidth; ++c) {
    int32_t width = std::min(kColumnWidth - e + c, kColumnWidth);
    int32_t x = from_right ? gScreenWidth - width - kColumnWidth * c : kColumnWidth * c;
    DrawOldRect(old_picture, x, 0, width, gScreenHeight);
  }
}

void DrawRowWipe(int old_picture, int32_t e) {
  for (int32_t r = 0; r < gScreenHeight / kRowHeight; ++r) {
    int32_t height = std::min(kRowHeight - e + r, kRowHeight);
    DrawOldRect(old_picture, 0, kRowHeight * r, gScreenWidth, height);
  }
}

void DrawOutsideCircle(int old_picture, int32_t r) {
  int32_t width = gScreenWidth, height = gScreenHeight, cx = width / 2, cy = height / 2;
  if (cy - r > 0) {
    DrawOldRect(old_picture, 0, 0, width, cy - r);
    DrawOldRect(old_picture, 0, height + r - cy, width, cy - r);
  }
  WalkCircle(r, cx, cy, [&](int32_t row, int32_t half) {
    DrawOldRect(old_picture, 0, row, cx - half, 1);
    DrawOldRect(old_picture, width - (cx - half), row, cx - half, 1);
  });
}

void DrawInsideCircle(int old_picture, int32_t r) {
  int32_t cx = gScreenWidth / 2, cy = gScreenHeight / 2;
  WalkCircle(r, cx, cy, [&](int32_t row, int32_t half) {
    DrawOldRect(old_picture, cx - half, row, 2 * half, 1);
  });
}
