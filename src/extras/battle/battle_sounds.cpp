/*
 * Plays the battle's sound handles kept in gBattleSounds: fixed effect slots, pooled copies of a
 * kind, and voice slots that can be swapped by file name. Every player goes through Play, which
 * does nothing while Refused holds and otherwise sets the handle's volume before starting it. A
 * slot or kind outside its table does nothing, and -1 marks an empty voice slot.
 */
#include "extras/battle/battle_sounds.h"

#include "extras/battle/battle_state.h"
#include "platform/sound_handles.h"
#include "sound/sound_channels.h"
#include "sound/sound_volume.h"

namespace {

bool Refused() {
  return VolumeSetMuted(kMasterVolume) || VolumeSetMuted(kSoundEffectVolume) ||
         GetVolumeSetting(kSoundEffectVolume) == 0;
}

void Play(int handle) {
  if (Refused()) return;
  // The volume is read again at each play, so a changed setting applies from the next sound on.
  ChangeVolumeSoundMem(ApplyMasterVolume(GetVolumeSetting(kSoundEffectVolume)), handle);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
}

bool Playing(int handle) {
  return CheckSoundMem(handle) == 1;
}

bool InRange(int slot, int size) {
  return slot >= 0 && slot < size;
}

}  // namespace

void PlayBattleSound(int slot) {
  if (!InRange(slot, kBattleSoundSlots)) return;
  Play(gBattleSounds.effects[static_cast<size_t>(slot)]);
}

void PlayBattlePooledSound(int kind) {
  if (!InRange(kind, kBattlePoolKinds)) return;
  // Copies are tried in order, so overlapping plays of one kind use further copies instead of
  // cutting off a sound already playing.
  for (int32_t handle : gBattleSounds.pool[static_cast<size_t>(kind)]) {
    if (Playing(handle)) continue;
    Play(handle);
    return;
  }
}

void PlayBattleVoice(int slot) {
  if (!InRange(slot, kBattleVoiceSlots)) return;
  const int32_t handle = gBattleSounds.voices[static_cast<size_t>(slot)];
  if (handle == -1 || Playing(handle)) return;
  Play(handle);
}

void SetBattleVoice(int slot, const std::string& name) {
  if (!InRange(slot, kBattleVoiceSlots)) return;
  int32_t& handle = gBattleSounds.voices[static_cast<size_t>(slot)];
  DeleteSoundMem(handle);
  // -1 marks the slot empty, which PlayBattleVoice and ReleaseBattleVoices skip.
  handle = name.empty() ? -1 : LoadSoundEffect(name);
}

void ReplaceBattleVoice(const std::string& name, int slot) {
  if (!InRange(slot, kBattleVoiceSlots)) return;
  int32_t& handle = gBattleSounds.voices[static_cast<size_t>(slot)];
  if (Playing(handle)) return;
  SetBattleVoice(slot, name);
  // handle is a reference into the slot, so this plays the sound SetBattleVoice has just loaded,
  // not the deleted one.
  Play(handle);
}

void ReleaseBattleVoices() {
  for (int32_t& handle : gBattleSounds.voices) {
    // Empty slots are skipped, so DeleteSoundMem is never called with -1 here.
    if (handle == -1) continue;
    DeleteSoundMem(handle);
    handle = -1;
  }
}

bool AnyBattleVoicePlaying() {
  for (int32_t handle : gBattleSounds.voices) {
    if (Playing(handle)) return true;
  }
  return false;
}
