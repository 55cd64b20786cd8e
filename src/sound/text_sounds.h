#pragma once

#include <array>
#include <cstdint>
#include <string>

// The eight text-sound slots: voices or sound effects started by message text, emotion symbols
// and the MULTI command, overlapping freely; they duck nothing and are not saved.

inline constexpr int kTextSoundSlots = 8;
inline std::array<int32_t, kTextSoundSlots> gTextSoundHandles = {-1, -1, -1, -1, -1, -1, -1, -1};

// Plays a voice, or else a sound effect, of that name in a free slot (slot 0 when all are taken);
// "OFF" stops them all.
void PlayTextSound(const std::string& name);
void StopTextSounds();
// Frees the slots whose sound has ended; true while some slot still plays.
bool ReapTextSounds();
