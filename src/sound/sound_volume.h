#pragma once

#include <array>
#include <cstdint>

// The volume rules every sound obeys: the stored volume of a sound category, the master volume
// over it, and the switches that keep a sound from starting.

enum VolumeType : int {
  kMasterVolume = 0,
  kMusicVolume = 1,
  kVoiceVolume = 2,
  kSoundEffectVolume = 3,
  kLoopSoundVolume = 4,
  kSystemSoundVolume = 5,
  kBackgroundVoiceVolume = 6,
};
inline constexpr int kVolumeTypeCount = 7;

// The volume set 0..9 of each VolumeType in volume-set mode (from the system definitions); a set
// outside 0..9 counts as set 0.
inline std::array<int32_t, kVolumeTypeCount> gVolumeSetOfCategory{};

// 1 while sound may be heard: the window has the focus or keeps its sound while inactive. Kept
// by the sound update.
inline int32_t gSoundActive = 0;

// The highest master volume while it climbs back after the focus returned (0..254), else -1;
// a category that shares the master's settings cell is held under it too.
inline int32_t gMasterVolumeCeiling = -1;
inline constexpr int kMaxVolume = 255;

// The stored volume of a category, 0..255 (settings outside that range clamp).
int GetVolumeSetting(int type);
// The settings cell that holds a category's volume.
int VolumeSettingCell(int type);

// v scaled by the master volume, 0..255: full loudness is 254 at master 255. 0 while sound is not
// active or the panic picture is shown.
int ApplyMasterVolume(int64_t v);

// A movie's volume 0..10000 by the master and sound-effect volume settings (G90, G93): d =
// G90 × G93 / 2048 (0..31), 0 when d is 0, else 6280 + 120 d.
int MovieVolume();

// A volume scaled by a character factor (256 = unscaled).
inline int64_t ScaleByFactor(int64_t volume, int64_t factor) {
  return volume * factor / 256;
}

// The players whose start the switches may refuse.
enum class SoundPlayer {
  kVoice,        // also the voice kind of text sounds
  kSoundEffect,  // also the sound-effect kind of text sounds
  kSystemSound,
  kLoopSound,  // plain and fading in
  kCrossfade,
  kBackgroundVoice,
  kStreamedMusic,
  kOggMusic,
};

// Whether the mute switches, the volume sets' mute bits or a zero volume keep the player from
// starting a sound; a refused sound plays nothing and reports nothing.
bool SoundRefused(SoundPlayer player);

// Whether volume set of a category is muted (volume-set mode).
bool VolumeSetMuted(int type);
