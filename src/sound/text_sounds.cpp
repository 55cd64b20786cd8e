/*
 * Loads and plays short, overlapping sounds by name in the fixed gTextSoundHandles slots, trying
 * the voice loader before the sound-effect loader. ReapTextSounds, run by the per-frame sound
 * update, frees slots whose sound has ended. StopTextSounds empties every slot at once.
 */
#include "sound/text_sounds.h"

#include <algorithm>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/searched_archives.h"
#include "platform/sound_handles.h"
#include "sound/sound_channels.h"
#include "sound/sound_volume.h"
#include "sound/voice_rules.h"

void PlayTextSound(const std::string& name) {
  if (name == "OFF") {
    StopTextSounds();
    return;
  }
  // A sound effect of the same name is looked up only when no voice loads.
  int handle = LoadVoice(name);
  const bool voice = handle != -1;
  if (!voice) handle = LoadSoundEffect(name);
  if (handle == -1) {
    // Both lookups failed: the message names both files and the archives searched, and no slot
    // changes.
    ReportScriptError(1, "SE: " + name + Sjis(" がない"),
                      "voice " + name + ".ogg not found" + VoiceArchivesSearched() +
                          "; sound effect " + SoundEffectFileName(name) + " not found" +
                          SoundEffectArchivesSearched());
    return;
  }
  const bool refused = voice ? IsVoiceDisabled(name) || SoundRefused(SoundPlayer::kVoice)
                             : SoundRefused(SoundPlayer::kSoundEffect);
  if (refused) {
    // The handle is loaded before the refusal check, so it is freed here rather than left in no
    // slot.
    DeleteSoundMem(handle);
    return;
  }
  auto slot = std::find(gTextSoundHandles.begin(), gTextSoundHandles.end(), -1);
  // With all eight slots busy, slot 0's handle is deleted and reused, whatever the others hold.
  if (slot == gTextSoundHandles.end()) {
    slot = gTextSoundHandles.begin();
    DeleteSoundMem(*slot);
  }
  *slot = handle;
  // Example: voice setting 200 with character factor 128 gives 100 before the master volume
  // applies.
  const int volume = voice ? ApplyMasterVolume(ScaleByFactor(GetVolumeSetting(kVoiceVolume),
                                                             GetCharacterVoiceVolume(name)))
                           : ApplyMasterVolume(GetVolumeSetting(kSoundEffectVolume));
  ChangeVolumeSoundMem(volume, handle);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
}

void StopTextSounds() {
  for (int32_t& handle : gTextSoundHandles) {
    if (handle == -1) continue;
    StopSoundMem(handle);
    DeleteSoundMem(handle);
    handle = -1;
  }
}

bool ReapTextSounds() {
  bool playing = false;
  for (int32_t& handle : gTextSoundHandles) {
    if (handle == -1) continue;
    // Anything other than 1 from CheckSoundMem counts as ended and frees the slot.
    if (CheckSoundMem(handle) == 1) {
      playing = true;
      continue;
    }
    DeleteSoundMem(handle);
    handle = -1;
  }
  return playing;
}
