#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

namespace {

// Mixes one mono sound of the given samples at source_rate into frames of output at
// device_rate and returns the left side.
std::vector<int16_t> Resample(std::vector<int16_t> samples, uint32_t source_rate,
                              uint32_t device_rate, size_t frames) {
  Mixer mixer;
  MixVoice voice;
  voice.sound = {source_rate, 1, std::move(samples)};
  voice.playing = true;
  mixer.Voices().Add(std::move(voice));
  std::vector<int16_t> out(2 * frames), left;
  mixer.Render(out, device_rate);
  for (size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
  return left;
}

}  // namespace

TEST(Mixer, ResamplesByLinearInterpolation) {
  EXPECT_EQ(Resample({0, 100, 200, 300}, 22050, 44100, 9),
            (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 300, 0}));
  EXPECT_EQ(Resample({0, 100, 200, 300, 400}, 44100, 22050, 4),
            (std::vector<int16_t>{0, 200, 400, 0}));
  // 3/4 of a source frame per output frame; the last frame holds until the data ends.
  EXPECT_EQ(Resample({0, 400, 800, -800}, 33075, 44100, 7),
            (std::vector<int16_t>{0, 300, 600, 400, -800, -800, 0}));
}

TEST(Mixer, RendersInBlocksWithoutSeams) {
  std::vector<int16_t> ramp(5000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  std::vector<int16_t> left = Resample(ramp, 44100, 44100, 5001);
  for (size_t i = 0; i < 5000; ++i) ASSERT_EQ(left[i], static_cast<int16_t>(i));
  EXPECT_EQ(left[5000], 0);
}
