#pragma once

#include <functional>

// Back to plain script play with an empty stage: the popup, any overlay screen but the panic
// picture and the scene screens close, the stage is cleared, every sound stops, the wait and the
// page are cleared. Scenes 0, 1 and 7 (the staff roll) keep their value; the script position is
// untouched, so the caller decides what runs next.
void ReturnToScriptMode();

// Empties the image cache; with `full` also remakes every soft image: the message window's parts
// and the named mask picture.
void RestoreScreenState(int full);

// Test hook: when set, it runs in place of RestoreScreenState.
inline std::function<void(int full)> gRestoreScreenStateTestHook;
