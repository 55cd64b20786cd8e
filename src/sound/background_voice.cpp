/*
 * Stops both background-voice channels, then loops one voice, or two voices given as "NAME.NAME",
 * in channels A and B. Each voice takes its character volume factor. It starts silent while the
 * voice channel holds a handle, and StopVoice raises it later from the same setting and factor.
 */
#include "sound/background_voice.h"

#include "common/routing.h"
#include "common/sjis.h"
#include "platform/sound_handles.h"
#include "sound/sound_channels.h"
#include "sound/sound_volume.h"
#include "sound/voice_rules.h"

namespace {

// Loads and loops one voice in a channel; false (reported) when it is missing.
bool StartVoice(const std::string& name, int32_t& channel, int play_type) {
  // A switched-off voice counts as started, so with "NAME.NAME" the second voice is still tried.
  if (IsVoiceDisabled(name)) return true;
  gBackgroundVoiceFactor = GetCharacterVoiceVolume(name);
  const int handle = LoadVoice(name);
  if (handle == -1) {
    ReportMissingVoice(name);
    return false;
  }
  channel = handle;
  // 0 while gVoiceHandle holds a voice; otherwise the background-voice setting scaled by this
  // voice's factor, then the master volume.
  const int volume = gVoiceHandle != -1
                         ? 0
                         : ApplyMasterVolume(ScaleByFactor(GetVolumeSetting(kBackgroundVoiceVolume),
                                                           gBackgroundVoiceFactor));
  ChangeVolumeSoundMem(volume, handle);
  PlaySoundMem(handle, play_type, 1);
  return true;
}

}  // namespace

void PlayBackgroundVoice(const std::string& text) {
  for (int32_t& handle : gBackgroundVoiceHandles) {
    StopSoundMem(handle);
    DeleteSoundMem(handle);
    handle = -1;
  }
  if (text.empty() || text == "OFF") return;
  if (SoundRefused(SoundPlayer::kBackgroundVoice)) return;
  const size_t dot = FindAsciiByte(text, '.');
  if (dot != std::string::npos) {
    // The second voice is tried only when the first loaded or was switched off; a missing first
    // voice leaves channel B empty.
    if (StartVoice(text.substr(0, dot), gBackgroundVoiceHandles[0], DX_PLAYTYPE_LOOP))
      StartVoice(text.substr(dot + 1), gBackgroundVoiceHandles[1], DX_PLAYTYPE_LOOP);
    return;
  }
  // On the settings overlay a single voice plays once instead of looping.
  StartVoice(text, gBackgroundVoiceHandles[0],
             gOverlayScreen == kOverlaySettings ? DX_PLAYTYPE_BACK : DX_PLAYTYPE_LOOP);
}

void ClearBackgroundVoiceName() {
  gBackgroundVoiceName.clear();
}
