#pragma once

#include <functional>

// Switches between window (0), full screen (1) and the maximised borderless window (2), choosing
// the display mode and the letterbox origins and storing the mode as "CFG_SCR". 0 when the mode
// is in force (also when it already was), 1 when the switch failed: the old mode then stays
// whole, or, when it was already left, the game ends in a window.
int SetScreenMode(int mode);
// From full screen back to a window at the game size.
void LeaveFullScreen();
// From the maximised borderless window back to a window at the game size (the caller sets
// gScreenMode).
void LeaveMaximizedWindow();
// gLetterboxFlags from the origins.
void UpdateLetterboxFlags();

// Test hooks: when set, each runs in place of its call (SetScreenMode then returns 0).
inline std::function<void(int mode)> gSetScreenModeTestHook;
inline std::function<void()> gLeaveMaximizedWindowTestHook;
