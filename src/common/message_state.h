#pragma once

#include <cstdint>
#include <string>

// The message page's play state, written by the message engine, input and the script, and read
// by the frame loop and the stage.

// 0 when the page is fully shown; non-zero while its text is still being revealed.
inline int32_t gTextState = 0;
// Auto mode: the auto factor, 0 off.
inline int32_t gAutoMode = 0;
// Frames the auto mode still waits on a fully shown page; 0 waits for a click.
inline int32_t gAutoWait = 0;
// Skip mode: pages go by without waiting.
inline int32_t gSkipMode = 0;
// Read-skip chosen by the player: skip mode resumes by itself at text already read.
inline int32_t gReadSkip = 0;
// 1 while skip mode was started by holding Ctrl; releasing it ends skip mode.
inline int32_t gSkipKeyHeld = 0;
// A click tag in the page: 0 idle, 1 waiting for a click, 2 clicked.
inline int32_t gClickTagState = 0;
// The name of the voice CV started last.
inline std::string gLastVoice;

// The speaker's name plate: 0 hidden, 1 shown, 2 shown until the next text line clears it.
inline int32_t gNamePlateState = 0;
// The speaker's name shown on the plate.
inline std::string gSpeakerName;

// What the backlog records with the current page: its speaker (set by the speaker lines) and its
// voice names joined by ",".
inline std::string gBacklogSpeaker;
inline std::string gBacklogVoices;
