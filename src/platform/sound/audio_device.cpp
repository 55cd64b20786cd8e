/*
 * Holds the one running audio output and starts, ends and syncs it. StartAudio first ends any
 * output already running, checks the rate, then opens the kind the config names: SDL, a clocked
 * output paced by the steady clock with no file, or a clocked output on the config's own clock
 * writing to its WAV path. EndAudio lets the output finish, drops it, then stops every mixer
 * source.
 */
#include "platform/audio_device.h"

#include <chrono>

#include "platform/sound/audio_output.h"
#include "platform/sound/mixer.h"
#include "platform/sound_file.h"

namespace {

std::unique_ptr<AudioOutput> gOutput;

// The steady clock never goes back; its starting point means nothing, since the clocked output
// uses only the time elapsed since it was made.
uint64_t SystemMilliseconds() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::unique_ptr<AudioOutput> Open(const AudioConfig& config, std::string& error) {
  switch (config.kind) {
    case AudioDeviceKind::kSdl:
      return OpenSdlOutput(config.rate, error);
    case AudioDeviceKind::kNull:
      return OpenClockedOutput(config.rate, SystemMilliseconds, "", error);
    case AudioDeviceKind::kOffline:
      if (!config.clock) {
        error = "the offline audio device needs a clock";
        return nullptr;
      }
      return OpenClockedOutput(config.rate, config.clock, config.wav_path, error);
  }
  return nullptr;
}

}  // namespace

bool StartAudio(const AudioConfig& config, std::string& error) {
  // Ending first means a refused rate or a failed open leaves no output running.
  EndAudio();
  if (config.rate < kMinSoundRate || config.rate > kMaxSoundRate) {
    error = "unsupported audio rate " + std::to_string(config.rate);
    return false;
  }
  gOutput = Open(config, error);
  return gOutput != nullptr;
}

bool EndAudio() {
  if (!gOutput) return true;
  // Finish's result is returned, but the output is dropped whether it succeeds or not.
  bool ok = gOutput->Finish();
  gOutput.reset();
  // Sources are stopped only after the output has finished, so an offline output's last Sync still
  // renders what was playing up to its clock.
  LockMixer().mixer.StopAll();
  return ok;
}

bool AudioRunning() {
  return gOutput != nullptr;
}

void SyncAudio() {
  if (gOutput) gOutput->Sync();
}
