#pragma once

#include <cstdint>

// The values that decide which screen gets input, per-frame work and drawing. Each screen sets its
// own value when it opens and puts it back when it closes; the frame loop only reads them.

// The scene (gSceneMode). No screen sets 6 or 8; the return to script mode ends them all the same.
inline constexpr int32_t kSceneHalted = 0;  // after a block-nest or return error
inline constexpr int32_t kSceneScript = 1;  // script text
inline constexpr int32_t kSceneChoice = 2;
inline constexpr int32_t kSceneClickMap = 3;
inline constexpr int32_t kSceneBattle = 4;
inline constexpr int32_t kSceneView = 5;  // extras view
inline constexpr int32_t kSceneStaffRoll = 7;
inline constexpr int32_t kSceneBlank = 8;    // draws nothing but the letterbox
inline constexpr int32_t kSceneSelTree = 9;  // selection tree
inline constexpr int32_t kSceneTitle = 10;   // the title's own scene
inline int32_t gSceneMode = kSceneHalted;

// The overlay in front of the scene (gOverlayScreen).
inline constexpr int32_t kOverlayNone = 0;
inline constexpr int32_t kOverlayWindowHidden = 1;  // the message window hidden
inline constexpr int32_t kOverlayBacklogList = 2;
inline constexpr int32_t kOverlayBacklogPageBack = 3;
inline constexpr int32_t kOverlaySettings = 4;
inline constexpr int32_t kOverlaySaveLoad = 5;
inline constexpr int32_t kOverlayTitle = 6;  // the title's own overlay
inline constexpr int32_t kOverlayPanicPicture = 7;
inline int32_t gOverlayScreen = kOverlayNone;
// The open confirmation dialog (0 none); in front of everything.
inline int32_t gConfirmKind = 0;
// The open system popup or menu bar (0 none).
inline int32_t gPopupKind = 0;
// What the script waits for (gWaitState); the frame or a click ends the wait.
inline constexpr int32_t kWaitNone = 0;  // the script runs
inline constexpr int32_t kWaitPage = 1;  // a shown page: a click reveals the rest or clears it
inline constexpr int32_t kWaitClick = 2;
inline constexpr int32_t kWaitVoice = 3;        // until the voice ends
inline constexpr int32_t kWaitSoundEffect = 4;  // until the sound effect ends
inline constexpr int32_t kWaitVoiceAndSoundEffect = 5;
inline constexpr int32_t kWaitZoom = 7;  // until the background zoom ends; a click is swallowed
inline int32_t gWaitState = kWaitNone;
// A transition or other effect in progress (1 forced, 2 cancellable by a click).
inline int32_t gEffectRunning = 0;
// An emotion symbol holds the script until its animation halts.
inline int32_t gManpuHold = 0;
