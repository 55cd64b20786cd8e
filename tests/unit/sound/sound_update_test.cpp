#include "sound/sound_update.h"

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "platform/input_state.h"
#include "platform/sound_handles.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound_test_support.h"
#include "wady_fixtures.h"

namespace {

std::vector<uint8_t> SilentTrack() {
  WadyHeader h;
  h.channels = 1;
  h.rate = 8000;
  return WadyTrackBytes(h, std::vector<uint8_t>(6 * 8000, 0x80));
}

TEST(SoundUpdate, FocusLostSilencesAndItsReturnRampsTheMasterVolume) {
  SoundStage stage;
  stage.AddEffect(0, "E.ogg", 8000, 2000);
  gSettings[SettingMasterVolume] = 200;
  PlaySoundEffect("E");
  InputFocus(false);
  stage.Frames(1);
  EXPECT_EQ(gSoundActive, 0);
  const uint64_t away = stage.Now();
  stage.Frames(2);
  InputFocus(true);
  const uint64_t back = stage.Now();
  stage.Frames(1);
  EXPECT_EQ(stage.Now() - back, 16u);  // the frame goes on at once
  EXPECT_EQ(gSoundActive, 1);
  const uint64_t ramp = stage.Now();
  stage.Frames(6);
  const uint64_t climbing = stage.Now();
  stage.Frames(8);
  EXPECT_EQ(gSettings[SettingMasterVolume], 200);  // the stored setting never moves
  const uint64_t full = stage.Now();
  stage.Frames(1);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(away) + 4], 0);
  // One step a millisecond of the frame clock from the frame the focus came back on, then 200.
  EXPECT_EQ(left[stage.FrameAt(ramp) + 4], 0);
  EXPECT_EQ(left[stage.FrameAt(climbing) + 4], LevelAt(8000, 255 * 96 / 256));  // 6 frames
  EXPECT_EQ(left[stage.FrameAt(full) + 4], LevelAt(8000, 255 * 200 / 256));
}

TEST(SoundUpdate, SoundKeptWhileInactiveWithItsSetting) {
  SoundStage stage;
  gSettings[SettingPlayInactive] = 1;
  InputFocus(false);
  gSoundActive = 0;
  stage.Frames(1);
  EXPECT_EQ(gSoundActive, 1);
  EXPECT_EQ(gMasterVolumeCeiling, -1);  // no ramp
}

// The focus returning with a sound held starts the ramp without waiting; a category that shares
// the master's cell in volume-set mode climbs with it, others do not.
TEST(SoundUpdate, TheRampStartsWithoutWaiting) {
  SoundStage stage;
  stage.AddEffect(0, "E.ogg", 8000, 2000);
  gVolumeSetMode = 1;
  gVolumeSetOfCategory = {1, 1, 2, 0, 0, 0, 0};
  gSettings[SettingVolumeSets + 0] = 255;
  gSettings[SettingVolumeSets + 1] = 255;
  gSettings[SettingVolumeSets + 2] = 100;
  PlaySoundEffect("E");
  gSoundActive = 0;
  const uint64_t before = stage.Now();
  stage.Frames(1);
  EXPECT_EQ(stage.Now() - before, 16u);
  EXPECT_EQ(GetVolumeSetting(kMasterVolume), 0);
  EXPECT_EQ(GetVolumeSetting(kMusicVolume), 0);
  EXPECT_EQ(GetVolumeSetting(kVoiceVolume), 100);
  stage.Frames(16);
  EXPECT_EQ(GetVolumeSetting(kMasterVolume), 255);
  EXPECT_EQ(gMasterVolumeCeiling, -1);
  EXPECT_EQ(gSettings[SettingVolumeSets + 1], 255);
}

// As after start-up: with no channel holding a sound nothing would be heard of a ramp.
TEST(SoundUpdate, NoRampWithNothingToHear) {
  SoundStage stage;
  stage.AddEffect(0, "E.ogg", 8000, 2000);
  gSoundActive = 0;
  stage.Frames(1);
  EXPECT_EQ(gSoundActive, 1);
  EXPECT_EQ(gMasterVolumeCeiling, -1);
  const uint64_t start = stage.Now();
  PlaySoundEffect("E");
  stage.Frames(1);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(start) + 4], LevelAt(8000, 254));
}

TEST(SoundUpdate, BackgroundVoicesUnderTheVoice) {
  SoundStage stage;
  stage.AddVoice(0, "V", 0, 100);
  stage.AddVoice(0, "A", 4000, 2000);
  stage.AddVoice(0, "B", 2000, 2000);
  ReportLog reports;
  PlayBackgroundVoice("NONE.B");  // a missing first voice stops both
  EXPECT_EQ(gBackgroundVoiceHandles[0], -1);
  EXPECT_EQ(gBackgroundVoiceHandles[1], -1);
  EXPECT_EQ(reports.lines, std::vector<std::string>{"1 CV: NONE" + Sjis(" がない")});
  PlayVoice("V");
  const uint64_t start = stage.Now();
  PlayBackgroundVoice("A.B");  // under a voice: silent
  stage.Frames(3);
  const uint64_t held = stage.Now();
  stage.Frames(6);  // the voice has ended
  const uint64_t heard = stage.Now();
  stage.Frames(1);
  PlayBackgroundVoice("OFF");
  EXPECT_EQ(gBackgroundVoiceHandles[0], -1);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(start) + 4], 0);
  EXPECT_EQ(left[stage.FrameAt(held) + 4], 0);
  // A comes back with the update; B only with StopVoice or the next background voice.
  EXPECT_EQ(left[stage.FrameAt(heard) + 4], LevelAt(4000, 254));
}

TEST(SoundUpdate, OrdinarySwitches) {
  SoundStage stage;
  stage.AddMusicArchive({SilentTrack()});
  stage.AddEffect(0, "RAIN.ogg", 1000);
  PlayBgm(1);
  PlayLoopSound("RAIN", 2);
  gSettings[SettingMuteAll] = 1;
  ApplySoundSwitches();
  EXPECT_EQ(gBgmStreamState, 2);
  EXPECT_EQ(gLoopSoundHandles[2], -1);
  EXPECT_EQ(gLoopSoundName, "RAIN");  // kept to come back
  gSettings[SettingMuteAll] = 0;
  ApplySoundSwitches();
  EXPECT_EQ(gBgmStreamState, 1);
  EXPECT_NE(gLoopSoundHandles[0], -1);  // back, on channel 0
  gSettings[SettingMusicOff] = 1;
  gSettings[SettingSystemSoundOff] = 1;  // the loop sound's switch
  ApplySoundSwitches();
  EXPECT_EQ(gBgmStreamState, 2);
  EXPECT_EQ(gLoopSoundHandles[0], -1);
  gSettings[SettingSystemSoundOff] = 0;
  gLoopSeFollowsSeVolume = 1;
  gSettings[SettingSoundEffectOff] = 1;  // now it follows the sound-effect switch
  ApplySoundSwitches();
  EXPECT_EQ(gLoopSoundHandles[0], -1);
  // Music back on with no stream: the current track starts again.
  gSettings[SettingMusicOff] = 0;
  StopWadyStream();
  ApplySoundSwitches();
  EXPECT_EQ(gBgmStreamState, 1);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 1);
}

// Ogg music has no stream to pause: the off switches stop it and their return starts it again,
// while a switch of something else leaves a playing track as it is.
TEST(SoundUpdate, OggMusicFollowsTheSwitches) {
  SoundStage stage;
  stage.AddFile("zt_ogmBGM05.OGG", LevelSound(3000, 20000));
  gUseWadyBgm = 0;
  PlayBgm(5);
  const int playing = gBgmSoundHandle;
  ASSERT_NE(playing, -1);
  stage.Frames(10);
  const uint64_t heard = stage.Now();
  gSettings[SettingSystemSoundOff] = 1;
  ApplySoundSwitches();
  EXPECT_EQ(gBgmSoundHandle, playing) << "an unrelated switch does not restart the track";
  stage.Frames(10);
  gSettings[SettingMusicOff] = 1;
  ApplySoundSwitches();
  EXPECT_EQ(gBgmSoundHandle, -1);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 5);
  stage.Frames(10);
  const uint64_t silenced = stage.Now();
  stage.Frames(10);
  gSettings[SettingMusicOff] = 0;
  ApplySoundSwitches();
  EXPECT_NE(gBgmSoundHandle, -1) << "back from its start";
  gSettings[SettingMuteAll] = 1;
  ApplySoundSwitches();
  EXPECT_EQ(gBgmSoundHandle, -1);
  gSettings[SettingMuteAll] = 0;
  ApplySoundSwitches();
  EXPECT_NE(gBgmSoundHandle, -1);
  gVolumeSetMode = 1;
  gVolumeSetOfCategory = {0, 1, 2, 3, 4, 5, 6};
  for (int k = 0; k < 10; ++k) gSettings[SettingVolumeSets + k] = 255;
  for (int muted : {1 << 1, 1 << 0}) {
    gSettings[SettingVolumeSetMutes] = 0;
    ApplySoundSwitches();
    ASSERT_NE(gBgmSoundHandle, -1);
    gSettings[SettingVolumeSetMutes] = muted;
    ApplySoundSwitches();
    EXPECT_EQ(gBgmSoundHandle, -1) << "set mutes " << muted;
  }
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(heard) + 4], LevelAt(3000, 254));
  EXPECT_EQ(left[stage.FrameAt(silenced) + 4], 0) << "G95 silences the Ogg track";
}

TEST(SoundUpdate, VolumeSetSwitches) {
  SoundStage stage;
  stage.AddMusicArchive({SilentTrack()});
  stage.AddEffect(0, "RAIN.ogg", 1000);
  stage.AddVoice(0, "BG", 1000);
  gVolumeSetMode = 1;
  gVolumeSetOfCategory = {0, 1, 2, 3, 4, 5, 6};
  for (int k = 0; k < 10; ++k) gSettings[SettingVolumeSets + k] = 255;
  PlayBgm(1);
  PlayLoopSound("RAIN", 0);
  gBackgroundVoiceName = "BG";
  PlayBackgroundVoice("BG");
  gSettings[SettingVolumeSetMutes] = 1 << 0;  // master
  ApplySoundSwitches();
  EXPECT_EQ(gBgmStreamState, 2);
  EXPECT_EQ(gLoopSoundHandles[0], -1);
  EXPECT_EQ(gBackgroundVoiceHandles[0], -1);
  gSettings[SettingVolumeSetMutes] = (1 << 4) | (1 << 6);  // loop and background sets
  ApplySoundSwitches();
  EXPECT_EQ(gBgmStreamState, 1);
  EXPECT_EQ(gLoopSoundHandles[0], -1);
  EXPECT_EQ(gBackgroundVoiceHandles[0], -1);
  gSettings[SettingVolumeSetMutes] = 1 << 1;  // music
  ApplySoundSwitches();
  EXPECT_EQ(gBgmStreamState, 2);
  EXPECT_NE(gLoopSoundHandles[0], -1);
  EXPECT_NE(gBackgroundVoiceHandles[0], -1);
}

TEST(SoundUpdate, TheMusicRoomPausesAndResumes) {
  SoundStage stage;
  stage.AddMusicArchive({SilentTrack()});
  stage.AddEffect(0, "RAIN.ogg", 1000);
  PauseWadyAndLoops();  // no stream: nothing
  PlayLoopSound("RAIN", 0);
  EXPECT_NE(gLoopSoundHandles[0], -1);
  PlayBgm(1);
  PauseWadyAndLoops();
  EXPECT_EQ(gBgmStreamState, 2);
  EXPECT_EQ(gLoopSoundHandles[0], -1);
  EXPECT_EQ(gLoopSoundName, "");
  gLoopSoundName = "RAIN";
  ResumeBgmAndLoops();
  EXPECT_EQ(gBgmStreamState, 1);
  EXPECT_NE(gLoopSoundHandles[0], -1);
  PlayBgm(0);
  gSystemVariables[SysResumeBgm] = 1;
  ResumeBgmAndLoops();
  EXPECT_EQ(gBgmStreamState, 1);
}

TEST(SoundUpdate, RefreshVolumesFollowsTheSettings) {
  SoundStage stage;
  stage.AddVoice(0, "V", 8000);
  stage.AddEffect(0, "E.ogg", 4000);
  PlayVoice("V");
  PlaySoundEffect("E");
  gSettings[SettingVoiceVolume] = 128;
  gSettings[SettingSoundEffectVolume] = 0;
  RefreshVolumes();
  const uint64_t at = stage.Now();
  Sleep(10);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(at) + 4], LevelAt(8000, 128 * 255 / 256));
}

}  // namespace
