#pragma once

#include <array>
#include <cstdint>
#include <functional>

// The key state as the screens were last told, per key code.
inline std::array<char, 256> gDeliveredKeys{};

// Reads every input source once per frame, in a fixed order — a dropped file; then, while the
// window is active, the window menu, the window size, the pointer, button presses then releases,
// the wheel and the keys — and hands each new event to the screen in front. True when an event
// was used: the poll ends there and the frame only draws. An edge not yet handed out when the
// poll ends (a release after a used press, a key after a used key) is handed out next frame.
bool PollInput();

// While a command's blocking animation runs its own frames, PollInput hands out no event: a load,
// a dropped script or the return to script mode would change the script under the command, whose
// ending then stores a stale pc. The edges wait for the first poll after it.
inline int32_t gInputHeldBack = 0;

// Holds input back for its lifetime.
class InputHoldBack {
 public:
  InputHoldBack() { ++gInputHeldBack; }
  ~InputHoldBack() { --gInputHeldBack; }
  InputHoldBack(const InputHoldBack&) = delete;
  InputHoldBack& operator=(const InputHoldBack&) = delete;
};

// Test hook: when set, it runs in place of PollInput.
inline std::function<bool()> gPollInputTestHook;
