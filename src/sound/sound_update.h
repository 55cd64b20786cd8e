#pragma once

// The per-frame sound update and what follows a change of the sound settings.

// Sets every sound's volume again from the settings, the focus and the panic picture.
void RefreshVolumes();

// Once per frame before input, and in every blocking idle loop: the window's focus (ramping the
// master volume back up when it returns), the Ogg fade, the background voice under the voice,
// loop fades, volumes, finished text sounds and the music stream's refill.
void UpdateSound();

// Follows the mute switches and volume sets after the settings changed: music paused or resumed,
// loop sounds and background voices stopped or brought back.
void ApplySoundSwitches();

// For the music room: the stream paused and the loop channels stopped, then both back.
void PauseWadyAndLoops();
void ResumeBgmAndLoops();
