#pragma once

#include <array>
#include <cstdint>
#include <string>

// The eight looping sound-effect channels with their fades and cross-fades. A channel's level
// runs 0..65536 (full) and moves by its step once per sound update.

inline constexpr int kLoopChannels = 8;
inline constexpr int32_t kFullLoopLevel = 65536;

inline std::array<int32_t, kLoopChannels> gLoopSoundHandles = {-1, -1, -1, -1, -1, -1, -1, -1};
inline std::array<int32_t, kLoopChannels> gLoopSoundLevels{};
// 0 steady, negative fading out, positive fading in.
inline std::array<int32_t, kLoopChannels> gLoopSoundSteps{};
// The channel (0 or 1) holding the current cross-faded loop.
inline int32_t gCrossfadeChannel = 0;
// The loop sound to bring back after a load or a mute, kept for saved games.
inline std::string gLoopSoundName;

// Loops a sound at full level on a channel ("" stops the channel).
void PlayLoopSound(const std::string& name, int channel);
// Loops a sound rising from silence over `duration` ms (0 means 2000).
void FadeInLoopSound(const std::string& name, int channel, int duration);
// Fades a channel (0: every channel) out over `duration` ms and frees it.
void FadeOutLoopSound(int channel, int duration);
// Fades the current loop of channels 0/1 out and the new one in on the other channel.
void CrossfadeLoopSound(const std::string& name, int duration);
// Short blocking fade of a channel (0: every channel), freed; the kept name is forgotten.
void StopLoopSound(int channel);
// The same, keeping the name so that the sound comes back (the sound switches).
void SilenceLoopSounds();

// Each sound update: levels move by their steps; a channel faded out to 0 is freed.
void AdvanceLoopFades();
// The channels' volumes from the loop volume, the voice duck and their levels.
void RefreshLoopVolumes();
