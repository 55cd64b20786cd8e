#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Where the mix goes. Sounds play only while a device runs: without one, PlaySoundMem fails,
// CheckSoundMem reports 0 and no streaming buffer can be made, so play goes on silent.
enum class AudioDeviceKind {
  kSdl,      // the sound card, through SDL2; the mix is pulled by SDL's audio thread, which
             // sleeps while nothing has played for half a second
  kNull,     // succeeds and keeps time with the system clock; the mix is thrown away
  kOffline,  // keeps time with the given clock (headless); the mix can be written as WAV
};

// Milliseconds of a clock that reading does not advance.
using AudioClock = std::function<uint64_t()>;

struct AudioConfig {
  AudioDeviceKind kind = AudioDeviceKind::kSdl;
  uint32_t rate = 44100;  // the SDL device may get another rate; the mix follows it
  AudioClock clock;       // offline: the virtual clock (required)
  std::string wav_path;   // offline: where the mix is written; empty: nowhere
};

// Starts a device; one that runs already ends first. False with the reason when it cannot
// start; then no device runs.
bool StartAudio(const AudioConfig& config, std::string& error);
// Ends the device. An offline device first renders up to its clock's present and closes its WAV
// file; false when that file could not be written whole.
bool EndAudio();
bool AudioRunning();

// Brings the mix up to the present: an offline or null device renders exactly the frames of
// the time elapsed since it started (frames = elapsed ms × rate / 1000). Every sound operation
// calls it first, so it starts and stops sounds at the frame of the moment it is called.
void SyncAudio();
