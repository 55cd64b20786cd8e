#pragma once

#include <cstdint>

// The picture viewer's arithmetic: pan speeds and clamps, the wheel's zoom, the centre nudged
// until a zoomed picture covers the screen, and the zoom-in from a thumbnail.

struct ViewerRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const ViewerRect&) const = default;
};

// Pan speed from the pointer's distance d from the screen centre: 0 within 29 pixels, then
// 2, 4, 8, 16 per 20 pixels and 32 from 110, with the sign of d.
int32_t PanSpeed(int32_t d);

// One frame's pan along an axis: offset + speed within screen - picture .. 0. A picture smaller
// than the screen along the axis has no such range: its offset stays.
int32_t StepPanOffset(int32_t offset, int32_t speed, int32_t screen, int32_t picture);

// The per-mille zoom that fits a picture of width `picture_w` (above 0) to the screen width.
int32_t FitZoom(int32_t screen_w, int32_t picture_w);
// One wheel notch: up zooms out by 100 but never narrower than the screen, down zooms in by 100
// up to 1000.
int32_t WheelZoom(int32_t zoom, bool up, int32_t screen_w, int32_t picture_w);

struct ZoomView {
  int32_t centre_x = 0;
  int32_t centre_y = 0;
  ViewerRect rect;  // where the picture is drawn
};
// Nudges the centre a pixel a step, at most 500 steps, until the zoomed picture covers the
// screen; the rectangle is the one of the last position tried.
ZoomView NudgeZoomCentre(int32_t centre_x, int32_t centre_y, int32_t zoom, int32_t picture_w,
                         int32_t picture_h, int32_t screen_w, int32_t screen_h);

// Step s (1..16) of the growth from the thumbnail at (x, y), w x h, to the whole screen.
ViewerRect ZoomInRect(int32_t s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t screen_w,
                      int32_t screen_h);
