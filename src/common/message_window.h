#pragma once

#include <cstdint>
#include <string>

#include "common/image_pair.h"

// The message window's pictures, size and fade, loaded and switched by the message window and
// drawn (the fade advanced) by the stage's frame composition.

struct TextWindowImages {
  ImagePair window;       // "sys_tw", tinted by the window colour setting
  ImagePair window_over;  // "sys_tw2", drawn over the text
  ImagePair face_frame;   // "sys_tw_face", drawn over the face
  int parts_image = -1;   // "win_parts", a soft image only
  ImagePair name_plate;   // "sys_np"
  ImagePair name_canvas;  // the speaker's name, drawn by the message engine
  ImagePair click_wait;   // "sys_clickw": the click-wait icon's frames side by side
  int32_t click_wait_frame_width = 0;
  int32_t click_wait_frame_height = 0;
};
inline TextWindowImages gTextWindowImages;

// The picture of window kind 2, named by the script.
inline std::string gCustomWindowImage;

// Of the current window kind.
struct TextWindowSize {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;  // character pitch
  int32_t line_height = 0;
};
inline TextWindowSize gTextWindowSize;

// The window fades in and out over whole frames; 0xFFFF is fully shown.
inline constexpr int32_t kWindowFadeShown = 0xFFFF;
struct WindowFade {
  int32_t level = 0;
  int32_t step = 0;  // added each frame
  int32_t frames_left = 0;
  int32_t target = 0;  // the level the last frame lands on exactly
};
inline WindowFade gWindowFade;

// The panic picture's graph while the panic overlay shows; -1 otherwise.
inline int gPanicGraph = -1;
