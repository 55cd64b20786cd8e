#pragma once

#include <array>
#include <cstdint>

#include "common/image_pair.h"

// The right-click popup at the mouse (hide window, skip, auto, log, quick save, quick load) and
// the menu bar that drops in at the top of a full-screen or maximised game (end, title, save, load,
// settings, window). gPopupKind (routing.h) says which is open; it takes a scene's presses first
// and is drawn last.

inline constexpr int32_t kPopupNone = 0;
inline constexpr int32_t kPopupRightClick = 1;
inline constexpr int32_t kPopupMenuBar = 2;

inline constexpr int32_t kPopupItemCount = 6;
inline constexpr int32_t kPopupWidth = 80;
inline constexpr int32_t kPopupRowHeight = 20;
inline constexpr int32_t kMenuBarHeight = 24;
inline constexpr int32_t kMenuBarItemWidth = 120;

struct SystemPopupState {
  ImagePair picture;
  int32_t hovered = 0;  // 0 none, 1..6
  std::array<bool, kPopupItemCount> enabled{};
  int32_t rows = 0;  // the popup's, 4 or 6
  int32_t x = 0;     // the popup's place on the game screen
  int32_t y = 0;
};
inline SystemPopupState gSystemPopup;

void OpenSystemPopup(int kind);
void CloseSystemPopup();
void DrawSystemPopup();
// The popup: the enabled item under the mouse is lit. No popup: the raw mouse at the top edge of a
// full-screen or maximised game drops the bar in. The bar: the raw mouse below it closes it.
void HoverSystemPopup();
// A press (bit 0 left, bit 1 right); true when it was used.
bool ClickSystemPopup(int buttons);
// An open popup or bar drawn again: its items show off while their choices are dropped.
void RepaintSystemPopup();
