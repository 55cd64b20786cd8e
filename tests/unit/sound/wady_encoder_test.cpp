/*
 * Checks that EncodeWady turns mono and stereo 16-bit sound into a track that decodes back close
 * to its input, writes the loop and the decoder states at the loop start into the header, and
 * refuses what the player refuses. Each test builds a DecodedSound with Sound, encodes it through
 * Encode, and reads the result back with ReferenceDecode, CheckWadyHeader or DecodeWadyBlock.
 */
#include "sound/wady_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "sound/wady_format.h"
#include "sound_fixtures.h"
#include "wady_fixtures.h"

namespace {

DecodedSound Sound(uint32_t rate, uint16_t channels, std::vector<int16_t> samples) {
  DecodedSound sound;
  sound.rate = rate;
  sound.channels = channels;
  sound.samples = std::move(samples);
  return sound;
}

// Fails the current test with EncodeWady's reason when encoding is refused, then returns an empty
// track so the caller's own checks still run.
std::vector<uint8_t> Encode(const DecodedSound& sound, WadyLoop loop = {}) {
  std::string why;
  std::optional<std::vector<uint8_t>> track = EncodeWady(sound, loop, &why);
  EXPECT_TRUE(track) << why;
  return track.value_or(std::vector<uint8_t>{});
}

TEST(WadyEncoder, EverySampleComesBackWithinTheAbsoluteCodesBound) {
  // Noise over a slow sine, with jumps between the extremes.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-3000, 3000);
  std::vector<int16_t> samples = SineWave(8000, 50, 20000, 16000);
  for (size_t i = 0; i < samples.size(); ++i) {
    int value = samples[i] + noise(random);
    // Every 997th sample is forced to an extreme: 32767 at odd indices and -32768 at even ones,
    // index 0 included. The encoder must then reach both ends of the range.
    if (i % 997 == 0) value = i % 2 ? 32767 : -32768;
    samples[i] = static_cast<int16_t>(std::clamp(value, -32768, 32767));
  }
  for (uint16_t channels : {1, 2}) {
    SCOPED_TRACE(channels);
    DecodedSound sound = Sound(8000, channels, samples);
    std::vector<uint8_t> track = Encode(sound);
    // The encoded track is the header followed by one byte per sample, whatever the channel count.
    ASSERT_EQ(track.size(), kWadyHeaderSize + samples.size());
    std::vector<int16_t> decoded = ReferenceDecode(track, samples.size() / channels);
    // 511 is one less than the 512 step between neighbouring absolute codes. So no decoded sample
    // may lie further from its input than the coarsest code allows.
    for (size_t i = 0; i < samples.size(); ++i)
      ASSERT_LE(std::abs(decoded[i] - samples[i]), 511) << i;
  }
}

TEST(WadyEncoder, ASineAtHalfScaleKeepsItsSignalToNoiseRatio) {
  std::vector<int16_t> sine = SineWave(22050, 440, 32768 * 0.5, 22050 * 2);
  std::vector<uint8_t> track = Encode(Sound(22050, 1, sine));
  std::vector<int16_t> decoded = ReferenceDecode(track, sine.size());
  double signal = 0;
  double noise = 0;
  for (size_t i = 0; i < sine.size(); ++i) {
    signal += static_cast<double>(sine[i]) * sine[i];
    noise += double(decoded[i] - sine[i]) * (decoded[i] - sine[i]);
  }
  // This is the ratio of summed squared signal to summed squared error, in decibels.
  // RecordProperty adds the value to the test's report.
  double snr = 10 * std::log10(signal / noise);
  EXPECT_GE(snr, 45.0);
  RecordProperty("snr_db", std::to_string(snr));
}

TEST(WadyEncoder, HeaderCarriesTheLoopAndTheDecoderStatesAtItsStart) {
  std::vector<int16_t> left = SineWave(8000, 220, 12000, 8000 * 5);
  std::vector<int16_t> right = SineWave(8000, 330, 9000, 8000 * 5);
  std::vector<int16_t> stereo;
  for (size_t i = 0; i < left.size(); ++i) {
    stereo.push_back(left[i]);
    stereo.push_back(right[i]);
  }
  // The loop is given in frames, 12345 to 30000. The header stores samples, so for stereo it holds
  // twice each value.
  std::vector<uint8_t> track = Encode(Sound(8000, 2, stereo), {12345, 30000});
  std::string why;
  std::optional<WadyTrack> t = CheckWadyHeader(track, track.size() - kWadyHeaderSize, &why);
  ASSERT_TRUE(t) << why;
  EXPECT_EQ(t->header.channels, 2);
  EXPECT_EQ(t->header.rate, 8000u);
  EXPECT_EQ(t->header.loop_start, 2u * 12345);
  EXPECT_EQ(t->header.loop_end, 2u * 30000);
  int16_t l = 0;
  int16_t r = 0;
  std::vector<int16_t> out(2 * 12345);
  // Decoding the first 12345 frames from zero states leaves l and r at the decoder's states at the
  // loop start, which the header must hold. The EXPECT_NE below keeps a swap of the two sides from
  // passing.
  DecodeWadyBlock(std::span(track).subspan(kWadyHeaderSize), out, 12345, t->header.scale, 2, l, r,
                  false);
  EXPECT_EQ(t->header.loop_state_left, l);
  EXPECT_EQ(t->header.loop_state_right, r);
  EXPECT_NE(l, r);

  // A loop to the end is stored as loop end 0.
  std::vector<uint8_t> whole = Encode(Sound(8000, 1, left), {100, 0});
  EXPECT_EQ(CheckWadyHeader(whole, whole.size() - kWadyHeaderSize, &why)->header.loop_end, 0u);
}

TEST(WadyEncoder, RefusesWhatThePlayerWouldRefuse) {
  struct Case {
    const char* what;
    DecodedSound sound;
    WadyLoop loop;
    const char* why;
  };
  const std::vector<int16_t> ten(10, 100);
  // Each reason must match word for word. The loop bounds are frames of the ten-frame track: end
  // 11 lies past it, and a start equal to the end is refused. End 0 stands for the track's end, so
  // start 10 leaves no loop.
  const Case cases[] = {
      {"three channels",
       Sound(8000, 3, std::vector<int16_t>(9)),
       {},
       "only mono or stereo sound can be encoded"},
      {"slow", Sound(999, 1, ten), {}, "the sample rate is outside 1000..192000 Hz"},
      {"fast", Sound(192001, 1, ten), {}, "the sample rate is outside 1000..192000 Hz"},
      {"empty", Sound(8000, 1, {}), {}, "the track is empty"},
      {"loop past the end", Sound(8000, 1, ten), {0, 11}, "the loop does not lie inside the track"},
      {"loop start at its end",
       Sound(8000, 1, ten),
       {5, 5},
       "the loop does not lie inside the track"},
      {"loop start at the track's end",
       Sound(8000, 1, ten),
       {10, 0},
       "the loop does not lie inside the track"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(EncodeWady(c.sound, c.loop, &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}

}  // namespace
