#pragma once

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

 private:
  static constexpr size_t kBlockFrames = 1024;
  void RenderBlock(int16_t* out, size_t frames, uint32_t rate);

  HandleTable<MixVoice> voices_{HandleKind::kSound};
  std::vector<MixStream*> streams_;
  int32_t accumulator_[2 * kBlockFrames];
};

// The mixer shared by the main thread and the audio device's thread, held under its lock.
struct LockedMixer {
  std::unique_lock<std::mutex> lock;
  Mixer& mixer;
};
LockedMixer LockMixer();
