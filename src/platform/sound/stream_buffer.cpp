/*
 * Backs the engine's streaming buffer with a MixStream that the mixer plays. The engine writes
 * bytes into bytes_ through Lock, and Unlock copies the touched samples into the stream's 16-bit
 * ring under the mixer's lock. Play, Stop, the cursor, status and volume calls first run
 * SyncAudio, then read or change the shared stream under that same lock. Byte offsets and frame
 * positions convert through block_align_.
 */
#include "platform/stream_buffer.h"

#include <algorithm>

#include "platform/audio_device.h"
#include "platform/sound/mixer.h"
#include "platform/sound_file.h"

namespace {

// This is 256 MiB, which is half that many samples in the ring.
constexpr uint32_t kMaxBufferBytes = 1u << 28;

bool Supported(const PcmFormat& f) {
  return f.format_tag == 1 && f.bits_per_sample == 16 && (f.channels == 1 || f.channels == 2) &&
         f.block_align == f.channels * 2 && f.samples_per_sec >= kMinSoundRate &&
         f.samples_per_sec <= kMaxSoundRate;
}

MixPosition FramePosition(uint32_t offset, uint32_t block_align) {
  // Rounds down to a whole frame: offset 7 with stereo (align 4) is frame 1.
  return MixPosition{offset / block_align} << kMixFractionBits;
}

}  // namespace

// stream_ is declared first, so it is already set when bytes_ and block_align_ read it.
SoundStreamBuffer::SoundStreamBuffer(std::unique_ptr<MixStream> stream)
    : stream_(std::move(stream)),
      bytes_(stream_->ring.size() * 2),
      block_align_(stream_->channels * 2u) {
  LockMixer().mixer.AddStream(stream_.get());
}

SoundStreamBuffer::~SoundStreamBuffer() {
  SyncAudio();  // what it played up to now is still heard
  // The stream is removed before stream_ frees it, so the mixer never reads a freed ring.
  LockMixer().mixer.RemoveStream(stream_.get());
}

std::optional<SoundStreamBuffer::Locked> SoundStreamBuffer::Lock(uint32_t offset, uint32_t bytes) {
  const size_t size = bytes_.size();
  if (bytes == 0 || bytes > size || offset >= size) return std::nullopt;
  // Example: with size 4096, offset 3000 and 2000 bytes, part1 gets the 1096 bytes to the end and
  // part2 the 904 from the start.
  size_t first = std::min<size_t>(bytes, size - offset);
  Locked locked;
  locked.part1 = std::span(bytes_).subspan(offset, first);
  locked.part2 = std::span(bytes_).first(bytes - first);
  return locked;
}

bool SoundStreamBuffer::CopyToRing(std::span<const uint8_t> part) {
  if (part.empty()) return true;
  const uint8_t* base = bytes_.data();
  // Only spans lying inside bytes_ are copied; any other span makes Unlock fail.
  if (part.data() < base || part.data() + part.size() > base + bytes_.size()) return false;
  // Whole samples only: a range that splits one takes it whole, as the copy holds it all.
  size_t begin = static_cast<size_t>(part.data() - base) & ~size_t{1};
  // Since bytes_ has an even size, rounding up never passes its end. Example: offset 3 with 4
  // bytes copies bytes 2 to 7, which are samples 1 to 3.
  size_t end = (static_cast<size_t>(part.data() - base) + part.size() + 1) & ~size_t{1};
  LockedMixer locked = LockMixer();
  for (size_t i = begin; i < end; i += 2)
    stream_->ring[i / 2] = static_cast<int16_t>(base[i] | (base[i + 1] << 8));
  return true;
}

bool SoundStreamBuffer::Unlock(const Locked& locked) {
  return CopyToRing(locked.part1) && CopyToRing(locked.part2);
}

bool SoundStreamBuffer::SetCurrentPosition(uint32_t offset) {
  if (offset >= bytes_.size()) return false;
  SyncAudio();
  LockedMixer locked = LockMixer();
  stream_->position = FramePosition(offset, block_align_);
  return true;
}

bool SoundStreamBuffer::Play(bool looping) {
  SyncAudio();
  LockedMixer locked = LockMixer();
  stream_->playing = true;
  stream_->looping = looping;
  return true;
}

bool SoundStreamBuffer::Stop() {
  SyncAudio();
  LockedMixer locked = LockMixer();
  stream_->playing = false;
  return true;
}

uint32_t SoundStreamBuffer::GetStatus() const {
  SyncAudio();
  LockedMixer locked = LockMixer();
  if (!stream_->playing) return 0;
  return kBufferPlaying | (stream_->looping ? kBufferLooping : 0);
}

uint32_t SoundStreamBuffer::GetCurrentPosition() const {
  SyncAudio();
  LockedMixer locked = LockMixer();
  return static_cast<uint32_t>(stream_->position >> kMixFractionBits) * block_align_;
}

bool SoundStreamBuffer::SetVolume(int32_t hundredths) {
  uint32_t gain = DecibelGain(hundredths);
  SyncAudio();
  LockedMixer locked = LockMixer();
  stream_->gain = gain;
  return true;
}

bool DirectSoundCreate() {
  return AudioRunning();
}

std::unique_ptr<SoundStreamBuffer> CreateSoundBuffer(const PcmFormat& format, uint32_t bytes) {
  if (!AudioRunning() || !Supported(format) || bytes == 0 || bytes > kMaxBufferBytes ||
      bytes % format.block_align != 0)
    return nullptr;
  auto stream = std::make_unique<MixStream>();
  stream->rate = format.samples_per_sec;
  stream->channels = format.channels;
  stream->ring.assign(bytes / 2, 0);
  return std::make_unique<SoundStreamBuffer>(std::move(stream));
}
