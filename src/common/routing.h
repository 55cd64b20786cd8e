#pragma once

#include <cstdint>

// The values that decide which screen gets input, per-frame work and drawing. Each screen sets its
// own value when it opens and puts it back when it closes; the frame loop only reads them.

// Scene: 0 halted, 1 script text, 2 choice, 3 click map, 4 battle, 5 extras view, 7 staff roll,
// 9 selection tree.
inline int32_t gSceneMode = 0;
// Overlay in front of the scene (0 none): 1 message window hidden, 2 backlog list, 3 backlog
// page-back, 4 settings, 5 save/load, 7 panic picture.
inline int32_t gOverlayScreen = 0;
// The open confirmation dialog (0 none); in front of everything.
inline int32_t gConfirmKind = 0;
// The open system popup or menu bar (0 none).
inline int32_t gPopupKind = 0;
// What the script waits for (0 runs).
inline int32_t gWaitState = 0;
// A transition or other effect in progress (1 forced, 2 cancellable by a click).
inline int32_t gEffectRunning = 0;
// An emotion symbol holds the script until its animation halts.
inline int32_t gManpuHold = 0;
