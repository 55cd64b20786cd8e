/*
 * Renders the mix on the caller's thread at the pace of a millisecond clock, rather than on a
 * device's own thread. Each Sync works out how many frames the time since construction asks for
 * and renders the missing ones in chunks of at most 4096 stereo frames, appending each chunk to
 * the WAV file when one was opened. Finish renders up to the clock's present and returns whether
 * the file closed.
 */
#include <algorithm>

#include "platform/sound/audio_output.h"
#include "platform/sound/mixer.h"
#include "platform/sound/wav_writer.h"

namespace {

class ClockedOutput : public AudioOutput {
 public:
  // clock_ is declared before start_ms_, so it has already been moved in when start_ms_ calls it.
  ClockedOutput(uint32_t rate, AudioClock clock)
      : rate_(rate), clock_(std::move(clock)), start_ms_(clock_()) {}

  bool OpenWav(const std::string& path) { return wav_.Open(path, rate_, 2); }

  void Sync() override {
    uint64_t now = clock_();
    // A clock that reads earlier than the start counts as no time passed.
    uint64_t elapsed = now > start_ms_ ? now - start_ms_ : 0;
    // For example, 1500 ms at 44100 Hz asks for 1500 × 44100 / 1000 = 66150 frames.
    uint64_t target = elapsed * rate_ / 1000;
    while (rendered_ < target) {
      // Those 66150 frames are rendered as 16 chunks of 4096 and one of 614.
      size_t frames = static_cast<size_t>(std::min<uint64_t>(target - rendered_, kChunkFrames));
      std::span<int16_t> out(buffer_, 2 * frames);
      LockMixer().mixer.Render(out, rate_);
      if (wav_.IsOpen()) wav_.Append(out);
      rendered_ += frames;
    }
  }

  bool Finish() override {
    Sync();
    return wav_.Close();
  }

 private:
  static constexpr size_t kChunkFrames = 4096;

  uint32_t rate_;
  AudioClock clock_;
  uint64_t start_ms_;
  uint64_t rendered_ = 0;  // frames since the start
  WavFileWriter wav_;
  int16_t buffer_[2 * kChunkFrames];
};

}  // namespace

std::unique_ptr<AudioOutput> OpenClockedOutput(uint32_t rate, AudioClock clock,
                                               const std::string& wav_path, std::string& error) {
  auto output = std::make_unique<ClockedOutput>(rate, std::move(clock));
  // An empty path means the mix goes nowhere.
  if (!wav_path.empty() && !output->OpenWav(wav_path)) {
    error = "cannot write the audio file " + wav_path;
    return nullptr;
  }
  return output;
}
