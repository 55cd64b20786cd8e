/*
 * Checks the two gain curves. A handle volume from 0 to 255 maps to 50 log10(v / 255) decibels,
 * and hundredths of a decibel map to a linear gain; both are clamped at silence and kUnityGain.
 */
#include "platform/sound/sound_gain.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SoundGain, HandleVolumeFollowsTheDecibelCurve) {
  EXPECT_EQ(SoundVolumeGain(255), kUnityGain);
  EXPECT_EQ(SoundVolumeGain(0), 0u);
  EXPECT_EQ(SoundVolumeGain(300), kUnityGain);
  EXPECT_EQ(SoundVolumeGain(-1), 0u);
  for (int v : {1, 64, 128, 200, 254}) {
    // At v = 128 this is about -14.97 dB.
    double decibels = 5000 * std::log10(v / 255.0) / 100;
    double expected = std::pow(10.0, decibels / 20) * kUnityGain;
    EXPECT_NEAR(SoundVolumeGain(v), expected, 0.5) << v;
  }
  EXPECT_LT(SoundVolumeGain(127), SoundVolumeGain(128));
}

TEST(SoundGain, DecibelsClampToFullAndSilent) {
  EXPECT_EQ(DecibelGain(0), kUnityGain);
  EXPECT_EQ(DecibelGain(100), kUnityGain);
  EXPECT_EQ(DecibelGain(-10000), 0u);
  EXPECT_EQ(DecibelGain(-10840), 0u);
  EXPECT_EQ(DecibelGain(-2000), 6554u);  // a tenth
  EXPECT_EQ(DecibelGain(-2), 65385u);    // full music volumes: -0.02 dB
}
