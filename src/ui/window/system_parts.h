#pragma once

#include <array>

#include "common/image_pair.h"

// The system pictures loaded once at start-up and again at a screen-state restore: the message
// window's parts, the quick buttons, the backlog list's parts and the choice buttons.

// "sys_bl_bar", "sys_bl_cur", the up, down, scroll-bar and end pairs, "sys_bl_line".
inline constexpr int kBacklogPartCount = 11;
inline std::array<ImagePair, kBacklogPartCount> gBacklogParts;

// "sys_sel" (a frame built from the window parts when missing) and "sys_sel2"; the choice screen
// makes their graphs.
struct ChoiceButtonImages {
  ImagePair normal;
  ImagePair hovered;
};
inline ChoiceButtonImages gChoiceButtonImages;

// Loads every system picture, makes the name canvas, switches to the normal window and clears
// the page. The pictures the window block draws get their graphs at once.
void LoadSystemParts();
