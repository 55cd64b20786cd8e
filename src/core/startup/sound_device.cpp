#include "core/startup/sound_device.h"

#include <cstdio>

#include "platform/backend.h"

bool StartSoundDevice() {
  std::string error = "the sound device failed to start";
  bool started = !CurrentBackend().SoundStartFails() && StartAudio(gSoundDeviceConfig, error);
  // Play goes on without sound; one line says why.
  if (!started) std::fprintf(stderr, "zolt: sound is off: %s\n", error.c_str());
  return started;
}
