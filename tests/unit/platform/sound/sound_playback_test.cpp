/*
 * Drives the sound-handle calls against an OfflineAudio device whose clock moves only on
 * AdvanceTo, so each rendered frame can be checked exactly. Finish returns the whole mix from time
 * zero as interleaved left and right 16-bit samples at 44100 frames a second. Sounds are written
 * as WAV files through the fixture and loaded with LoadSoundMem.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>

#include "platform/audio_device.h"
#include "platform/sound_handles.h"
#include "sound_fixtures.h"

namespace {

constexpr uint32_t kRate = 44100;

// Returns the handle or -1. Samples are interleaved by channels, so a stereo sound needs two
// samples a frame.
int LoadSamples(const OfflineAudio& audio, std::string_view name, uint16_t channels,
                const std::vector<int16_t>& samples, uint32_t rate = kRate) {
  return LoadSoundMem(audio.Write(name, WavBytes(rate, channels, samples)).string());
}

// Samples 0, 10, 20, ...: each frame tells where in the sound it came from.
std::vector<int16_t> Ramp(size_t frames) {
  std::vector<int16_t> ramp(frames);
  for (size_t i = 0; i < frames; ++i) ramp[i] = static_cast<int16_t>(i * 10);
  return ramp;
}

// Frame n's left sample sits at index 2n; at() turns a frame past the mix's end into a test
// failure.
int16_t Left(const std::vector<int16_t>& mix, size_t frame) {
  return mix.at(2 * frame);
}

}  // namespace

TEST(SoundPlayback, VolumesFollowTheLibraryCurve) {
  OfflineAudio audio;
  int tone = LoadSamples(audio, "tone.wav", 1, SineWave(kRate, 1000, 16384, 2 * kRate));
  ASSERT_NE(tone, -1);
  ASSERT_EQ(PlaySoundMem(tone, DX_PLAYTYPE_BACK), 0);
  audio.AdvanceTo(1000);
  ASSERT_EQ(ChangeVolumeSoundMem(128, tone), 0);
  audio.AdvanceTo(2000);
  std::vector<int16_t> mix = audio.Finish();
  ASSERT_EQ(mix.size(), 2u * 2 * kRate);

  // A sine of peak 16384 has an RMS of 16384 / √2, about -9.03 dB of full scale. Volume 128 should
  // take off a further 50 log10(128 / 255), about 14.97 dB.
  const double input_db = 20 * std::log10(16384 / std::sqrt(2.0) / 32768.0);
  // The first 2 × kRate samples are the first second, before the volume change at 1000 ms.
  std::span<const int16_t> full(mix.data(), 2 * kRate), half(mix.data() + 2 * kRate, 2 * kRate);
  EXPECT_NEAR(RmsDecibels(full, 0, 2), input_db, 0.1);
  EXPECT_NEAR(RmsDecibels(full, 1, 2), input_db, 0.1);  // mono plays on both sides
  EXPECT_NEAR(RmsDecibels(half, 0, 2), input_db + 50 * std::log10(128 / 255.0), 0.1);
}

TEST(SoundPlayback, LoopRestartsAtTheLoopPosition) {
  OfflineAudio audio;
  int ramp = LoadSamples(audio, "ramp.wav", 1, Ramp(1000));
  ASSERT_EQ(SetLoopPosSoundMem(10, ramp), 0);  // frame 441
  ASSERT_EQ(PlaySoundMem(ramp, DX_PLAYTYPE_LOOP), 0);
  audio.AdvanceTo(100);
  EXPECT_EQ(CheckSoundMem(ramp), 1);
  std::vector<int16_t> mix = audio.Finish();
  ASSERT_EQ(mix.size(), 2u * 4410);
  for (size_t n = 0; n < 4410; ++n) {
    // Frames 0 to 999 play once, then each pass repeats frames 441 to 999, a period of 559: output
    // frame 1559 is source frame 441 again.
    size_t source = n < 1000 ? n : 441 + (n - 1000) % (1000 - 441);
    ASSERT_EQ(Left(mix, n), static_cast<int16_t>(source * 10)) << "frame " << n;
  }
}

TEST(SoundPlayback, LoopPositionAtOrPastTheEndLoopsTheWholeSound) {
  OfflineAudio audio;
  int ramp = LoadSamples(audio, "ramp.wav", 1, Ramp(441));  // 10 ms
  ASSERT_EQ(SetLoopPosSoundMem(10, ramp), 0);
  EXPECT_EQ(SetLoopPosSoundMem(-1, ramp), -1);
  ASSERT_EQ(PlaySoundMem(ramp, DX_PLAYTYPE_LOOP), 0);
  audio.AdvanceTo(25);
  std::vector<int16_t> mix = audio.Finish();
  // Output frame 441 is source frame 0 of the second pass, and frame 887 is source frame 5 of the
  // third; the refused -1 left the loop unchanged.
  EXPECT_EQ(Left(mix, 441), 0);
  EXPECT_EQ(Left(mix, 882 + 5), 50);
}

TEST(SoundPlayback, CheckTurnsZeroExactlyWhenTheDataEnds) {
  struct Case {
    uint32_t rate;
    size_t frames;
    uint64_t start_ms;
    uint64_t end_ms;
  };
  // 100 ms of sound; started at 7 ms it begins at frame 308 (7 × 44.1) and ends at 4718,
  // which the clock reaches at 107 ms. A 22050-Hz sound takes the same time.
  for (const Case& c : {Case{44100, 4410, 0, 100}, Case{44100, 4410, 7, 107},
                        Case{22050, 2205, 7, 107}, Case{44100, 1, 0, 1}}) {
    OfflineAudio audio;
    int sound = LoadSamples(audio, "s.wav", 2, std::vector<int16_t>(2 * c.frames, 1000), c.rate);
    audio.AdvanceTo(c.start_ms);
    // Before PlaySoundMem, a loaded sound reports 0 however far the clock has moved.
    EXPECT_EQ(CheckSoundMem(sound), 0);
    ASSERT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), 0);
    // In the one-frame case the clock has not moved when this runs, so it still reports 1, and it
    // reports 0 only at 1 ms.
    audio.AdvanceTo(c.end_ms - 1);
    EXPECT_EQ(CheckSoundMem(sound), 1) << c.rate << " " << c.start_ms;
    audio.AdvanceTo(c.end_ms);
    EXPECT_EQ(CheckSoundMem(sound), 0) << c.rate << " " << c.start_ms;
  }
}

TEST(SoundPlayback, TwoSoundsSaturateWithoutWrapping) {
  OfflineAudio audio;
  std::vector<int16_t> loud(2 * 441);
  for (size_t i = 0; i < loud.size(); i += 2) {
    loud[i] = 30000;
    loud[i + 1] = -30000;
  }
  int a = LoadSamples(audio, "a.wav", 2, loud);
  int b = LoadSamples(audio, "b.wav", 2, loud);
  int quiet = LoadSamples(audio, "q.wav", 2, std::vector<int16_t>(2 * 441, 1000));
  ASSERT_EQ(PlaySoundMem(a, DX_PLAYTYPE_BACK), 0);
  ASSERT_EQ(PlaySoundMem(b, DX_PLAYTYPE_BACK), 0);
  audio.AdvanceTo(10);
  ASSERT_EQ(PlaySoundMem(quiet, DX_PLAYTYPE_BACK), 0);
  ASSERT_EQ(PlaySoundMem(a, DX_PLAYTYPE_BACK), 0);
  audio.AdvanceTo(20);
  std::vector<int16_t> mix = audio.Finish();
  // The two loud copies add to ±60000 and must clamp to the int16 limits rather than wrap.
  for (size_t n = 0; n < 441; ++n) {
    ASSERT_EQ(mix[2 * n], 32767) << n;
    ASSERT_EQ(mix[2 * n + 1], -32768) << n;
  }
  // After 10 ms both copies have ended; a, played again, starts from its top, so the mix is 30000
  // + 1000 and -30000 + 1000.
  EXPECT_EQ(mix[2 * 441], 31000);
  EXPECT_EQ(mix[2 * 441 + 1], -29000);
}

TEST(SoundPlayback, StopKeepsThePositionForAResume) {
  OfflineAudio audio;
  int ramp = LoadSamples(audio, "ramp.wav", 1, Ramp(3000));
  ASSERT_EQ(PlaySoundMem(ramp, DX_PLAYTYPE_BACK), 0);
  audio.AdvanceTo(10);  // 441 frames played
  ASSERT_EQ(StopSoundMem(ramp), 0);
  EXPECT_EQ(CheckSoundMem(ramp), 0);
  audio.AdvanceTo(20);
  // A third argument of 0 resumes from the stopped frame 441; the 1 at 30 ms restarts from frame 0
  // while the sound is still playing.
  ASSERT_EQ(PlaySoundMem(ramp, DX_PLAYTYPE_BACK, 0), 0);
  audio.AdvanceTo(30);
  ASSERT_EQ(PlaySoundMem(ramp, DX_PLAYTYPE_BACK, 1), 0);
  audio.AdvanceTo(40);
  std::vector<int16_t> mix = audio.Finish();
  EXPECT_EQ(Left(mix, 440), 4400);
  EXPECT_EQ(Left(mix, 441), 0);  // stopped: silence
  EXPECT_EQ(Left(mix, 881), 0);
  EXPECT_EQ(Left(mix, 882), 4410);  // resumed where it stopped
  EXPECT_EQ(Left(mix, 1322), 8810);
  EXPECT_EQ(Left(mix, 1323), 0);  // from the top again
  EXPECT_EQ(Left(mix, 1324), 10);
}

TEST(SoundPlayback, StaleAndUnknownHandlesAreInert) {
  OfflineAudio audio;
  int old_sound = LoadSamples(audio, "a.wav", 1, Ramp(441));
  ASSERT_EQ(DeleteSoundMem(old_sound), 0);
  int sound = LoadSamples(audio, "a.wav", 1, Ramp(441));
  // A deleted handle's number is not handed out again.
  ASSERT_NE(sound, old_sound);
  for (int bad : {old_sound, -1, 0, sound + 1}) {
    EXPECT_EQ(PlaySoundMem(bad, DX_PLAYTYPE_LOOP), -1) << bad;
    EXPECT_EQ(StopSoundMem(bad), -1) << bad;
    EXPECT_EQ(CheckSoundMem(bad), -1) << bad;
    EXPECT_EQ(ChangeVolumeSoundMem(0, bad), -1) << bad;
    EXPECT_EQ(SetLoopPosSoundMem(0, bad), -1) << bad;
    EXPECT_EQ(DeleteSoundMem(bad), -1) << bad;
  }
  EXPECT_EQ(CheckSoundMem(sound), 0);
  EXPECT_EQ(PlaySoundMem(sound, 2), -1);  // not a play type
  audio.AdvanceTo(10);
  std::vector<int16_t> mix = audio.Finish();
  // Play type 2 was refused, so nothing was ever mixed.
  for (int16_t s : mix) ASSERT_EQ(s, 0);
}

TEST(SoundPlayback, VolumesOutsideTheRangeClamp) {
  OfflineAudio audio;
  std::vector<int16_t> level(2 * 441, 10000);
  int a = LoadSamples(audio, "a.wav", 2, level);
  int b = LoadSamples(audio, "b.wav", 2, level);
  ChangeVolumeSoundMem(1000, a);
  ChangeVolumeSoundMem(-5, b);
  PlaySoundMem(a, DX_PLAYTYPE_BACK);
  PlaySoundMem(b, DX_PLAYTYPE_BACK);
  audio.AdvanceTo(10);
  std::vector<int16_t> mix = audio.Finish();
  // 1000 clamps to 255, full volume, and -5 clamps to 0, silence, so the mix is one sound's 10000
  // on both sides up to the last frame.
  EXPECT_EQ(mix[0], 10000);
  EXPECT_EQ(mix[2 * 440 + 1], 10000);
}

TEST(SoundPlayback, WithoutADeviceNothingPlays) {
  TempDir dir;
  int sound = LoadSoundMem(dir.Write("a.wav", WavBytes(kRate, 1, Ramp(441))).string());
  ASSERT_NE(sound, -1);  // loading needs no device
  EXPECT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), -1);
  EXPECT_EQ(CheckSoundMem(sound), 0);

  {
    OfflineAudio audio;
    ASSERT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_LOOP), 0);
    audio.AdvanceTo(5);
    EXPECT_EQ(CheckSoundMem(sound), 1);
  }
  EXPECT_EQ(CheckSoundMem(sound), 0);  // the device went, and the sound with it
}

TEST(SoundPlayback, NullDeviceKeepsTimeWithTheSystemClock) {
  TempDir dir;
  // Two seconds: long enough that a loaded machine still finds it playing right after the start.
  int sound = LoadSoundMem(dir.Write("a.wav", WavBytes(kRate, 1, Ramp(kRate * 2))).string());
  AudioConfig config;
  config.kind = AudioDeviceKind::kNull;
  std::string error;
  ASSERT_TRUE(StartAudio(config, error)) << error;
  ASSERT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), 0);
  EXPECT_EQ(CheckSoundMem(sound), 1);
  // 1000 polls 10 ms apart give the two-second sound ten seconds of wall clock to end.
  for (int i = 0; i < 1000 && CheckSoundMem(sound) == 1; ++i) usleep(10000);
  EXPECT_EQ(CheckSoundMem(sound), 0);
  EXPECT_TRUE(EndAudio());
}
