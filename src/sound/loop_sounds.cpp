/*
 * Runs the eight looping sound channels. Each channel has a handle, a level from 0 to
 * kFullLoopLevel and a step; play, fade-in, fade-out and cross-fade set these. AdvanceLoopFades
 * then moves the levels once per sound update, and RefreshLoopVolumes turns them into heard
 * volumes. A level fade ends in FreeChannel at 0, while the stop paths block in FadeOutSound
 * instead. Cross-fades alternate between channels 0 and 1.
 */
#include "sound/loop_sounds.h"

#include "common/routing.h"
#include "common/script_error.h"
#include "core/loop/frame_clock.h"
#include "platform/sound_handles.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "sound/sound_volume.h"
#include "sound/voice_rules.h"

namespace {

constexpr int kDefaultFadeMs = 2000;

bool ChannelInRange(int channel) {
  if (channel >= 0 && channel < kLoopChannels) return true;
  ReportScriptError(1, "SE: loop channel " + std::to_string(channel) + " is not 0..7");
  return false;
}

// Sound updates a fade of `duration` ms lasts.
int32_t FadeUpdates(int duration) {
  // Example: duration 0 with gRefreshRate 16 gives 2000 / 16 = 125 updates; a duration below
  // gRefreshRate gives 0.
  return (duration == 0 ? kDefaultFadeMs : duration) / gRefreshRate;
}

int32_t FadeInStep(int duration) {
  const int32_t updates = FadeUpdates(duration);
  // With 125 updates the step is 65536 / 125 = 524, and AdvanceLoopFades clamps the overshoot at
  // full; with 0 updates one update reaches full.
  return updates == 0 ? kFullLoopLevel : kFullLoopLevel / updates;
}

void FreeChannel(int channel) {
  int32_t& handle = gLoopSoundHandles[static_cast<size_t>(channel)];
  StopSoundMem(handle);
  DeleteSoundMem(handle);
  handle = -1;
  gLoopSoundLevels[static_cast<size_t>(channel)] = 0;
  gLoopSoundSteps[static_cast<size_t>(channel)] = 0;
}

// A fade whose step would come out 0 would never end: the channel goes at once instead.
void FadeOutChannel(int channel, int32_t updates) {
  const size_t ch = static_cast<size_t>(channel);
  if (gLoopSoundHandles[ch] == -1) {
    gLoopSoundSteps[ch] = 0;
    gLoopSoundLevels[ch] = 0;
    return;
  }
  // Example: level 65536 over 125 updates gives -524, while level 100 over 125 gives 0, so that
  // channel is freed at once.
  const int32_t step = updates == 0 ? 0 : -gLoopSoundLevels[ch] / updates;
  if (step == 0) {
    FreeChannel(channel);
    return;
  }
  gLoopSoundSteps[ch] = step;
}

// The blocking fade of a channel that is replaced or stopped.
void FadeOutAndFree(int channel) {
  const size_t ch = static_cast<size_t>(channel);
  if (gLoopSoundHandles[ch] != -1) {
    // FadeOutSound stops and deletes the handle itself, so only the -1 is left to set; it fades
    // from the loop setting, not the channel's level.
    FadeOutSound(gLoopSoundHandles[ch], GetVolumeSetting(kLoopSoundVolume));
    gLoopSoundHandles[ch] = -1;
  }
  gLoopSoundSteps[ch] = 0;
  gLoopSoundLevels[ch] = 0;
}

// Loads a sound into a channel; -1 (reported) when it is missing.
int LoadIntoChannel(const std::string& name, int channel) {
  const int handle = LoadSoundEffect(name);
  // Stored even when -1, so a missing sound leaves the channel empty.
  gLoopSoundHandles[static_cast<size_t>(channel)] = handle;
  if (handle == -1) ReportMissingSoundEffect(name);
  return handle;
}

void StartRising(int channel, int handle, int duration) {
  // Level and volume start at 0, so the sound rises only through the step.
  gLoopSoundLevels[static_cast<size_t>(channel)] = 0;
  gLoopSoundSteps[static_cast<size_t>(channel)] = FadeInStep(duration);
  ChangeVolumeSoundMem(0, handle);
  PlaySoundMem(handle, DX_PLAYTYPE_LOOP, 1);
}

void StopChannels(int channel) {
  // Channel 0 means every channel here, so channel 0 cannot be stopped on its own.
  if (channel == 0) {
    for (int ch = 0; ch < kLoopChannels; ++ch) FadeOutAndFree(ch);
  } else {
    FadeOutAndFree(channel);
  }
}

}  // namespace

void PlayLoopSound(const std::string& name, int channel) {
  if (!ChannelInRange(channel)) return;
  // On the settings overlay the sound is a test: it plays once and does not replace the kept name.
  const bool testing = gOverlayScreen == kOverlaySettings;
  if (!testing) gLoopSoundName = name;
  // The name is kept before these checks, so a refused or switched-off sound still becomes the
  // kept name.
  if (IsVoiceDisabled(name) || SoundRefused(SoundPlayer::kLoopSound)) return;
  if (name.empty()) {
    StopLoopSound(channel);
    return;
  }
  // The factor is applied only to this first volume; RefreshLoopVolumes later sets the volume
  // without it.
  const int32_t factor = GetCharacterVoiceVolume(name);
  FadeOutAndFree(channel);
  const int handle = LoadIntoChannel(name, channel);
  if (handle == -1) return;
  // Full level with step 0 is steady, so AdvanceLoopFades leaves the channel alone.
  gLoopSoundLevels[static_cast<size_t>(channel)] = kFullLoopLevel;
  gLoopSoundSteps[static_cast<size_t>(channel)] = 0;
  ChangeVolumeSoundMem(ApplyMasterVolume(ScaleByFactor(GetVolumeSetting(kLoopSoundVolume), factor)),
                       handle);
  PlaySoundMem(handle, testing ? DX_PLAYTYPE_BACK : DX_PLAYTYPE_LOOP, 1);
}

void FadeInLoopSound(const std::string& name, int channel, int duration) {
  if (!ChannelInRange(channel)) return;
  if (IsVoiceDisabled(name) || SoundRefused(SoundPlayer::kLoopSound)) return;
  FadeOutAndFree(channel);
  const int handle = LoadIntoChannel(name, channel);
  if (handle == -1) return;
  StartRising(channel, handle, duration);
  gLoopSoundName = name;
}

void FadeOutLoopSound(int channel, int duration) {
  if (!ChannelInRange(channel)) return;
  const int32_t updates = FadeUpdates(duration);
  // Channel 0 fades every channel, each from its own level.
  if (channel != 0) {
    FadeOutChannel(channel, updates);
    return;
  }
  for (int ch = 0; ch < kLoopChannels; ++ch) FadeOutChannel(ch, updates);
}

void CrossfadeLoopSound(const std::string& name, int duration) {
  if (IsVoiceDisabled(name) || SoundRefused(SoundPlayer::kCrossfade)) return;
  // The current cross-fade channel starts fading, or goes at once if its step comes out 0; then
  // the other of channels 0 and 1 takes the new sound.
  FadeOutChannel(gCrossfadeChannel, FadeUpdates(duration));
  gCrossfadeChannel = 1 - gCrossfadeChannel;
  // Freed outright, which cuts anything still fading on that channel.
  FreeChannel(gCrossfadeChannel);
  const int handle = LoadIntoChannel(name, gCrossfadeChannel);
  if (handle == -1) return;
  StartRising(gCrossfadeChannel, handle, duration);
  gLoopSoundName = name;
}

void StopLoopSound(int channel) {
  if (!ChannelInRange(channel)) return;
  StopChannels(channel);
  gLoopSoundName.clear();
}

void SilenceLoopSounds() {
  StopChannels(0);
}

void AdvanceLoopFades() {
  for (int ch = 0; ch < kLoopChannels; ++ch) {
    const size_t i = static_cast<size_t>(ch);
    if (gLoopSoundSteps[i] == 0) continue;
    gLoopSoundLevels[i] += gLoopSoundSteps[i];
    // A falling level freed at 0 or below also clears its step, so the channel stops moving.
    if (gLoopSoundSteps[i] < 0 && gLoopSoundLevels[i] <= 0) {
      FreeChannel(ch);
    } else if (gLoopSoundSteps[i] > 0 && gLoopSoundLevels[i] >= kFullLoopLevel) {
      gLoopSoundSteps[i] = 0;
      gLoopSoundLevels[i] = kFullLoopLevel;
    }
  }
}

void RefreshLoopVolumes() {
  int64_t volume = GetVolumeSetting(kLoopSoundVolume);
  const int32_t duck = gSystemVariables[SysVoiceDuck];
  // Example: duck 3 while a voice plays gives volume * 7 / 10.
  if (duck != 0 && IsVoicePlaying()) volume = volume * (10 - duck) / 10;
  const int64_t heard = ApplyMasterVolume(volume);
  for (int ch = 0; ch < kLoopChannels; ++ch) {
    const size_t i = static_cast<size_t>(ch);
    if (gLoopSoundHandles[i] == -1) continue;
    // 64-bit product, scaled by the level: level 32768 hears half of `heard`.
    ChangeVolumeSoundMem(static_cast<int>(heard * gLoopSoundLevels[i] / kFullLoopLevel),
                         gLoopSoundHandles[i]);
  }
}
