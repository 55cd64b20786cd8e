#pragma once

#include <functional>

// The screen modes are not built yet: the game stays in the window the library opened, and these
// calls change nothing until they are.

// Switches between window (0), full screen (1) and the maximised borderless window (2).
void SetScreenMode(int mode);
// From the maximised borderless window back to a window at the game size.
void LeaveMaximizedWindow();

// Test hooks: when set, each runs in place of its call.
inline std::function<void(int mode)> gSetScreenModeTestHook;
inline std::function<void()> gLeaveMaximizedWindowTestHook;
