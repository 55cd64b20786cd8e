#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The short sounds: the voice channel, the one sound-effect channel and the ring of system
// sounds, with the lookup of voice and sound-effect files in the folder archives. Every handle
// is a sound handle of the library, -1 when the channel is empty.

inline int32_t gVoiceHandle = -1;
// The character factor of the voice last started (256 = unscaled).
inline int32_t gVoiceVolumeFactor = 256;
inline int32_t gSoundEffectHandle = -1;
inline constexpr int kSystemSoundSlots = 4;
inline std::array<int32_t, kSystemSoundSlots> gSystemSoundRing = {-1, -1, -1, -1};
inline int32_t gSystemSoundNext = 0;
// Set by the last LoadVoice when it found the voice in the second voice folder and dropped it.
inline int32_t gVoiceSet2Discarded = 0;

// A name's sound-effect file: ".ogg" added unless the name holds ".MP3" in any case.
std::string SoundEffectFileName(std::string_view name);
// "CV: NAME がない" and "SE: NAME がない", glossed with the file and the archives searched.
void ReportMissingVoice(const std::string& name);
void ReportMissingSoundEffect(const std::string& name);

// The voice file of a name from the highest-numbered voice archive that holds it; -1 when none
// does, or when only the second folder does while its voices are switched off.
int LoadVoice(std::string_view name);
// The sound-effect file of a name (".ogg" added unless the name holds ".MP3" in any case) from
// sound-effect folders 2, 1 and 0; -1 when none holds it.
int LoadSoundEffect(std::string_view name);

// Starts a voice on the voice channel: 0 played, 1 refused or switched off (an empty name only
// stops the voice), -1 missing (reported).
int PlayVoice(const std::string& name);
// Fades the voice out (blocking) and empties the channel; the background voices come back.
void StopVoice();
bool IsVoicePlaying();

// Blocking 33-step fade of a sound from volume v to silence, then the sound is deleted.
void FadeOutSound(int handle, int64_t volume);

// Plays a sound effect on its channel; an empty name only empties it; a missing one is reported.
void PlaySoundEffect(const std::string& name);
// Silences and empties the sound-effect channel at once.
void StopSoundEffect();
// Fades the sound effect out (blocking) and empties the channel.
void FadeOutSoundEffect();
bool IsSoundEffectPlaying();

// The system sound "SSEnn" in the next slot of the ring: up to four overlap, a fifth cuts the
// oldest. A missing one is silent and keeps its slot for the next.
void PlaySystemSound(int number);
