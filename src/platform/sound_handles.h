#pragma once

#include <string>

// Sound handles: a file decoded whole at load, played through the mixer. A handle is -1 for
// none; a deleted or never-made handle is inert (every call returns -1).

enum SoundPlayType {
  DX_PLAYTYPE_BACK = 1,  // once, in the background
  DX_PLAYTYPE_LOOP = 3,  // again and again, each time from the loop position to the end
};

// Ogg Vorbis, MP3 or PCM WAV, read through the file-operation table; -1 when the file is
// missing or does not decode.
int LoadSoundMem(const std::string& path);
// From the top when top_position_flag is 1, else from where StopSoundMem left it. -1 for a bad
// handle or play type, or when no audio device runs.
int PlaySoundMem(int handle, int play_type, int top_position_flag = 1);
// Stops keeping the position.
int StopSoundMem(int handle);
int DeleteSoundMem(int handle);
// 1 while the sound plays (as far as the device has taken it), 0 when not, -1 for a bad handle.
int CheckSoundMem(int handle);
// 0..255 (values outside clamp), see SoundVolumeGain; takes effect at once while playing.
int ChangeVolumeSoundMem(int volume, int handle);
// Where a looping sound starts again, in milliseconds from its start; a position at or past
// the end loops from the start. -1 for a negative position.
int SetLoopPosSoundMem(int milliseconds, int handle);
