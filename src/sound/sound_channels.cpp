/*
 * Plays the voice, the single sound-effect channel and the four-slot ring of system sounds,
 * finding files in the voice and sound-effect folders. A voice silences the background voices, and
 * StopVoice brings them back. LoadVoice reports a dropped second-folder voice through
 * gVoiceSet2Discarded, which PlayVoice reads right after. Stops that fade block the caller in
 * FadeOutSound.
 */
#include "sound/sound_channels.h"

#include <cstdio>

#include "common/path_names.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/searched_archives.h"
#include "platform/clock.h"
#include "platform/sound_handles.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/sound_volume.h"
#include "sound/voice_rules.h"

namespace {

constexpr int kSecondVoiceFolder = 1;
constexpr int kFadeSteps = 32;

bool NameUsable(const char* kind, std::string_view name) {
  if (UsableInPath(name)) return true;
  ReportScriptError(1, std::string(kind) + "sound name refused as a path: " + std::string(name));
  return false;
}

void EmptyChannel(int32_t& handle) {
  StopSoundMem(handle);
  DeleteSoundMem(handle);
  handle = -1;
}

void SetBackgroundVoiceVolumes(int volume) {
  for (int32_t handle : gBackgroundVoiceHandles)
    if (handle != -1) ChangeVolumeSoundMem(volume, handle);
}

}  // namespace

std::string SoundEffectFileName(std::string_view name) {
  // Uppercased first, so "rain.mp3" stays as it is while "rain" becomes "rain.ogg".
  const bool mp3 = FindText(ToUpperAscii(name), ".MP3") != std::string_view::npos;
  return std::string(name) + (mp3 ? "" : ".ogg");
}

void ReportMissingVoice(const std::string& name) {
  ReportScriptError(1, "CV: " + name + Sjis(" がない"),
                    "voice " + name + ".ogg not found" + VoiceArchivesSearched());
}

void ReportMissingSoundEffect(const std::string& name) {
  ReportScriptError(
      1, "SE: " + name + Sjis(" がない"),
      "sound effect " + SoundEffectFileName(name) + " not found" + SoundEffectArchivesSearched());
}

int LoadVoice(std::string_view name) {
  // Cleared on every call, so the flag describes only this lookup.
  gVoiceSet2Discarded = 0;
  if (!NameUsable("CV: ", name)) return -1;
  // Highest-numbered folder first; folders not present are skipped.
  for (int i = kFolderArchiveCount - 1; i >= 0; --i) {
    if (!gVoiceArchivePresent[i]) continue;
    int handle = LoadSoundMem(gVoiceFolders[i] + std::string(name) + ".ogg");
    if (handle == -1) continue;
    // Found in the second folder while that set is off: the voice is deleted and the search ends,
    // even if a lower folder holds it.
    if (i == kSecondVoiceFolder && gSettings[SettingVoiceSet2Off] != 0) {
      DeleteSoundMem(handle);
      gVoiceSet2Discarded = 1;
      return -1;
    }
    return handle;
  }
  return -1;
}

int LoadSoundEffect(std::string_view name) {
  if (!NameUsable("SE: ", name)) return -1;
  for (int i = kSoundEffectArchiveCount - 1; i >= 0; --i) {
    int handle = LoadSoundMem(gSoundEffectFolders[i] + SoundEffectFileName(name));
    if (handle != -1) return handle;
  }
  return -1;
}

int PlayVoice(const std::string& name) {
  if (IsVoiceDisabled(name) || SoundRefused(SoundPlayer::kVoice)) return 1;
  gVoiceVolumeFactor = GetCharacterVoiceVolume(name);
  EmptyChannel(gVoiceHandle);
  if (name.empty()) return 1;
  int handle = -1;
  // After a name change the "X" variant is tried first, then the plain name.
  if (gSystemVariables[SysNamesChanged] != 0) handle = LoadVoice(name + "X");
  if (handle == -1) {
    handle = LoadVoice(name);
    // A dropped second-folder voice is not reported and counts as switched off.
    if (gVoiceSet2Discarded) return 1;
    if (handle == -1) {
      ReportMissingVoice(name);
      return -1;
    }
  }
  // A voice silences the background voices until StopVoice.
  SetBackgroundVoiceVolumes(0);
  gVoiceHandle = handle;
  ChangeVolumeSoundMem(
      ApplyMasterVolume(ScaleByFactor(GetVolumeSetting(kVoiceVolume), gVoiceVolumeFactor)), handle);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
  return 0;
}

void StopVoice() {
  if (gVoiceHandle != -1) {
    // Passed before the master volume, which FadeOutSound applies itself.
    FadeOutSound(gVoiceHandle, ScaleByFactor(GetVolumeSetting(kVoiceVolume), gVoiceVolumeFactor));
    gVoiceHandle = -1;
  }
  // The background voices return at their setting and the last background voice's factor.
  SetBackgroundVoiceVolumes(ApplyMasterVolume(
      ScaleByFactor(GetVolumeSetting(kBackgroundVoiceVolume), gBackgroundVoiceFactor)));
}

bool IsVoicePlaying() {
  return CheckSoundMem(gVoiceHandle) == 1;
}

void FadeOutSound(int handle, int64_t volume) {
  for (int n = kFadeSteps; n >= 0; --n) {
    // n runs from 32 down to 0, 33 volume steps with a 1 ms sleep each.
    ChangeVolumeSoundMem(ApplyMasterVolume(volume) * n / kFadeSteps, handle);
    Sleep(1);
  }
  StopSoundMem(handle);
  DeleteSoundMem(handle);
}

void PlaySoundEffect(const std::string& name) {
  if (IsVoiceDisabled(name) || SoundRefused(SoundPlayer::kSoundEffect)) return;
  EmptyChannel(gSoundEffectHandle);
  if (name.empty()) return;
  int handle = LoadSoundEffect(name);
  if (handle == -1) {
    ReportMissingSoundEffect(name);
    return;
  }
  gSoundEffectHandle = handle;
  ChangeVolumeSoundMem(ApplyMasterVolume(GetVolumeSetting(kSoundEffectVolume)), handle);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
}

void StopSoundEffect() {
  if (gSoundEffectHandle == -1) return;
  // Silenced and given a moment before it is deleted.
  ChangeVolumeSoundMem(0, gSoundEffectHandle);
  Sleep(1);
  DeleteSoundMem(gSoundEffectHandle);
  gSoundEffectHandle = -1;
}

void FadeOutSoundEffect() {
  if (gSoundEffectHandle == -1) return;
  FadeOutSound(gSoundEffectHandle, GetVolumeSetting(kSoundEffectVolume));
  gSoundEffectHandle = -1;
}

bool IsSoundEffectPlaying() {
  return CheckSoundMem(gSoundEffectHandle) == 1;
}

void PlaySystemSound(int number) {
  if (SoundRefused(SoundPlayer::kSystemSound)) return;
  const int slot = gSystemSoundNext;
  // The slot is emptied first, so a fifth sound cuts the oldest.
  EmptyChannel(gSystemSoundRing[slot]);
  char name[16];
  std::snprintf(name, sizeof name, "SSE%02d", number);
  const int handle = LoadSoundEffect(name);
  gSystemSoundRing[slot] = handle;
  // A missing sound stores -1 and does not advance, so the next call reuses this slot.
  if (handle == -1) return;
  ChangeVolumeSoundMem(ApplyMasterVolume(GetVolumeSetting(kSystemSoundVolume)), handle);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
  // Wraps from slot 3 back to 0.
  gSystemSoundNext = (slot + 1) % kSystemSoundSlots;
}
