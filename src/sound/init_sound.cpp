/*
 * Resets the sound at start-up. Every channel is stopped, freed and set to -1, and the
 * system-sound ring restarts at slot 0. Volume groups whose settings sum to 0 take the
 * configuration defaults, no track is current, and the sound device is initialised with its ready
 * flag cleared first.
 */
#include "sound/init_sound.h"

#include <numeric>

#include "core/config/game_config.h"
#include "platform/sound_handles.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound/text_sounds.h"
#include "sound/wady_player.h"

namespace {

constexpr int kVolumeCount = 5;

void Empty(int32_t& handle) {
  StopSoundMem(handle);
  DeleteSoundMem(handle);
  handle = -1;
}

// Settings cells that add up to 0 take the configuration record's defaults.
void DefaultWhenUnset(int first_cell, int count, int first_default) {
  auto first = gSettings.begin() + first_cell;
  // Summed in 64 bits; a group with a nonzero sum is kept as stored, while cells like 3 and -3,
  // which sum to 0, are replaced as well.
  if (std::accumulate(first, first + count, int64_t{0}) != 0) return;
  for (int i = 0; i < count; ++i)
    gSettings[static_cast<size_t>(first_cell + i)] =
        gConfig[static_cast<size_t>(first_default + i)];
}

}  // namespace

void InitSound() {
  Empty(gVoiceHandle);
  Empty(gSoundEffectHandle);
  Empty(gBgmSoundHandle);
  for (int32_t& handle : gBackgroundVoiceHandles) Empty(handle);
  for (int32_t& handle : gSystemSoundRing) Empty(handle);
  for (int32_t& handle : gLoopSoundHandles) Empty(handle);
  for (int32_t& handle : gTextSoundHandles) Empty(handle);
  gSystemSoundNext = 0;
  DefaultWhenUnset(SettingVolumes, kVolumeCount, CfgDefaultVolumes);
  DefaultWhenUnset(SettingVoiceVolumes, SettingVoiceVolumeCount, CfgDefaultVoiceVolumes);
  // With no current track, StartBgm cannot skip the next request as already playing.
  gSystemVariables[SysCurrentBgm] = 0;
  // StartBgm returns early while this is 0.
  gDirectSoundReady = 0;
  InitDirectSound();
}
