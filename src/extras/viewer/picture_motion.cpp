/*
 * Integer arithmetic for the picture viewer: pan speeds and per-axis clamping, per-mille zoom
 * steps, a centre nudged until a zoomed picture covers the screen, and the rectangles of the
 * zoom-in from a thumbnail. The functions keep no state; the caller stores the offsets, zoom and
 * centre and passes them back each frame.
 */
#include "extras/viewer/picture_motion.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kNudgeLimit = 500;

// Products of sizes and per-mille zooms can pass 32 bits.
int32_t Scale(int64_t length, int32_t zoom) {
  // Example: a length of 3000 at zoom 900 gives 2700; the division truncates toward zero.
  return static_cast<int32_t>(length * zoom / 1000);
}

}  // namespace

int32_t PanSpeed(int32_t d) {
  // Example: d = -75 gives distance 75, which falls in the 70..89 band, so the speed is 8 and the
  // result is -8.
  int32_t distance = std::abs(d);
  int32_t speed = distance < 30    ? 0
                  : distance < 50  ? 2
                  : distance < 70  ? 4
                  : distance < 90  ? 8
                  : distance < 110 ? 16
                                   : 32;
  return d < 0 ? -speed : speed;
}

int32_t StepPanOffset(int32_t offset, int32_t speed, int32_t screen, int32_t picture) {
  // Example: screen 600 and picture 1000 allow offsets -400..0, so the picture's edge never pulls
  // inside the screen.
  if (picture < screen) return offset;
  return std::clamp(offset + speed, screen - picture, 0);
}

int32_t FitZoom(int32_t screen_w, int32_t picture_w) {
  // Example: screen 800 and picture 1600 give 500.
  return static_cast<int32_t>(int64_t{screen_w} * 1000 / picture_w);
}

int32_t WheelZoom(int32_t zoom, bool up, int32_t screen_w, int32_t picture_w) {
  if (!up) return std::min(zoom + 100, 1000);
  zoom -= 100;
  // Example: zoom 600, picture 1000 and screen 800 give 500 after the step; 500 is less than 800,
  // so the zoom becomes FitZoom, 800.
  if (Scale(picture_w, zoom) < screen_w) zoom = FitZoom(screen_w, picture_w);
  return zoom;
}

ZoomView NudgeZoomCentre(int32_t centre_x, int32_t centre_y, int32_t zoom, int32_t picture_w,
                         int32_t picture_h, int32_t screen_w, int32_t screen_h) {
  ZoomView view{centre_x, centre_y, {}};
  for (int step = 0; step < kNudgeLimit; ++step) {
    ViewerRect& r = view.rect;
    r.left = screen_w / 2 - Scale(view.centre_x, zoom);
    r.top = screen_h / 2 - Scale(view.centre_y, zoom);
    r.right = screen_w / 2 + Scale(int64_t{picture_w} - view.centre_x, zoom);
    r.bottom = screen_h / 2 + Scale(int64_t{picture_h} - view.centre_y, zoom);
    // The gaps are fixed in order: left, top, right, bottom. When the zoomed picture is narrower
    // or shorter than the screen, opposite gaps keep pushing the centre back and forth, and only
    // the step limit ends the loop.
    if (r.left >= 1) {
      ++view.centre_x;
    } else if (r.top >= 1) {
      ++view.centre_y;
    } else if (r.right < screen_w) {
      --view.centre_x;
    } else if (r.bottom < screen_h) {
      --view.centre_y;
    } else {
      break;
    }
  }
  return view;
}

ViewerRect ZoomInRect(int32_t s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t screen_w,
                      int32_t screen_h) {
  // s = 16 gives the whole screen. Example with s = 8, x = 100, w = 200 and screen_w = 800: left
  // is 50 and right is (800 - 300) * 8 / 16 + 300 = 550.
  return {x * (16 - s) / 16, y * (16 - s) / 16, (screen_w - x - w) * s / 16 + x + w,
          (screen_h - y - h) * s / 16 + y + h};
}
