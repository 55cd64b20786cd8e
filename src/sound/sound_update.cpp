#include "sound/sound_update.h"

#include <algorithm>

#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/archive/archive_tables.h"
#include "core/config/game_config.h"
#include "platform/clock.h"
#include "platform/input_state.h"
#include "platform/movie.h"
#include "platform/sound_handles.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound/sound_volume.h"
#include "sound/text_sounds.h"
#include "sound/wady_player.h"

namespace {

constexpr int32_t kOggFadeStart = 3000;

bool SettingOn(int cell) {
  return gSettings[static_cast<size_t>(cell)] != 0;
}

// The master volume climbs from 0 back to where it was, one step a millisecond of the frame
// clock, so that the frames go on while it climbs.
uint32_t gRampStart = 0;

void StartMasterRamp() {
  gRampStart = static_cast<uint32_t>(GetNowCount());
  gMasterVolumeCeiling = 0;
}

void AdvanceMasterRamp() {
  if (gMasterVolumeCeiling < 0) return;
  const uint32_t elapsed = static_cast<uint32_t>(GetNowCount()) - gRampStart;
  gMasterVolumeCeiling = elapsed < kMaxVolume ? static_cast<int32_t>(elapsed) : -1;
  RefreshVolumes();
}

// The ramp is heard only on a channel the refresh sets; with none it is skipped, so that sounds
// started in its quarter second play at full volume.
bool RampAudible() {
  if (gUseWadyBgm ? WadyBufferExists() : gBgmSoundHandle != -1) return true;
  if (gVoiceHandle != -1 || gSoundEffectHandle != -1 || gBackgroundVoiceHandles[0] != -1)
    return true;
  return std::ranges::any_of(gLoopSoundHandles, [](int32_t handle) { return handle != -1; });
}

void FollowFocus() {
  if (SettingOn(SettingPlayInactive)) {
    gSoundActive = 1;
    return;
  }
  const int active = GetActiveFlag();
  if (active == gSoundActive) return;
  gSoundActive = active;
  if (active) {
    if (RampAudible()) StartMasterRamp();
  } else {
    gMasterVolumeCeiling = -1;
    RefreshVolumes();
  }
}

// True while the Ogg fade holds the rest of the update back.
bool AdvanceOggFade() {
  if (gBgmFadeCounter == 0) return false;
  gBgmFadeCounter -= gBgmFadeRate;
  if (gBgmFadeCounter > 0) {
    ChangeVolumeSoundMem(ApplyMasterVolume(int64_t{GetVolumeSetting(kMusicVolume)} *
                                           gBgmFadeCounter / kOggFadeStart),
                         gBgmSoundHandle);
    return true;
  }
  gBgmFadeCounter = 0;
  PlayBgm(0);
  return false;
}

int BackgroundVoiceVolume(bool with_factor) {
  const int64_t volume = GetVolumeSetting(kBackgroundVoiceVolume);
  return ApplyMasterVolume(with_factor ? ScaleByFactor(volume, gBackgroundVoiceFactor) : volume);
}

void HoldBackgroundVoiceUnderTheVoice() {
  const int32_t channel_a = gBackgroundVoiceHandles[0];
  if (channel_a == -1 || gVoiceHandle == -1) return;
  ChangeVolumeSoundMem(IsVoicePlaying() ? 0 : BackgroundVoiceVolume(true), channel_a);
}

// An Ogg track cannot be paused: a switch that silences music stops it, and its number stays
// current so that the switch's return starts it again.
void SilenceOggMusic() {
  if (gUseWadyBgm == 0) DeleteOggBgm();
}

// Music back after a switch turned it on: the paused stream plays on, an Ogg track that plays
// goes on, or else the current track starts again. False when nothing more is to be done.
bool ResumeMusic() {
  if (WadyBufferExists()) {
    ResumeWadyStream();
    return true;
  }
  if (gBgmSoundHandle != -1) return false;
  const int32_t current = gSystemVariables[SysCurrentBgm];
  if (current != 0) {
    gSystemVariables[SysCurrentBgm] = 0;
    PlayBgm(current);
  }
  return false;
}

// The music after its switch: paused while off, back when on. False when nothing more is to be
// done: no stream to pause, or the track was started again.
bool FollowMusicSwitch(bool off) {
  if (!off) return ResumeMusic();
  SilenceOggMusic();
  if (!WadyBufferExists()) return false;
  PauseWadyStream();
  return true;
}

void RestoreLoopSound(bool muted) {
  if (muted) {
    SilenceLoopSounds();
  } else if (!gLoopSoundName.empty()) {
    PlayLoopSound(gLoopSoundName, 0);
  }
}

void ApplyVolumeSetSwitches() {
  if (VolumeSetMuted(kMasterVolume)) {
    PauseWadyStream();
    SilenceOggMusic();
    SilenceLoopSounds();
    PlayBackgroundVoice("");
    return;
  }
  if (!FollowMusicSwitch(VolumeSetMuted(kMusicVolume))) return;
  RestoreLoopSound(VolumeSetMuted(kLoopSoundVolume));
  if (VolumeSetMuted(kBackgroundVoiceVolume)) {
    PlayBackgroundVoice("");
  } else if (!gBackgroundVoiceName.empty()) {
    PlayBackgroundVoice(gBackgroundVoiceName);
  }
}

void ApplyPlainSwitches() {
  if (SettingOn(SettingMuteAll)) {
    PauseWadyStream();
    SilenceOggMusic();
    SilenceLoopSounds();
    return;
  }
  if (!FollowMusicSwitch(SettingOn(SettingMusicOff))) return;
  RestoreLoopSound(
      SettingOn(gLoopSeFollowsSeVolume == 1 ? SettingSoundEffectOff : SettingSystemSoundOff));
}

}  // namespace

void RefreshVolumes() {
  if (gUseWadyBgm) {
    SetWadyVolume();
  } else if (gBgmSoundHandle != -1) {
    ChangeVolumeSoundMem(ApplyMasterVolume(GetVolumeSetting(kMusicVolume)), gBgmSoundHandle);
  }
  if (gVoiceHandle != -1) {
    ChangeVolumeSoundMem(
        ApplyMasterVolume(ScaleByFactor(GetVolumeSetting(kVoiceVolume), gVoiceVolumeFactor)),
        gVoiceHandle);
  }
  if (gSoundEffectHandle != -1)
    ChangeVolumeSoundMem(ApplyMasterVolume(GetVolumeSetting(kSoundEffectVolume)),
                         gSoundEffectHandle);
  if (gVoiceHandle == -1 && gBackgroundVoiceHandles[0] != -1)
    ChangeVolumeSoundMem(BackgroundVoiceVolume(false), gBackgroundVoiceHandles[0]);
  RefreshLoopVolumes();
  if (gMovieGraph != -1) {
    bool silent = gSoundActive == 0 || gOverlayScreen == kOverlayPanicPicture;
    gMovieVolume = silent ? 0 : MovieVolume();
    SetMovieVolumeToGraph(gMovieVolume, gMovieGraph);
  }
}

void UpdateSound() {
  if (!gDirectSoundReady) return;
  FollowFocus();
  AdvanceMasterRamp();
  if (AdvanceOggFade()) return;
  HoldBackgroundVoiceUnderTheVoice();
  AdvanceLoopFades();
  RefreshVolumes();
  ReapTextSounds();
  StreamWady();
}

void ApplySoundSwitches() {
  if (gVolumeSetMode) {
    ApplyVolumeSetSwitches();
  } else {
    ApplyPlainSwitches();
  }
}

void PauseWadyAndLoops() {
  if (!WadyBufferExists()) return;
  PauseWadyStream();
  StopLoopSound(0);
}

void ResumeBgmAndLoops() {
  if (gBgmStreamState == 0) {
    PlayBgm(gSystemVariables[SysResumeBgm]);
  } else if (gBgmStreamState == 2) {
    if (!WadyBufferExists()) return;
    ResumeWadyStream();
  }
  if (!gLoopSoundName.empty()) PlayLoopSound(gLoopSoundName, 0);
}
