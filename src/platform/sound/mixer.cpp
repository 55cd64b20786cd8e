#include "platform/sound/mixer.h"

#include <algorithm>

namespace {

// One source as the resampler sees it. At the end of its data a looping source goes on from
// restart_frame (which is also the frame heard after the last one); any other stops.
struct Source {
  const int16_t* samples;
  size_t frames;
  uint16_t channels;
  uint32_t rate;
  uint32_t gain;
  bool looping;
  size_t restart_frame;
};

int32_t Interpolate(int32_t a, int32_t b, uint32_t fraction16) {
  return a + static_cast<int32_t>((int64_t{b - a} * fraction16) >> 16);
}

int32_t Scale(int32_t sample, uint32_t gain) {
  return static_cast<int32_t>((int64_t{sample} * gain + 0x8000) >> 16);
}

// Adds the source into acc from position on, at step source frames per output frame, until
// count output frames are done or the source's data ends. Returns the output frames written.
size_t MixRun(const Source& src, MixPosition& position, MixPosition step, int32_t* acc,
              size_t count) {
  const MixPosition end = MixPosition{src.frames} << kMixFractionBits;
  size_t done = 0;
  for (; done < count && position < end; ++done, position += step) {
    size_t frame = static_cast<size_t>(position >> kMixFractionBits);
    uint32_t fraction16 = static_cast<uint32_t>(position >> 16) & 0xFFFF;
    size_t next = frame + 1 < src.frames ? frame + 1 : src.looping ? src.restart_frame : frame;
    const int16_t* a = src.samples + frame * src.channels;
    const int16_t* b = src.samples + next * src.channels;
    int32_t left = Scale(Interpolate(a[0], b[0], fraction16), src.gain);
    int32_t right = src.channels == 2 ? Scale(Interpolate(a[1], b[1], fraction16), src.gain) : left;
    acc[2 * done] += left;
    acc[2 * done + 1] += right;
  }
  return done;
}

// Adds count output frames of a playing source at the device's rate; a source that ends stops
// and returns to its start.
void MixSource(const Source& src, MixPosition& position, bool& playing, uint32_t device_rate,
               int32_t* acc, size_t count) {
  const MixPosition step = (MixPosition{src.rate} << kMixFractionBits) / device_rate;
  const MixPosition end = MixPosition{src.frames} << kMixFractionBits;
  size_t done = 0;
  while (playing && done < count) {
    done += MixRun(src, position, step, acc + 2 * done, count - done);
    if (position < end) continue;
    if (src.looping && src.frames > 0) {
      position = position - end + (MixPosition{src.restart_frame} << kMixFractionBits);
    } else {
      playing = false;
      position = 0;
    }
  }
}

}  // namespace

void Mixer::AddStream(MixStream* stream) {
  streams_.push_back(stream);
}

void Mixer::RemoveStream(MixStream* stream) {
  std::erase(streams_, stream);
}

void Mixer::StopAll() {
  voices_.ForEach([](int, MixVoice& voice) { voice.playing = false; });
  for (MixStream* stream : streams_) stream->playing = false;
}

bool Mixer::Playing() {
  bool playing = std::ranges::any_of(streams_, [](const MixStream* s) { return s->playing; });
  voices_.ForEach([&playing](int, const MixVoice& voice) { playing = playing || voice.playing; });
  return playing;
}

void Mixer::Render(std::span<int16_t> out, uint32_t rate) {
  size_t frames = out.size() / 2;
  for (size_t done = 0; done < frames;) {
    size_t block = std::min(frames - done, kBlockFrames);
    RenderBlock(out.data() + 2 * done, block, rate);
    done += block;
  }
}

void Mixer::RenderBlock(int16_t* out, size_t frames, uint32_t rate) {
  std::fill_n(accumulator_, 2 * frames, 0);
  voices_.ForEach([&](int, MixVoice& voice) {
    const DecodedSound& sound = voice.sound;
    const size_t length = sound.Frames();
    Source src{sound.samples.data(),
               length,
               sound.channels,
               sound.rate,
               voice.gain,
               voice.looping,
               voice.loop_frame < length ? voice.loop_frame : 0u};
    MixSource(src, voice.position, voice.playing, rate, accumulator_, frames);
  });
  for (MixStream* s : streams_) {
    Source src{s->ring.data(), s->Frames(), s->channels, s->rate, s->gain, s->looping, 0};
    MixSource(src, s->position, s->playing, rate, accumulator_, frames);
  }
  for (size_t i = 0; i < 2 * frames; ++i)
    out[i] = static_cast<int16_t>(std::clamp(accumulator_[i], -32768, 32767));
}

LockedMixer LockMixer() {
  // Never destroyed: an audio thread may still mix while the program's statics go away.
  static std::mutex& lock = *new std::mutex;
  static Mixer& mixer = *new Mixer;
  return {std::unique_lock(lock), mixer};
}
