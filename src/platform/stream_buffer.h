#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct MixStream;

// The streaming secondary buffer the engine's music player fills: one ring of 16-bit PCM that
// plays looping or once while the engine rewrites the parts the play cursor has left. It plays
// whatever the window's focus (silence is the engine's volume business). Positions and sizes
// are in bytes.

// The PCM format the buffer plays, as stored beside the engine's streams.
struct PcmFormat {
  uint16_t format_tag = 1;  // 1 = PCM, the only kind accepted
  uint16_t channels = 0;    // 1 or 2
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;      // channels × 2
  uint16_t bits_per_sample = 0;  // 16
};

// GetStatus bits.
inline constexpr uint32_t kBufferPlaying = 1;
inline constexpr uint32_t kBufferLooping = 2;

class SoundStreamBuffer {
 public:
  // A locked byte range: the second part is the wrapped rest, empty unless the range wraps.
  struct Locked {
    std::span<uint8_t> part1;
    std::span<uint8_t> part2;
  };

  explicit SoundStreamBuffer(std::unique_ptr<MixStream> stream);
  SoundStreamBuffer(const SoundStreamBuffer&) = delete;
  SoundStreamBuffer& operator=(const SoundStreamBuffer&) = delete;
  ~SoundStreamBuffer();

  // Nothing when the range is empty or larger than the buffer, or starts outside it. The parts
  // show what the buffer holds; what is written into them is heard only after Unlock.
  std::optional<Locked> Lock(uint32_t offset, uint32_t bytes);
  bool Unlock(const Locked& locked);
  // Moves the play cursor (rounded down to a whole frame); false outside the buffer.
  bool SetCurrentPosition(uint32_t offset);
  // Plays from the cursor, around the ring when looping, else up to its end (then the cursor
  // returns to 0).
  bool Play(bool looping);
  // Stops where the cursor is; Play goes on from there.
  bool Stop();
  uint32_t GetStatus() const;
  uint32_t GetCurrentPosition() const;  // the play cursor: what the device has taken so far
  // Hundredths of a decibel: 0 full, -10000 silent; values outside clamp.
  bool SetVolume(int32_t hundredths);

 private:
  bool CopyToRing(std::span<const uint8_t> part);

  std::unique_ptr<MixStream> stream_;  // shared with the mixer, under its lock
  std::vector<uint8_t> bytes_;         // the main thread's copy of the ring, for Lock
  uint32_t block_align_;
};

// Whether streaming buffers can be made: false while no audio device runs.
bool DirectSoundCreate();

// A buffer of the given size (a whole number of frames) in the given format; nothing for a
// format other than 16-bit PCM mono or stereo, a bad size, or no running audio device.
std::unique_ptr<SoundStreamBuffer> CreateSoundBuffer(const PcmFormat& format, uint32_t bytes);
