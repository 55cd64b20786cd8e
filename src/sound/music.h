#pragma once

#include <cstdint>

// The music track: a stream of the music archive or, where the title ships Ogg music, an Ogg
// file played by the library.

// The Ogg track's sound handle, -1 none.
inline int32_t gBgmSoundHandle = -1;
// The Ogg fade-out: a counter from 3000 down by the rate each update, 0 when none runs.
inline int32_t gBgmFadeCounter = 0;
inline int32_t gBgmFadeRate = 0;

// Starts track n; 0 stops the music; the track playing now goes on; a number with no track stops
// the music and becomes current, so that the next real track starts afresh. A track the title
// lacks is reported ("BGM: NAME がない"); numbers below 1 name none (the extras pass -500 to
// silence the music) and are not.
void PlayBgm(int n);
// PlayBgm of a track the engine plays of itself (the selection tree's), which a title may do
// without: a missing one is not reported.
void PlayOwnBgm(int n);
// Fades the music out by `rate` per update and ends it; no track is current any more.
void StartBgmFadeOut(int rate);
// Stops and frees the Ogg track and ends its fade.
void DeleteOggBgm();
