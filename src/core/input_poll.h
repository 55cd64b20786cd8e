#pragma once

#include <functional>

// Reads every input source once per frame, in a fixed order — a dropped file; then, while the
// window is active, the window menu, the window size, the pointer, button presses then releases,
// the wheel and the keys — and hands each new event to the screen in front. True when an event
// was used: the poll ends there and the frame only draws. An edge not yet handed out when the
// poll ends (a release after a used press, a key after a used key) is handed out next frame.
bool PollInput();

// Test hook: when set, it runs in place of PollInput.
inline std::function<bool()> gPollInputTestHook;
