#pragma once

#include "platform/audio_device.h"

// The sound device the library starts with: the sound card by default; the executable gives a
// headless run the offline mix on the virtual clock.
inline AudioConfig gSoundDeviceConfig;

// Starts the device unless the backend has no sound; false when none runs.
bool StartSoundDevice();
