#pragma once

#include <array>
#include <functional>
#include <string_view>

// The screen modes are not built yet: the game stays in the window the library opened, and these
// calls change nothing but say so, once a run, on stderr.

// Switches between window (0), full screen (1) and the maximised borderless window (2).
void SetScreenMode(int mode);
// From the maximised borderless window back to a window at the game size.
void LeaveMaximizedWindow();

// The stand-ins above, listed with the calls still unbound so that nothing unbuilt hides.
inline constexpr std::array<std::string_view, 2> kScreenModeStandIns = {
    "core.SetScreenMode", "core.LeaveMaximizedWindow"};

// Test hooks: when set, each runs in place of its call.
inline std::function<void(int mode)> gSetScreenModeTestHook;
inline std::function<void()> gLeaveMaximizedWindowTestHook;
