#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "temp_dir.h"

// A 16-bit PCM WAV file of the given interleaved samples.
std::vector<uint8_t> WavBytes(uint32_t rate, uint16_t channels, std::span<const int16_t> samples);

// frames of a mono sine wave.
std::vector<int16_t> SineWave(uint32_t rate, double hz, double amplitude, size_t frames);

// Root mean square of every step-th sample from first, in decibels relative to full scale.
double RmsDecibels(std::span<const int16_t> samples, size_t first, size_t step);

// Runs the offline audio device on a clock the test moves, writing the mix to a WAV file in a
// temp folder, so a test can play sounds and read back exactly what was mixed.
class OfflineAudio {
 public:
  explicit OfflineAudio(uint32_t rate = 44100);
  ~OfflineAudio();

  uint64_t Now() const { return now_; }
  // Moves the clock and renders up to it.
  void AdvanceTo(uint64_t ms);
  // Moves the clock only: the device renders up to it at the next sound call.
  void MoveClockTo(uint64_t ms) { now_ = ms; }
  // Ends the device and returns the whole mix, interleaved stereo.
  std::vector<int16_t> Finish();
  // A file in the temp folder, for sounds the test loads.
  std::filesystem::path Write(std::string_view name, const std::vector<uint8_t>& bytes) const {
    return dir_.Write(name, bytes);
  }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  TempDir dir_;
  uint64_t now_ = 0;
  bool running_ = false;
};
