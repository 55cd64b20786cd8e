/*
 * Starts audio from gSoundDeviceConfig unless the backend reports that the start fails; the error
 * text is dropped.
 */
#include "core/sound_device.h"

#include "platform/backend.h"

bool StartSoundDevice() {
  if (CurrentBackend().SoundStartFails()) return false;
  std::string error;
  return StartAudio(gSoundDeviceConfig, error);
}
