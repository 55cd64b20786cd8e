#include "sound/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "platform/sound_handles.h"
#include "sound/loop_sounds.h"
#include "sound_test_support.h"
#include "wady_fixtures.h"

namespace {

// Six seconds of a mono stream whose every sample tells where in the track it lies.
std::vector<uint8_t> CountingTrack() {
  WadyHeader h;
  h.scale = 1;
  h.channels = 1;
  h.rate = 8000;
  std::vector<uint8_t> data(6 * 8000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0x81 + i % 63);
  return WadyTrackBytes(h, data);
}

int16_t CountingSample(size_t frame) {
  return static_cast<int16_t>((1 + frame % 63) * 512);
}

TEST(Music, ATrackThatPlaysGoesOnAndMinus500MakesTheNextStartAfresh) {
  SoundStage stage;
  stage.AddMusicArchive({{}, {}, {}, {}, CountingTrack()});
  ASSERT_EQ(gUseWadyBgm, 1);
  const uint64_t start = stage.Now();
  PlayBgm(5);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 5);
  EXPECT_EQ(gSystemVariables[SysResumeBgm], 5);
  stage.Frames(30);
  PlayBgm(5);  // plays on
  stage.Frames(30);
  PlayBgm(-500);
  EXPECT_EQ(gBgmStreamState, 0);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], -500);
  EXPECT_EQ(gSystemVariables[SysResumeBgm], -500);
  stage.Frames(2);
  const uint64_t again = stage.Now();
  PlayBgm(5);
  stage.Frames(10);
  std::vector<int16_t> left = stage.FinishLeft();
  const int32_t gain = -2;
  for (size_t f = stage.FrameAt(start); f < stage.FrameAt(start + 60 * 16); ++f)
    ASSERT_EQ(left[f], Heard(CountingSample(f - stage.FrameAt(start)), gain)) << f;
  EXPECT_EQ(left[stage.FrameAt(again)], Heard(CountingSample(0), gain));
  EXPECT_EQ(left[stage.FrameAt(again) + 100], Heard(CountingSample(100), gain));
}

TEST(Music, StreamFadeOutRunsItsProgressPastTheWhole) {
  SoundStage stage;
  stage.AddMusicArchive({CountingTrack()});
  PlayBgm(1);
  StartBgmFadeOut(10);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 0);
  stage.Frames(99);  // progress 10, 20, .., 1000
  EXPECT_EQ(gBgmStreamState, 1);
  stage.Frames(1);  // 1010
  EXPECT_EQ(gBgmStreamState, 0);
  // A fade rate of 0 starts no fade, but the track is no longer current.
  PlayBgm(1);
  StartBgmFadeOut(0);
  stage.Frames(200);
  EXPECT_EQ(gBgmStreamState, 1);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 0);
}

// The loudest sample of the left mix between two moments.
int Peak(const std::vector<int16_t>& left, size_t from, size_t to) {
  int peak = 0;
  for (size_t f = from; f < to && f < left.size(); ++f)
    peak = std::max(peak, std::abs(int{left[f]}));
  return peak;
}

TEST(Music, StreamFadeOutFallsFromItsLevelToSilenceBeforeTheStreamStops) {
  for (int volume : {255, 200}) {
    SCOPED_TRACE(volume);
    SoundStage stage;
    gSettings[SettingMasterVolume] = gSettings[SettingMusicVolume] = volume;
    stage.AddMusicArchive({CountingTrack()});
    PlayBgm(1);
    stage.Frames(30);
    const uint64_t fade = stage.Now();
    StartBgmFadeOut(20);
    stage.Frames(40);
    const uint64_t late = stage.Now();
    stage.Frames(9);
    ASSERT_EQ(gBgmStreamState, 1) << "still playing at the 49th update";
    const uint64_t stop = stage.Now();
    stage.Frames(1);
    ASSERT_EQ(gBgmStreamState, 0);
    std::vector<int16_t> left = stage.FinishLeft();
    const int before = Peak(left, stage.FrameAt(fade - 160), stage.FrameAt(fade));
    const int last = Peak(left, stage.FrameAt(late), stage.FrameAt(stop));
    ASSERT_GT(before, 1000);
    EXPECT_LE(last * 100, before) << "40 dB down: " << before << " then " << last;
    for (int update = 0; update < 48; ++update) {
      const uint64_t t = fade + 16 * static_cast<uint64_t>(update);
      EXPECT_LE(Peak(left, stage.FrameAt(t + 16), stage.FrameAt(t + 32)),
                Peak(left, stage.FrameAt(t), stage.FrameAt(t + 16)) + 1)
          << "update " << update;
    }
  }
}

TEST(Music, OggFadeOutOver300UpdatesAtRate10) {
  SoundStage stage;
  stage.AddFile("zt_ogmBGM05.OGG", LevelSound(12000, 8000));
  gUseWadyBgm = 0;
  PlayBgm(5);
  ASSERT_NE(gBgmSoundHandle, -1);
  stage.Frames(1);
  StartBgmFadeOut(10);
  EXPECT_EQ(gBgmFadeCounter, 3000);
  stage.Frames(150);
  const uint64_t half = stage.Now();
  stage.Frames(149);
  EXPECT_EQ(gBgmFadeCounter, 10);
  EXPECT_NE(gBgmSoundHandle, -1);
  stage.Frames(1);
  EXPECT_EQ(gBgmFadeCounter, 0);
  EXPECT_EQ(gBgmSoundHandle, -1);
  EXPECT_EQ(gSystemVariables[SysResumeBgm], 0);
  std::vector<int16_t> left = stage.FinishLeft();
  // Counter 1500 at the 150th update: half the music volume, under the master.
  EXPECT_EQ(left[stage.FrameAt(half) + 4], LevelAt(12000, 255 * 1500 / 3000 * 255 / 256));
}

// A track stopped, replaced, refused or missing ends the fade begun on the one before: the sound
// update runs in full at once (a loop fading in is heard within a second) and no fade's end stops
// the track that came after.
TEST(Music, AnOggFadeEndsWithItsTrack) {
  struct Case {
    const char* name;
    int next;        // the MUSIC number after the fade began
    bool music_off;  // G95 set first
    int current;     // SysCurrentBgm after the fade would have ended
  };
  for (const Case& c : {Case{"stopped", 0, false, 0}, Case{"replaced", 6, false, 6},
                        Case{"refused", 6, true, 6}, Case{"missing", 9, false, 9}}) {
    SCOPED_TRACE(c.name);
    SoundStage stage;
    stage.AddFile("zt_ogmBGM05.OGG", LevelSound(3000, 8000));
    stage.AddFile("zt_ogmBGM06.OGG", LevelSound(3000, 8000));
    stage.AddEffect(0, "RAIN.ogg", 12000, 20000);
    gUseWadyBgm = 0;
    PlayBgm(5);
    stage.Frames(1);
    StartBgmFadeOut(3);
    stage.Frames(1);
    gSettings[SettingMusicOff] = c.music_off ? 1 : 0;
    PlayBgm(c.next);
    EXPECT_EQ(gBgmFadeCounter, 0);
    const uint64_t fade_in = stage.Now();
    FadeInLoopSound("RAIN", 1, 500);
    stage.Frames(1000);
    EXPECT_EQ(gSystemVariables[SysCurrentBgm], c.current);
    EXPECT_EQ(gSystemVariables[SysResumeBgm], c.next);
    std::vector<int16_t> left = stage.FinishLeft();
    EXPECT_GT(left[stage.FrameAt(fade_in + 1000)], 6000) << "the loop at full level";
  }
}

TEST(Music, OggTracksLoopFromTheirConfiguredPosition) {
  struct Case {
    int track;
    int once;
    int16_t second_pass;  // heard 0.25 s into the second second
  };
  for (const Case& c : {Case{3, 0, 2000}, Case{40, 0, 1000}, Case{3, 1, 0}}) {
    SCOPED_TRACE(c.track);
    SoundStage stage;
    std::vector<int16_t> samples(8000, 1000);
    std::fill(samples.begin() + 4000, samples.end(), 2000);
    char name[32];
    std::snprintf(name, sizeof name, "zt_ogmBGM%02d.OGG", c.track);
    stage.AddFile(name, WavBytes(8000, 1, samples));
    gUseWadyBgm = 0;
    gBgmLoopPositions[2] = 500;
    gSystemVariables[SysBgmOnce] = c.once;
    const uint64_t start = stage.Now();
    PlayBgm(c.track);
    Sleep(1600);
    std::vector<int16_t> left = stage.FinishLeft();
    EXPECT_EQ(left[stage.FrameAt(start + 1250)], LevelAt(c.second_pass, 254));
  }
}

TEST(Music, MusicSwitchesAndAMissingTrack) {
  SoundStage stage;
  stage.AddMusicArchive({CountingTrack()});
  ReportLog reports;
  gSettings[SettingVoiceOff] = 1;  // not a music switch
  PlayBgm(1);
  EXPECT_EQ(gBgmStreamState, 1);
  gSettings[SettingMusicOff] = 1;
  PlayBgm(0);
  PlayBgm(1);
  EXPECT_EQ(gBgmStreamState, 0);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 1);  // current though silent
  gSettings[SettingMusicOff] = 0;
  PlayBgm(1);
  EXPECT_EQ(gBgmStreamState, 0);  // asking again does nothing
  PlayBgm(7);                     // no such entry: silent, and reported
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 7);
  EXPECT_EQ(gBgmStreamState, 0);
  // A refused track is not looked for, so only the missing one is reported.
  EXPECT_EQ(reports.lines, std::vector<std::string>{"1 BGM: M07 " + Sjis("がない")});
}

// A track whose Ogg file is missing plays nothing and is reported. Neither -500, which the extras
// pass to silence the music and names no track, nor the selection tree's own track, which a title
// may do without, is.
TEST(Music, AMissingOggTrackIsReportedButNotTheSilenceOrTheTreesOwnTrack) {
  SoundStage stage;
  gUseWadyBgm = 0;
  ReportLog reports;
  PlayBgm(5);
  PlayBgm(-500);
  PlayOwnBgm(35);
  EXPECT_EQ(gBgmSoundHandle, -1);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 35);
  EXPECT_EQ(reports.lines, std::vector<std::string>{"1 BGM: zt_ogmBGM05.OGG " + Sjis("がない")});
}

TEST(Music, WithoutTheStreamerOnlyTheNumberIsKept) {
  SoundStage stage;
  stage.AddMusicArchive({CountingTrack()});
  EndAudio();
  InitDirectSound();
  PlayBgm(1);
  EXPECT_EQ(gSystemVariables[SysResumeBgm], 1);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 0);
  EXPECT_EQ(gBgmStreamState, 0);
}

}  // namespace
