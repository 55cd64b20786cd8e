#pragma once

// The message window's three kinds: 0 the normal window picture "sys_tw", 1 full-screen text
// without a picture, 2 the script's own picture. The kind sets the window cells S184..S195
// from the configuration record and the pictures and size of the window.

inline constexpr int kNormalWindow = 0;
inline constexpr int kFullScreenText = 1;
inline constexpr int kCustomWindow = 2;

// Nothing when the kind is the current one (S803).
void SetTextWindowKind(int kind);
// "sys_tw" loaded again, tinted by the window colour setting; its graph made again when asked.
void LoadTextWindowImage(bool remake_graph);
