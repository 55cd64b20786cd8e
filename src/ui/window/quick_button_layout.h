#pragma once

#include <cstdint>

// Where the quick buttons sit, from the configuration record.

// Button positions count from the window's corner (S184, S185), or from the game screen's when
// the record places them on the screen.
struct QuickButtonOrigin {
  int64_t x = 0;
  int64_t y = 0;
};
QuickButtonOrigin QuickButtonWindowOffset();

// Button n's (1..16) top-left corner from that origin.
int32_t QuickButtonX(int n);
int32_t QuickButtonY(int n);

// The saving and loading buttons 5..8, which a scene replay leaves out.
bool IsReplayHiddenButton(int n);

// The end button 11 while a game is in play (S1 = 1): neither drawn nor taking the pointer.
bool IsHiddenInPlay(int n);
