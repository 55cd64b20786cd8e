#pragma once

#include <functional>

// Composes one whole frame on the back buffer, in a fixed order: the device probe; a running
// frame animation or the panic picture alone; else the scene's own screen or the stage (layers,
// message window, click-wait icon), the overlay screen, the dialog and popup, the transition; the
// letterbox bars last. Sets gFramesBehind back to 0. The caller presents it.
void DrawScreen();

// The black bars around a letterboxed game screen; the top bar gives way to an open popup.
void DrawLetterbox();

// Test hook: when set, it runs in place of DrawScreen.
inline std::function<void()> gDrawScreenTestHook;
