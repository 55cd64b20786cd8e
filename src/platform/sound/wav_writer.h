#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// The 44-byte header of a 16-bit PCM WAV file holding data_bytes of samples.
std::vector<uint8_t> WavHeader(uint32_t rate, uint16_t channels, uint32_t data_bytes);

// Writes 16-bit PCM to a WAV file as it comes; the sizes in the header are fixed up by Close.
// Data past what a WAV file can describe (4 GB) is dropped.
class WavFileWriter {
 public:
  WavFileWriter() = default;
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;
  ~WavFileWriter();

  bool Open(const std::string& path, uint32_t rate, uint16_t channels);
  bool Append(std::span<const int16_t> samples);
  // False when any write failed since Open.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  uint32_t rate_ = 0;
  uint16_t channels_ = 0;
  uint32_t data_bytes_ = 0;
  bool failed_ = false;
};
