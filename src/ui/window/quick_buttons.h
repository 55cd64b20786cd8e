#pragma once

#include <array>
#include <cstdint>

#include "common/image_pair.h"

// The sixteen quick buttons laid over the message window, numbered 1..16, with their pictures
// "SYS_QBnnA" (normal), "B" (hover) and "C" (on), and what the pointer does to them.

inline constexpr int kQuickButtonCount = 16;

enum QuickButtonState : int32_t {
  kQuickButtonAbsent = -1,  // no "A" picture: never drawn or hit
  kQuickButtonNormal = 0,
  kQuickButtonHovered = 1,
  kQuickButtonOn = 2,  // pressed, or lit while its mode is on
};

struct QuickButton {
  std::array<ImagePair, 3> pictures;  // by state: normal, hovered, on
  int32_t state = kQuickButtonAbsent;
  int32_t width = 0;  // of the normal picture
  int32_t height = 0;
  int32_t zoom = 0;  // hover growth, 0 up to gQuickButtonGrowLimit
};

struct QuickButtons {
  std::array<QuickButton, kQuickButtonCount> buttons;  // button n at n - 1
  ImagePair hover_overlay;                             // "SYS_QB_ON"
  ImagePair hover_overlay_2;                           // "SYS_QB_ON2", over button 2
  int32_t hovered = 0;                                 // 0 none
};
inline QuickButtons gQuickButtons;

// From the system definitions: style 1 shows a hovered button by an overlay picture drawn at the
// overlay offset instead of its hover picture, which style 0 draws at that offset.
inline int32_t gQuickButtonType = 0;
inline int32_t gQuickButtonOverlayX = 0;
inline int32_t gQuickButtonOverlayY = 0;

QuickButton& QuickButtonAt(int n);

// The buttons' and overlays' pictures with their graphs; a button without its "A" picture is
// absent.
void LoadQuickButtons();
// The graphs made again from the kept pictures, after the device lost them.
void RebuildQuickButtonGraphs();

// The hover state under the pointer, with the buttons lit by skip and auto mode; a button that
// becomes hovered plays system sound 4.
void HitTestQuickButtons();
// True when a quick button under the pointer took the press and ran its action.
bool ClickQuickButton(int buttons);

// The buttons over the window, every y moved by y_offset; hovered ones grow, shrinking back after.
void DrawQuickButtons(int y_offset);
