#pragma once

#include <cstdint>
#include <string>

// The streamed-music player: one track of the music archive at a time through a four-second
// streaming buffer, refilled a second at a time from the sound update while the other three
// seconds play.

// The streamer started (a sound device runs); without it no music plays.
inline uint8_t gDirectSoundReady = 0;
// 0 no stream, 1 playing, 2 paused.
inline int32_t gBgmStreamState = 0;
// 1 once the stream has jumped back to its loop start.
inline int32_t gWadyLoopPassed = 0;

// At start-up, on the started sound device.
void InitDirectSound();

// Stops the stream playing now and plays the track at `offset` of the archive `file_name`: the
// first four seconds at once, looping round the loop, or once when the track is shorter. A file
// that does not open or a header the player refuses is reported and plays nothing.
void PlayWady(const std::string& file_name, int32_t offset);

// Each sound update: the fade-out's progress, then the seconds the play cursor has left.
void StreamWady();
void StopWadyStream();

// The attenuation the stream gets from the master and music volumes, the fade, the window's focus
// and the panic picture, in hundredths of a decibel; SetWadyVolume hands it to the buffer.
int32_t WadyVolume();
void SetWadyVolume();

// Starts a fade-out that advances by `rate` thousandths per update and ends the stream once past
// the whole; 0 starts none.
void SetWadyFadeRate(int32_t rate);

// For the sound switches and the music room.
bool WadyBufferExists();
// A playing stream stops where it is (state 2).
void PauseWadyStream();
// A stream with a buffer plays on from where it stopped (state 1).
void ResumeWadyStream();
