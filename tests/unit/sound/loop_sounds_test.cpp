/*
 * Checks the eight loop-sound channels run by the loop-sound API against a staged sound clock. A
 * fade sets a per-channel step that each 60 Hz update adds to the channel's level until the level
 * reaches full or zero. At zero the channel's handle is freed. Crossfades alternate between
 * channels 0 and 1 and share one remembered loop name. The tests trace level values frame by frame
 * and check the rendered left mix.
 */
#include "sound/loop_sounds.h"

#include <gtest/gtest.h>

#include "common/routing.h"
#include "common/sjis.h"
#include "platform/sound_handles.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound_test_support.h"

namespace {

TEST(LoopSounds, FadeInAt60HzTakes34UpdatesAndAShortOneIsFullAtOnce) {
  SoundStage stage;
  stage.AddEffect(0, "RAIN.ogg", 1000);
  FadeInLoopSound("RAIN", 2, 0);  // 2000 ms: 33 updates, step 65536 / 33
  EXPECT_EQ(gLoopSoundSteps[2], 1985);
  EXPECT_EQ(gLoopSoundLevels[2], 0);
  EXPECT_EQ(gLoopSoundName, "RAIN");
  stage.Frames(33);
  // After 33 updates the level is 33 * 1985 = 65505, just short of full.
  EXPECT_EQ(gLoopSoundLevels[2], 65505);
  stage.Frames(1);
  // The 34th update clamps the level to full and clears the step, which ends the fade.
  EXPECT_EQ(gLoopSoundLevels[2], kFullLoopLevel);
  EXPECT_EQ(gLoopSoundSteps[2], 0);
  FadeInLoopSound("RAIN", 3, 50);  // shorter than a frame
  EXPECT_EQ(gLoopSoundSteps[3], kFullLoopLevel);
  stage.Frames(1);
  EXPECT_EQ(gLoopSoundLevels[3], kFullLoopLevel);
}

TEST(LoopSounds, FadeOutOfChannelZeroFadesThemAll) {
  SoundStage stage;
  stage.AddEffect(0, "RAIN.ogg", 1000);
  PlayLoopSound("RAIN", 0);
  PlayLoopSound("RAIN", 5);
  FadeOutLoopSound(0, 1000);  // 16 updates at 60 Hz
  // -4096 is -65536 / 16, so the fade lasts 16 updates and every playing channel gets the same
  // step.
  EXPECT_EQ(gLoopSoundSteps[0], -4096);
  EXPECT_EQ(gLoopSoundSteps[5], -4096);
  stage.Frames(15);
  // 65536 - 15 * 4096 leaves 4096 for the last update.
  EXPECT_EQ(gLoopSoundLevels[5], 4096);
  stage.Frames(1);
  // Reaching zero frees the handle of every faded channel.
  EXPECT_EQ(gLoopSoundHandles[0], -1);
  EXPECT_EQ(gLoopSoundHandles[5], -1);
  EXPECT_EQ(gLoopSoundLevels[5], 0);
}

TEST(LoopSounds, AFadeOutWhoseStepComesOutZeroFreesTheChannelAtOnce) {
  SoundStage stage;
  stage.AddEffect(0, "RAIN.ogg", 1000);
  FadeInLoopSound("RAIN", 1, 0);
  stage.Frames(1);          // level 1985, rising
  FadeOutLoopSound(1, 50);  // no whole update long
  EXPECT_EQ(gLoopSoundHandles[1], -1);
  EXPECT_EQ(gLoopSoundSteps[1], 0);
  FadeInLoopSound("RAIN", 1, 0);  // level 0: -0 / 33 is no step
  FadeOutLoopSound(1, 0);
  EXPECT_EQ(gLoopSoundHandles[1], -1);
  // The freed channel is not raised again by later updates.
  stage.Frames(3);
  EXPECT_EQ(gLoopSoundLevels[1], 0);
}

TEST(LoopSounds, CrossFadesAlternateChannelsZeroAndOne) {
  SoundStage stage;
  for (const char* name : {"A.ogg", "B.ogg", "C.ogg"}) stage.AddEffect(0, name, 1000);
  CrossfadeLoopSound("A", 1000);
  // The first crossfade goes to channel 1, then each later one flips the channel.
  EXPECT_EQ(gCrossfadeChannel, 1);
  EXPECT_GT(gLoopSoundSteps[1], 0);
  stage.Frames(20);
  const int32_t a = gLoopSoundHandles[1];
  CrossfadeLoopSound("B", 1000);
  EXPECT_EQ(gCrossfadeChannel, 0);
  // The old channel falls and the new one rises by 65536 / 16 per update for 1000 ms.
  EXPECT_EQ(gLoopSoundSteps[1], -4096);
  EXPECT_EQ(gLoopSoundSteps[0], 4096);
  stage.Frames(2);
  CrossfadeLoopSound("C", 1000);  // A is still fading: replaced at once
  EXPECT_EQ(gCrossfadeChannel, 1);
  // The crossfade that was still running loses its old handle at once.
  EXPECT_EQ(CheckSoundMem(a), -1);
  EXPECT_EQ(gLoopSoundSteps[1], 4096);
  EXPECT_EQ(gLoopSoundLevels[1], 0);
  // B, now on channel 0, is fading out while C rises on channel 1 from level 0.
  EXPECT_LT(gLoopSoundSteps[0], 0);
  EXPECT_EQ(gLoopSoundName, "C");
}

TEST(LoopSounds, ChannelsOutsideZeroToSevenChangeNothing) {
  SoundStage stage;
  stage.AddEffect(0, "RAIN.ogg", 1000);
  PlayLoopSound("RAIN", 7);
  ReportLog reports;
  // Each call with channel 8, -1 or 9 reports once and changes neither the name nor channel 7.
  PlayLoopSound("RAIN", 8);
  FadeInLoopSound("RAIN", -1, 0);
  FadeOutLoopSound(9, 0);
  StopLoopSound(8);
  EXPECT_EQ(gLoopSoundName, "RAIN");
  EXPECT_NE(gLoopSoundHandles[7], -1);
  EXPECT_EQ(reports.lines,
            (std::vector<std::string>{
                "1 SE: loop channel 8 is not 0..7", "1 SE: loop channel -1 is not 0..7",
                "1 SE: loop channel 9 is not 0..7", "1 SE: loop channel 8 is not 0..7"}));
}

TEST(LoopSounds, PlayingStoppingAndTheSettingsScreensTestSound) {
  SoundStage stage;
  stage.AddEffect(0, "RAIN.ogg", 8000);
  ReportLog reports;
  const uint64_t start = stage.Now();
  PlayLoopSound("RAIN", 3);
  EXPECT_EQ(gLoopSoundLevels[3], kFullLoopLevel);
  Sleep(1500);  // loops past the sound's one second
  EXPECT_EQ(CheckSoundMem(gLoopSoundHandles[3]), 1);
  const uint64_t stop = stage.Now();
  StopLoopSound(0);
  // Stopping holds the clock for 33 ms, so the frame waits for the stop fade.
  EXPECT_EQ(stage.Now() - stop, 33u);
  EXPECT_EQ(gLoopSoundHandles[3], -1);
  EXPECT_EQ(gLoopSoundName, "");
  gOverlayScreen = kOverlaySettings;
  // On the settings screen the call leaves the name empty.
  PlayLoopSound("RAIN", 0);
  EXPECT_EQ(gLoopSoundName, "");
  gOverlayScreen = kOverlayNone;
  // A missing sound still records its name and adds one report.
  PlayLoopSound("MISSING", 1);
  EXPECT_EQ(gLoopSoundName, "MISSING");
  EXPECT_EQ(reports.lines, std::vector<std::string>{"1 SE: MISSING" + Sjis(" がない")});
  PlayLoopSound("", 0);  // stops every channel and forgets the name
  EXPECT_EQ(gLoopSoundName, "");
  EXPECT_EQ(gLoopSoundHandles[0], -1);
  std::vector<int16_t> left = stage.FinishLeft();
  // At 1.2 s into a one-second sound the loop is still heard, so it wrapped around.
  EXPECT_EQ(left[stage.FrameAt(start + 1200)], LevelAt(8000, 254));
}

TEST(LoopSounds, TheVoiceDucksLoopsToSevenTenths) {
  SoundStage stage;
  stage.AddEffect(0, "RAIN.ogg", 8000, 3000);
  stage.AddVoice(0, "V", 0, 200);
  gSystemVariables[SysVoiceDuck] = 3;
  PlayLoopSound("RAIN", 0);
  stage.Frames(1);
  PlayVoice("V");
  stage.Frames(1);
  const uint64_t ducked = stage.Now();
  stage.Frames(12);  // the voice ends within these 192 ms
  const uint64_t after = stage.Now();
  stage.Frames(1);
  std::vector<int16_t> left = stage.FinishLeft();
  // Duck value 3 scales the loop to 255 * 7 / 10 before the master scaling while the voice plays.
  EXPECT_EQ(left[stage.FrameAt(ducked) + 4], LevelAt(8000, 255 * 7 / 10 * 255 / 256));
  // Once the voice has ended the loop is back at its normal level.
  EXPECT_EQ(left[stage.FrameAt(after) + 4], LevelAt(8000, 254));
}

TEST(LoopSounds, LoopFadesWaitWhileAnOggFadeRuns) {
  SoundStage stage;
  stage.AddEffect(0, "RAIN.ogg", 1000);
  stage.AddFile("zt_ogmBGM01.OGG", LevelSound(1000, 5000));
  gUseWadyBgm = 0;
  PlayBgm(1);
  FadeInLoopSound("RAIN", 0, 0);
  StartBgmFadeOut(1000);  // three updates
  stage.Frames(2);
  // For the first two updates of the Ogg BGM fade the loop's fade-in does not move.
  EXPECT_EQ(gLoopSoundLevels[0], 0);
  stage.Frames(1);
  EXPECT_EQ(gBgmSoundHandle, -1);
  // The update that frees the BGM handle also applies the loop's first step of 1985.
  EXPECT_EQ(gLoopSoundLevels[0], 1985);
}

}  // namespace
