/*
 * Checks SoundStreamBuffer, a ring of PCM bytes that is filled through Lock and Unlock and played,
 * looping or once, by the OfflineAudio mixer. Positions are byte offsets that advance 4 bytes per
 * 16-bit stereo frame with the fixture's millisecond clock. Each buffer from FilledBuffer holds
 * four seconds, 705600 bytes, so a loop wraps at 4000 ms.
 */
#include "platform/stream_buffer.h"

#include <gtest/gtest.h>

#include "sound_fixtures.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSecond = kRate * 4;  // bytes of one second of 16-bit stereo
constexpr uint32_t kBufferBytes = 4 * kSecond;

PcmFormat Stereo16(uint32_t rate = kRate) {
  // Format tag 1, channels, rate, rate × 4 (one second of bytes), 4-byte frames and 16 bits.
  return {1, 2, rate, rate * 4, 4, 16};
}

// Writes the same sample on both sides of every frame of a byte range.
void FillRange(SoundStreamBuffer& buffer, uint32_t offset, uint32_t bytes, int16_t sample) {
  auto locked = buffer.Lock(offset, bytes);
  ASSERT_TRUE(locked);
  for (auto part : {locked->part1, locked->part2})
    for (size_t i = 0; i + 1 < part.size(); i += 2) {
      part[i] = static_cast<uint8_t>(sample);
      part[i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8);
    }
  ASSERT_TRUE(buffer.Unlock(*locked));
}

std::unique_ptr<SoundStreamBuffer> FilledBuffer(int16_t sample) {
  auto buffer = CreateSoundBuffer(Stereo16(), kBufferBytes);
  if (buffer) FillRange(*buffer, 0, kBufferBytes, sample);
  return buffer;
}

}  // namespace

TEST(StreamBuffer, LoopingCursorWrapsAroundTheRing) {
  OfflineAudio audio;
  ASSERT_TRUE(DirectSoundCreate());
  auto buffer = FilledBuffer(100);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->GetStatus(), 0u);
  ASSERT_TRUE(buffer->SetCurrentPosition(0));
  ASSERT_TRUE(buffer->Play(true));
  EXPECT_EQ(buffer->GetStatus(), kBufferPlaying | kBufferLooping);
  audio.AdvanceTo(250);
  EXPECT_EQ(buffer->GetCurrentPosition(), kSecond / 4);
  audio.AdvanceTo(3999);
  // 250 ms is 11025 frames, or 44100 bytes. 3999 ms is 176355 whole frames, or 705420 bytes, 180
  // bytes short of the end; at 4250 ms the position has wrapped to 250 ms.
  EXPECT_EQ(buffer->GetCurrentPosition(), 3999u * kRate / 1000 * 4);
  audio.AdvanceTo(4250);
  EXPECT_EQ(buffer->GetCurrentPosition(), kSecond / 4);
  EXPECT_EQ(buffer->GetStatus(), kBufferPlaying | kBufferLooping);
  std::vector<int16_t> mix = audio.Finish();
  for (int16_t s : mix) ASSERT_EQ(s, 100);
}

TEST(StreamBuffer, PlayingOnceStopsAtTheEnd) {
  OfflineAudio audio;
  auto buffer = FilledBuffer(100);
  ASSERT_TRUE(buffer->Play(false));
  EXPECT_EQ(buffer->GetStatus(), kBufferPlaying);
  audio.AdvanceTo(3999);
  EXPECT_EQ(buffer->GetStatus(), kBufferPlaying);
  audio.AdvanceTo(4000);
  EXPECT_EQ(buffer->GetStatus(), 0u);
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
  audio.AdvanceTo(4100);
  std::vector<int16_t> mix = audio.Finish();
  // Output frame 4 × kRate - 1 is the ring's last frame and is still heard; the next one is
  // silence.
  EXPECT_EQ(mix[2 * (4 * kRate - 1)], 100);
  EXPECT_EQ(mix[2 * 4 * kRate], 0);
}

TEST(StreamBuffer, StopKeepsThePositionAndPlayGoesOnFromIt) {
  OfflineAudio audio;
  auto buffer = FilledBuffer(100);
  FillRange(*buffer, kSecond, 4, 555);  // the first frame of the second second
  buffer->Play(true);
  audio.AdvanceTo(1000);
  ASSERT_TRUE(buffer->Stop());
  EXPECT_EQ(buffer->GetStatus(), 0u);
  audio.AdvanceTo(1500);
  EXPECT_EQ(buffer->GetCurrentPosition(), kSecond);
  buffer->Play(true);
  audio.AdvanceTo(1750);
  EXPECT_EQ(buffer->GetCurrentPosition(), kSecond + kSecond / 4);
  ASSERT_TRUE(buffer->SetCurrentPosition(kSecond * 3 + 1));  // rounds down to a frame
  EXPECT_EQ(buffer->GetCurrentPosition(), kSecond * 3);
  EXPECT_FALSE(buffer->SetCurrentPosition(kBufferBytes));
  std::vector<int16_t> mix = audio.Finish();
  EXPECT_EQ(mix[2 * (kRate - 1)], 100);
  EXPECT_EQ(mix[2 * kRate], 0);                  // stopped
  // Playback was paused from 1000 to 1500 ms, so the marked frame at offset kSecond is heard at
  // output frame 1.5 × kRate.
  EXPECT_EQ(mix[2 * (kRate + kRate / 2)], 555);  // resumed at the stop
  EXPECT_EQ(mix[2 * (kRate + kRate / 2) + 2], 100);
}

TEST(StreamBuffer, VolumeIsInHundredthsOfADecibel) {
  struct Case {
    int32_t hundredths;
    int16_t heard;
  };
  // 20000 × 10^(x / 2000); -10000 and below are silent, above 0 is full.
  for (const Case& c : {Case{0, 20000}, Case{500, 20000}, Case{-600, 10024}, Case{-2000, 2000},
                        Case{-10000, 0}, Case{-20000, 0}}) {
    // For -600 that is 20000 × 10^-0.3 ≈ 10023.7, heard as 10024.
    OfflineAudio audio;
    auto buffer = FilledBuffer(20000);
    ASSERT_TRUE(buffer->SetVolume(c.hundredths));
    buffer->Play(true);
    audio.AdvanceTo(10);
    std::vector<int16_t> mix = audio.Finish();
    EXPECT_EQ(mix[0], c.heard) << c.hundredths;
    EXPECT_EQ(mix.back(), c.heard) << c.hundredths;
  }
}

TEST(StreamBuffer, LockedBytesAreHeardOnlyOnceUnlocked) {
  OfflineAudio audio;
  auto buffer = FilledBuffer(100);
  // A range over the end of the ring comes back in two parts.
  auto locked = buffer->Lock(kBufferBytes - 8, 16);
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->part1.size(), 8u);
  EXPECT_EQ(locked->part2.size(), 8u);
  // Both locks view the same storage: part2 begins at ring offset 0.
  EXPECT_EQ(locked->part2.data(), buffer->Lock(0, 4)->part1.data());
  EXPECT_EQ(locked->part1[0], 100);  // the parts show what the buffer holds

  FillRange(*buffer, kBufferBytes - 8, 16, -7);
  // This lock is never unlocked, so its 9 at offset kSecond / 4 must not reach the mix.
  auto pending = buffer->Lock(kSecond / 4, 4);
  pending->part1[0] = 9;  // never unlocked
  buffer->SetCurrentPosition(kBufferBytes - 8);
  buffer->Play(true);
  audio.AdvanceTo(260);
  std::vector<int16_t> mix = audio.Finish();
  // Play starts 8 bytes before the end. Output frames 0 and 1 are the ring's last two frames and
  // frames 2 and 3 its first two, all -7; output frame 4 is ring frame 2.
  for (size_t frame : {0, 1, 2, 3}) EXPECT_EQ(mix[2 * frame], -7) << frame;
  EXPECT_EQ(mix[2 * 4], 100);
  // Output frame 2 + kRate / 4 is ring offset kSecond / 4, where the pending write went; 260 ms of
  // play reaches it.
  EXPECT_EQ(mix[2 * (2 + kRate / 4)], 100);
}

TEST(StreamBuffer, RefusesBadRangesFormatsAndSizes) {
  OfflineAudio audio;
  auto buffer = FilledBuffer(0);
  // Empty ranges, ranges longer than the ring and offsets at its end are refused; the whole ring
  // is the largest lock.
  EXPECT_FALSE(buffer->Lock(0, 0));
  EXPECT_FALSE(buffer->Lock(0, kBufferBytes + 1));
  EXPECT_FALSE(buffer->Lock(kBufferBytes, 4));
  EXPECT_TRUE(buffer->Lock(0, kBufferBytes));

  std::vector<uint8_t> elsewhere(8);
  // A span outside the buffer's own storage is refused.
  EXPECT_FALSE(buffer->Unlock({std::span(elsewhere), {}}));

  PcmFormat not_pcm = Stereo16(), eight_bit = Stereo16(), three = Stereo16(), align = Stereo16(),
            no_rate = Stereo16(0);
  not_pcm.format_tag = 3;
  eight_bit.bits_per_sample = 8;
  three.channels = 3;
  align.block_align = 2;
  for (const PcmFormat& f : {not_pcm, eight_bit, three, align, no_rate})
    EXPECT_FALSE(CreateSoundBuffer(f, kBufferBytes));
  EXPECT_FALSE(CreateSoundBuffer(Stereo16(), 0));
  EXPECT_FALSE(CreateSoundBuffer(Stereo16(), 6));  // not whole frames
  // A single 2-byte mono frame is the smallest buffer accepted.
  EXPECT_TRUE(CreateSoundBuffer({1, 1, 22050, 44100, 2, 16}, 2));
}

TEST(StreamBuffer, NothingToCreateWithoutADevice) {
  EXPECT_FALSE(DirectSoundCreate());
  EXPECT_FALSE(CreateSoundBuffer(Stereo16(), kBufferBytes));
}

TEST(StreamBuffer, DeletingHearsWhatItPlayedUpToThen) {
  OfflineAudio audio;
  auto buffer = FilledBuffer(100);
  ASSERT_TRUE(buffer->Play(true));
  audio.AdvanceTo(1000);
  audio.MoveClockTo(1100);
  buffer.reset();
  std::vector<int16_t> mix = audio.Finish();
  // MoveClockTo sets the clock to 1100 ms just before the delete. The mix still runs to 1100 ms,
  // and its last 100 ms still holds the buffer's sound.
  ASSERT_EQ(mix.size(), 2u * 1100 * kRate / 1000);
  EXPECT_EQ(mix[2 * 1050 * kRate / 1000], 100);
  EXPECT_EQ(mix.back(), 100);
}
