#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio_device.h"

// A running audio device, as StartAudio holds it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Renders what the device's time asks for; nothing for a device that pulls on its own.
  virtual void Sync() {}
  // Last words before the device goes: false when its output could not be written whole.
  virtual bool Finish() { return true; }
};

std::unique_ptr<AudioOutput> OpenSdlOutput(uint32_t rate, std::string& error);
// Renders on the calling thread, as far as the clock has gone; the mix goes to wav_path, or
// nowhere when it is empty.
std::unique_ptr<AudioOutput> OpenClockedOutput(uint32_t rate, AudioClock clock,
                                               const std::string& wav_path, std::string& error);
