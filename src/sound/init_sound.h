#pragma once

// The start-up reset of the sound, after the sound device started (or failed to): every channel
// empty, the default volumes where the stored settings hold none, the music streamer started.
// Nothing is heard before the first sound update.
void InitSound();
