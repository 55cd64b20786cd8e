#pragma once

// Hands one pointer event to the screen in front: a confirmation dialog, the system popup, the
// overlay screen, then the scene. The press, release and wheel handlers return true when the
// event was used, which ends the input poll.

// `buttons` holds only the newly pressed bits (bit 0 left, bit 1 right). Esc arrives as 2 and
// Enter as 1.
bool HandleMousePress(int buttons);
// `buttons` holds only the newly released bits.
bool HandleMouseRelease(int buttons);
// A move never ends the poll.
void HandleMouseMove();
// Reads gWheelDelta.
bool HandleWheel();

// Whether the pointer lies on the game screen (not on a letterbox bar or outside the window).
bool PointerInGameScreen();
