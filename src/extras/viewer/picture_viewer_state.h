#pragma once

#include <cstdint>

// Pan modes of the picture shown.
inline constexpr int32_t kPanPlain = 0;
inline constexpr int32_t kPanUp = 1;
inline constexpr int32_t kPanDown = 2;
inline constexpr int32_t kPanRight = 3;
inline constexpr int32_t kPanLeft = 4;
inline constexpr int32_t kPanZoom = 6;

// Zoom modes: □ shows a picture at actual size, ◎ fits it to the screen width first.
inline constexpr int32_t kZoomNone = 0;
inline constexpr int32_t kZoomActual = 1;
inline constexpr int32_t kZoomFit = 2;

// The picture viewer over a gallery page.
struct CgViewer {
  int32_t step = 0;  // 0 closed; 1..16 open, the step of the opening zoom-in
  int32_t entry = 0;
  int32_t variant_index = 0;  // field of the entry's value shown next
  int picture = -1;           // graph
  int32_t picture_w = 0;
  int32_t picture_h = 0;
  int32_t plain_w = 0;  // of the last picture loaded that was no composite
  int32_t pan_mode = kPanPlain;
  int32_t pan_phase = 0;     // 1 while panning
  int32_t pan_continue = 0;  // later pan pictures keep the offsets
  int32_t offset_x = 0;
  int32_t offset_y = 0;
  int32_t speed_x = 0;
  int32_t speed_y = 0;
  int32_t zoom_mode = kZoomNone;
  int32_t zoom = 0;  // per mille; 0 until the first zoom picture of this viewing
  int32_t centre_x = 0;
  int32_t centre_y = 0;
};
inline CgViewer gCgViewer;
