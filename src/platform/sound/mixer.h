#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/sound/sound_gain.h"
#include "platform/sound_file.h"
#include "platform/system/handle_table.h"

// Positions are in source frames, 32.32 fixed point, so resampling to any device rate is exact
// integer arithmetic and the same on every machine.
using MixPosition = uint64_t;
inline constexpr int kMixFractionBits = 32;

// The play state of one sound handle.
struct MixVoice {
  DecodedSound sound;
  MixPosition position = 0;
  uint32_t loop_frame = 0;  // where a looping sound starts again
  uint32_t gain = kUnityGain;
  bool playing = false;
  bool looping = false;
};

// The ring of a streaming buffer: 16-bit PCM that the engine rewrites while it plays.
struct MixStream {
  uint32_t rate = 0;
  uint16_t channels = 0;
  std::vector<int16_t> ring;  // interleaved
  MixPosition position = 0;
  uint32_t gain = kUnityGain;
  bool playing = false;
  bool looping = false;

  size_t Frames() const { return ring.size() / channels; }
};

// Mixes every playing voice and stream into 16-bit stereo at the device's rate: each source is
// resampled (linear interpolation), scaled by its gain, summed in int32 and saturated.
// Not thread-safe by itself: the one shared mixer is reached through LockMixer.
class Mixer {
 public:
  HandleTable<MixVoice>& Voices() { return voices_; }
  void AddStream(MixStream* stream);
  void RemoveStream(MixStream* stream);
  // Every voice and stream stops where it is (the device went away).
  void StopAll();

  // Fills out (interleaved stereo) and advances every playing source by out.size() / 2 frames.
  void Render(std::span<int16_t> out, uint32_t rate);

  bool Playing();
  // Holds a device's thread, the lock let go meanwhile, until a source plays or released()
  // holds; released is read under the lock after each Wake.
  template <typename Released>
  void WaitForSound(std::unique_lock<std::mutex>& lock, Released released) {
    waiting_ = true;
    wake_.wait(lock, [&] { return released() || Playing(); });
    waiting_ = false;
  }
  void Wake() { wake_.notify_all(); }
  // A waiting device goes on as soon as a source plays.
  void WakeIfPlaying() {
    if (waiting_ && Playing()) Wake();
  }

 private:
  static constexpr size_t kBlockFrames = 1024;
  void RenderBlock(int16_t* out, size_t frames, uint32_t rate);

  HandleTable<MixVoice> voices_{HandleKind::kSound};
  std::vector<MixStream*> streams_;
  int32_t accumulator_[2 * kBlockFrames];
  std::condition_variable wake_;
  bool waiting_ = false;
};

// The mixer shared by the main thread and the audio device's thread, held under its lock.
struct LockedMixer {
  std::unique_lock<std::mutex> lock;
  Mixer& mixer;
  // Whatever was started under the lock wakes the device that waits for a sound.
  ~LockedMixer() { mixer.WakeIfPlaying(); }
};
LockedMixer LockMixer();
