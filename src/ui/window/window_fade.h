#pragma once

// The message window's fades, counted in whole frames of the display (the duration divided by
// the refresh rate); the frame's composition advances them. Under two frames, or while skipping,
// the window shows or goes at once.

// From the current level up to fully shown; nothing while the window is already visible.
void StartWindowFadeIn(int duration_ms);
// Down to hidden; the window counts as hidden from the start. Nothing when it is hidden already
// and no fade runs.
void StartWindowFadeOut(int duration_ms);
// Frames of a fade are left; the script waits meanwhile.
bool IsMessageWindowFading();
