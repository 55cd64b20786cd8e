/*
 * Sound-handle calls. Each looks up the handle's MixVoice in the shared mixer under its lock and
 * changes or reads its play state. LoadSoundMem does its decoding before the lock is taken. When
 * the LockedMixer goes out of scope, it wakes a waiting device if something now plays.
 */
#include "platform/sound_handles.h"

#include <optional>

#include "platform/audio_device.h"
#include "platform/sound/mixer.h"
#include "platform/sound_file.h"

namespace {

// Brings the mix up to now, then runs act on the handle's voice under the mixer's lock; -1
// when the handle names no sound.
template <typename Act>
int WithVoice(int handle, Act act) {
  SyncAudio();
  LockedMixer locked = LockMixer();
  MixVoice* voice = locked.mixer.Voices().Get(handle);
  return voice ? act(*voice) : -1;
}

}  // namespace

int LoadSoundMem(const std::string& path) {
  std::optional<DecodedSound> sound = LoadSoundFile(path);
  if (!sound) return -1;
  MixVoice voice;
  voice.sound = std::move(*sound);
  return LockMixer().mixer.Voices().Add(std::move(voice));
}

int PlaySoundMem(int handle, int play_type, int top_position_flag) {
  // Only the two listed play types are accepted.
  if (play_type != DX_PLAYTYPE_BACK && play_type != DX_PLAYTYPE_LOOP) return -1;
  if (!AudioRunning()) return -1;
  return WithVoice(handle, [&](MixVoice& voice) {
    // Any flag other than 1 keeps the position, so a stopped sound goes on from where it stopped.
    if (top_position_flag == 1) voice.position = 0;
    voice.looping = play_type == DX_PLAYTYPE_LOOP;
    voice.playing = true;
    return 0;
  });
}

int StopSoundMem(int handle) {
  return WithVoice(handle, [](MixVoice& voice) {
    voice.playing = false;
    return 0;
  });
}

int DeleteSoundMem(int handle) {
  std::vector<int16_t> released;  // freed once the lock is let go: a long sound takes a while
  SyncAudio();
  LockedMixer locked = LockMixer();
  MixVoice* voice = locked.mixer.Voices().Get(handle);
  if (!voice) return -1;
  // The samples are moved out before Remove so their memory is freed with released, which is
  // declared before locked and so is destroyed after it.
  released = std::move(voice->sound.samples);
  locked.mixer.Voices().Remove(handle);
  return 0;
}

int CheckSoundMem(int handle) {
  return WithVoice(handle, [](MixVoice& voice) { return voice.playing ? 1 : 0; });
}

int ChangeVolumeSoundMem(int volume, int handle) {
  uint32_t gain = SoundVolumeGain(volume);
  return WithVoice(handle, [&](MixVoice& voice) {
    voice.gain = gain;
    return 0;
  });
}

int SetLoopPosSoundMem(int milliseconds, int handle) {
  if (milliseconds < 0) return -1;
  return WithVoice(handle, [&](MixVoice& voice) {
    // Computed in 64 bits so large positions cannot overflow. Example: 1500 ms at 44100 Hz is
    // 66150 frames.
    uint64_t frame = uint64_t{static_cast<uint32_t>(milliseconds)} * voice.sound.rate / 1000;
    voice.loop_frame = frame < voice.sound.Frames() ? static_cast<uint32_t>(frame) : 0;
    return 0;
  });
}
