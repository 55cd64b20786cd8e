#pragma once

#include <cstdint>

// The message window as the frame draws it over the stage: the window fade, the window with its
// text, face, name plate and quick buttons, and the click-wait icon.

struct WindowAlphas {
  int32_t window = 0;  // the window pictures
  int32_t text = 0;    // the text, the face, the name and the pictures over them
};

// One step of a running fade a frame, whatever gFramesBehind says; its last frame lands on the
// target and, fading in, sets SysWindowVisible. The alphas of this frame.
WindowAlphas AdvanceWindowFade();

// The window block, while the window is visible or fading. Leaves the draw alpha at 255.
void DrawWindowBlock(const WindowAlphas& alphas);

// Where the speaker's name plate and name canvas lie on the game screen: the plate only while the
// name has no box of its own, the canvas on it then, else by the window.
struct NamePlatePlacement {
  bool with_plate = false;
  int64_t plate_x = 0;
  int64_t plate_y = 0;
  int64_t canvas_x = 0;
  int64_t canvas_y = 0;
};
NamePlatePlacement PlaceNamePlate();

// The click-wait icon's animation: frames since the last change and the frame reached.
struct ClickWaitAnim {
  int32_t tick = 0;
  int32_t frame = 0;
};
inline ClickWaitAnim gClickWaitAnim;

// Advances and draws the icon on a fully shown page the script waits on; the draw alpha is 255
// afterwards.
void DrawClickWaitIcon();
