/*
 * Test audio helpers: WAV bytes and sine samples go in, and loudness comes out. OfflineAudio
 * starts the offline device with a clock that reads now_. AdvanceTo moves that clock and syncs the
 * device, and Finish ends the device and decodes the WAV it wrote.
 */
#include "sound_fixtures.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "common/byte_writer.h"
#include "platform/audio_device.h"
#include "platform/sound/wav_writer.h"
#include "platform/sound_file.h"

std::vector<uint8_t> WavBytes(uint32_t rate, uint16_t channels, std::span<const int16_t> samples) {
  ByteWriter w;
  w.Bytes(WavHeader(rate, channels, static_cast<uint32_t>(samples.size() * 2)));
  for (int16_t s : samples) w.I16(s);
  return w.Take();
}

std::vector<int16_t> SineWave(uint32_t rate, double hz, double amplitude, size_t frames) {
  std::vector<int16_t> wave(frames);
  // At 44100 Hz, a 441 Hz wave repeats every 100 samples.
  for (size_t i = 0; i < frames; ++i)
    wave[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
  return wave;
}

double RmsDecibels(std::span<const int16_t> samples, size_t first, size_t step) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = first; i < samples.size(); i += step, ++count)
    sum += static_cast<double>(samples[i]) * samples[i];
  // A step of 2 from 0 or 1 reads one channel of interleaved stereo. A sine of amplitude 16384
  // gives about -9 dB, all zeros give minus infinity, and an empty selection gives NaN.
  return 20 * std::log10(std::sqrt(sum / count) / 32768.0);
}

OfflineAudio::OfflineAudio(uint32_t rate) {
  AudioConfig config;
  config.kind = AudioDeviceKind::kOffline;
  config.rate = rate;
  config.clock = [this] { return now_; };
  config.wav_path = (dir_.Path() / "mix.wav").string();
  std::string error;
  if (!StartAudio(config, error)) throw std::runtime_error(error);
  running_ = true;
}

OfflineAudio::~OfflineAudio() {
  if (running_) EndAudio();
}

void OfflineAudio::AdvanceTo(uint64_t ms) {
  now_ = ms;
  SyncAudio();
}

std::vector<int16_t> OfflineAudio::Finish() {
  // Cleared first, so the destructor never ends the device a second time, even when this end
  // fails.
  running_ = false;
  if (!EndAudio()) throw std::runtime_error("the mix was not written");
  std::ifstream file(dir_.Path() / "mix.wav", std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  auto mix = DecodeWav(bytes);
  if (!mix || mix->channels != 2) throw std::runtime_error("the mix is not stereo WAV");
  return std::move(mix->samples);
}
