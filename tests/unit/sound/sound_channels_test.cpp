/*
 * Checks the voice, sound-effect, system-sound and text-sound channels against a staged sound
 * clock and a rendered left mix. Loaders search numbered archives in a fixed order and honour the
 * voice, effect and system switches. Playback functions keep one handle per channel in shared
 * globals, or a ring of slots for system and text sounds. Most results are read from the mix at a
 * frame's offset, compared with LevelAt of the source level and the expected volume. Reports are
 * checked as both a text line and a gloss naming the archives searched.
 */
#include "sound/sound_channels.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/routing.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "platform/sound_handles.h"
#include "sound/background_voice.h"
#include "sound/text_sounds.h"
#include "sound/voice_rules.h"
#include "sound_test_support.h"

namespace {

// Plays a handle for 10 ms at full volume; when it started.
uint64_t PlayBriefly(int handle) {
  // The start time is taken before playing so that the caller can find this sound's samples in the
  // mix.
  uint64_t at = PlatformClockMillis();
  ChangeVolumeSoundMem(255, handle);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, 1);
  Sleep(10);
  DeleteSoundMem(handle);
  return at;
}

TEST(SoundChannels, VoicesComeFromTheHighestArchiveThatHoldsThem) {
  SoundStage stage;
  stage.AddVoice(0, "A", 1000);
  stage.AddVoice(4, "A", 2000);
  stage.AddVoice(9, "A", 3000);
  // Folder 9 is marked absent, so its copy of A is skipped and folder 4's level 2000 is heard.
  gVoiceArchivePresent[9] = 0;  // an absent archive is not looked in
  stage.AddVoice(0, "C", 4000);
  stage.AddVoice(1, "C", 5000);
  ReportLog reports;
  const uint64_t a = PlayBriefly(LoadVoice("A"));
  const uint64_t c = PlayBriefly(LoadVoice("C"));
  EXPECT_EQ(gVoiceSet2Discarded, 0);
  gSettings[SettingVoiceSet2Off] = 1;
  EXPECT_EQ(LoadVoice("C"), -1);  // found in the second folder and dropped; folder 0 not tried
  EXPECT_EQ(gVoiceSet2Discarded, 1);
  // A successful load from a folder other than the second resets the discard flag.
  const uint64_t a_again = PlayBriefly(LoadVoice("A"));
  EXPECT_EQ(gVoiceSet2Discarded, 0);
  EXPECT_EQ(LoadVoice("B"), -1);
  // A name that climbs out of the archive folder is refused with a report, not searched for.
  EXPECT_EQ(LoadVoice("..\\zt_cv\\A"), -1);
  EXPECT_EQ(reports.lines,
            std::vector<std::string>{"1 CV: sound name refused as a path: ..\\zt_cv\\A"});
  std::vector<int16_t> left = stage.FinishLeft();
  // A comes from folder 4 (2000) and C from folder 1 (5000), the highest folders holding each
  // name.
  EXPECT_EQ(left[stage.FrameAt(a) + 4], LevelAt(2000, 255));
  EXPECT_EQ(left[stage.FrameAt(c) + 4], LevelAt(5000, 255));
  EXPECT_EQ(left[stage.FrameAt(a_again) + 4], LevelAt(2000, 255));
}

// With SysNamesChanged set, A plays its AX variant at 2000, while B, which has no variant, plays
// itself. With the flag cleared, A plays plain.
TEST(SoundChannels, PlayVoiceTriesTheVariantWhenNamesChanged) {
  SoundStage stage;
  stage.AddVoice(0, "A", 1000);
  stage.AddVoice(0, "AX", 2000);
  stage.AddVoice(0, "B", 3000);
  gSystemVariables[SysNamesChanged] = 1;
  const uint64_t a = stage.Now();
  EXPECT_EQ(PlayVoice("A"), 0);
  Sleep(10);
  const uint64_t b = stage.Now();
  EXPECT_EQ(PlayVoice("B"), 0);
  Sleep(10);
  gSystemVariables[SysNamesChanged] = 0;
  const uint64_t plain = stage.Now();
  EXPECT_EQ(PlayVoice("A"), 0);
  Sleep(10);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(a) + 4], LevelAt(2000, 254));
  EXPECT_EQ(left[stage.FrameAt(b) + 4], LevelAt(3000, 254));
  EXPECT_EQ(left[stage.FrameAt(plain) + 4], LevelAt(1000, 254));
}

// PlayVoice returns 0 when a voice starts, 1 when it is switched off, refused or empty, and -1
// when the voice is missing.
TEST(SoundChannels, PlayVoiceResults) {
  SoundStage stage;
  stage.AddVoice(0, "A", 1000);
  stage.AddVoice(1, "S2", 1000);
  // Prefix 0 is OFF and bit 0 of the prefix mask is set, so a voice named with that prefix counts
  // as switched off.
  gVoicePrefixes[0] = "OFF";
  gSettings[SettingPrefixVoiceOffBits] = 1;
  ReportLog reports;
  ASSERT_EQ(PlayVoice("A"), 0);
  const int32_t playing = gVoiceHandle;
  // Switched off, or refused by the voice switch: the voice playing now goes on.
  EXPECT_EQ(PlayVoice("OFF_1"), 1);
  gSettings[SettingVoiceOff] = 1;
  EXPECT_EQ(PlayVoice("A"), 1);
  gSettings[SettingVoiceOff] = 0;
  EXPECT_EQ(gVoiceHandle, playing);
  EXPECT_TRUE(IsVoicePlaying());
  // An empty name only stops it.
  EXPECT_EQ(PlayVoice(""), 1);
  EXPECT_EQ(gVoiceHandle, -1);
  EXPECT_EQ(CheckSoundMem(playing), -1);
  EXPECT_FALSE(IsVoicePlaying());
  // Missing: reported.
  EXPECT_EQ(PlayVoice("NONE"), -1);
  // In the second folder while it is switched off: silent and unreported.
  gSettings[SettingVoiceSet2Off] = 1;
  EXPECT_EQ(PlayVoice("S2"), 1);
  EXPECT_EQ(reports.lines, std::vector<std::string>{"1 CV: NONE" + Sjis(" がない")});
  // The gloss lists the archives searched, the second voice folder before the first.
  EXPECT_EQ(reports.glosses,
            std::vector<std::string>{"voice NONE.ogg not found in zt_cv2.zlk, zt_cv.zlk"});
}

// The background voice is silent while the main voice plays and comes back once StopVoice ends.
// StopVoice fades in 33 steps, one per millisecond.
TEST(SoundChannels, AVoiceHoldsTheBackgroundVoicesAndStopVoiceFadesIn33Steps) {
  SoundStage stage;
  stage.AddVoice(0, "V", 16000);
  stage.AddVoice(0, "BG", 1000, 2000);
  PlayBackgroundVoice("BG");
  Sleep(10);
  const uint64_t voice = stage.Now();
  ASSERT_EQ(PlayVoice("V"), 0);
  Sleep(10);
  const uint64_t stop = stage.Now();
  StopVoice();
  EXPECT_EQ(stage.Now() - stop, 33u);  // the frame waits for the fade
  EXPECT_EQ(gVoiceHandle, -1);
  Sleep(10);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(voice) - 4], LevelAt(1000, 254));
  EXPECT_EQ(left[stage.FrameAt(voice) + 4], LevelAt(16000, 254));  // the background held at 0
  for (int k = 0; k <= 32; ++k)
    EXPECT_EQ(left[stage.FrameAt(stop + k) + 4], LevelAt(16000, 254 * (32 - k) / 32)) << k;
  EXPECT_EQ(left[stage.FrameAt(stop + 33) + 4], LevelAt(1000, 254));  // and back
}

TEST(SoundChannels, SoundEffectFilesAndTheMp3Rule) {
  // The MP3 case needs the external lame encoder, so the test is skipped when lame is absent.
  if (std::system("command -v lame > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "lame is missing: run scripts/setup.sh";
  SoundStage stage;
  stage.AddFile("in.wav", LevelSound(0, 200, 44100));
  std::string lame =
      "cd '" + stage.Path().string() + "' && mkdir -p zt_se && lame --quiet in.wav zt_se/door.mp3";
  ASSERT_EQ(std::system(lame.c_str()), 0);
  stage.AddEffect(0, "door.ogg", 1000);
  stage.AddEffect(0, "E.ogg", 1000);
  stage.AddEffect(2, "E.ogg", 2000);
  stage.AddEffect(3, "F.ogg", 3000);  // folder 4 is never searched
  struct Case {
    const char* name;
    bool found;
  };
  // door is found under its MP3 name, in any case, and bare. door.ogg is expected not to be found
  // even though an entry of that name was added. E is found.
  for (const Case& c : {Case{"door.mp3", true}, Case{"DOOR.Mp3", true}, Case{"door", true},
                        Case{"door.ogg", false}, Case{"F", false}, Case{"E", true}}) {
    int handle = LoadSoundEffect(c.name);
    EXPECT_EQ(handle != -1, c.found) << c.name;
    DeleteSoundMem(handle);
  }
  const uint64_t e = PlayBriefly(LoadSoundEffect("E"));
  std::vector<int16_t> left = stage.FinishLeft();
  // E is present in folders 0 and 2; the 2000 heard here comes from folder 2.
  EXPECT_EQ(left[stage.FrameAt(e) + 4], LevelAt(2000, 255));
}

TEST(SoundChannels, SoundEffectChannel) {
  SoundStage stage;
  stage.AddEffect(0, "E.ogg", 8000);
  ReportLog reports;
  const uint64_t start = stage.Now();
  PlaySoundEffect("E");
  EXPECT_TRUE(IsSoundEffectPlaying());
  Sleep(10);
  uint64_t stop = stage.Now();
  StopSoundEffect();
  // A plain stop costs 1 ms of clock and leaves silence at once.
  EXPECT_EQ(stage.Now() - stop, 1u);
  EXPECT_EQ(gSoundEffectHandle, -1);
  EXPECT_FALSE(IsSoundEffectPlaying());
  PlaySoundEffect("E");
  Sleep(10);
  const uint64_t fade = stage.Now();
  FadeOutSoundEffect();
  // A fade-out holds the clock for 33 ms; 16 ms in, the level is 254 * 16 / 32.
  EXPECT_EQ(stage.Now() - fade, 33u);
  EXPECT_EQ(gSoundEffectHandle, -1);
  PlaySoundEffect("E");
  PlaySoundEffect("");  // empties the channel
  EXPECT_EQ(gSoundEffectHandle, -1);
  PlaySoundEffect("NONE");
  EXPECT_EQ(reports.lines, std::vector<std::string>{"1 SE: NONE" + Sjis(" がない")});
  EXPECT_EQ(reports.glosses,
            std::vector<std::string>{"sound effect NONE.ogg not found: the title has no zt_se.zlk, "
                                     "zt_se2.zlk or zt_se3.zlk"});
  gSettings[SettingSoundEffectOff] = 1;
  PlaySoundEffect("E");
  // With the effect switch off, no handle is taken.
  EXPECT_EQ(gSoundEffectHandle, -1);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(start) + 4], LevelAt(8000, 254));
  EXPECT_EQ(left[stage.FrameAt(stop) + 4], 0);
  EXPECT_EQ(left[stage.FrameAt(fade + 16) + 4], LevelAt(8000, 254 * 16 / 32));
}

// System sounds use a ring of four slots, and gSystemSoundNext names the slot to fill next.
TEST(SoundChannels, TheFifthSystemSoundCutsTheFirst) {
  SoundStage stage;
  for (int n = 1; n <= 5; ++n) stage.AddEffect(0, "SSE0" + std::to_string(n) + ".ogg", 1000);
  std::vector<int32_t> handles;
  for (int n = 1; n <= 4; ++n) {
    PlaySystemSound(n);
    handles.push_back(gSystemSoundRing[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(CheckSoundMem(handles.back()), 1);
  }
  EXPECT_EQ(gSystemSoundNext, 0);
  PlaySystemSound(5);
  // The fifth sound wraps to slot 0 and stops the handle there, and the next slot moves to 1.
  EXPECT_EQ(gSystemSoundNext, 1);
  EXPECT_EQ(CheckSoundMem(handles[0]), -1);
  EXPECT_EQ(CheckSoundMem(gSystemSoundRing[0]), 1);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(CheckSoundMem(handles[i]), 1);
  // A missing sound still frees the slot it would have used, and the next slot does not advance.
  PlaySystemSound(9);  // missing: silent; its slot is freed and stays the next
  EXPECT_EQ(gSystemSoundRing[1], -1);
  EXPECT_EQ(CheckSoundMem(handles[1]), -1);
  EXPECT_EQ(gSystemSoundNext, 1);
  gSettings[SettingSystemSoundOff] = 1;
  // With system sounds off, nothing is played and the next slot does not move.
  PlaySystemSound(1);
  EXPECT_EQ(gSystemSoundNext, 1);
}

// Text sounds fill eight slots in turn, and a ninth replaces slot 0. OFF clears every slot.
TEST(SoundChannels, ANinthTextSoundReplacesSlotZero) {
  SoundStage stage;
  stage.AddVoice(0, "V", 1000);
  for (int n = 0; n < 9; ++n) stage.AddEffect(0, "T" + std::to_string(n) + ".ogg", 1000);
  stage.AddEffect(0, "SHORT.ogg", 1000, 5);
  ReportLog reports;
  for (int n = 0; n < 8; ++n) PlayTextSound("T" + std::to_string(n));
  const int32_t first = gTextSoundHandles[0];
  PlayTextSound("T8");
  EXPECT_EQ(CheckSoundMem(first), -1);
  EXPECT_EQ(CheckSoundMem(gTextSoundHandles[0]), 1);
  PlayTextSound("OFF");
  for (int32_t handle : gTextSoundHandles) EXPECT_EQ(handle, -1);
  PlayTextSound("SHORT");
  PlayTextSound("V");  // a voice first
  // ReapTextSounds returns true while any text sound remains; after SHORT's 5 ms it frees that
  // slot and keeps the voice in slot 1.
  EXPECT_TRUE(ReapTextSounds());
  Sleep(10);
  EXPECT_TRUE(ReapTextSounds());
  EXPECT_EQ(gTextSoundHandles[0], -1);  // SHORT ended and went
  EXPECT_NE(gTextSoundHandles[1], -1);
  // A voice follows the voice switch, a sound effect the sound-effect switch.
  StopTextSounds();
  gSettings[SettingVoiceOff] = 1;
  PlayTextSound("V");
  for (int32_t handle : gTextSoundHandles) EXPECT_EQ(handle, -1);
  PlayTextSound("T0");
  EXPECT_EQ(CheckSoundMem(gTextSoundHandles[0]), 1);
  // A missing text sound is reported once, and its gloss lists both the voice and the effect
  // searches.
  PlayTextSound("NONE");
  EXPECT_EQ(reports.lines, std::vector<std::string>{"1 SE: NONE" + Sjis(" がない")});
  EXPECT_EQ(reports.glosses,
            std::vector<std::string>{"voice NONE.ogg not found in zt_cv.zlk; sound effect NONE.ogg "
                                     "not found: the title has no zt_se.zlk, zt_se2.zlk or "
                                     "zt_se3.zlk"});
}

TEST(SoundChannels, InitSoundTakesTheDefaultsOnlyWhenNothingIsStored) {
  SoundStage stage;
  // Config cells 208..244 hold the defaults: master at 208, the fifth volume at 212, and the 32
  // voice volumes at 213..244.
  for (int i = 0; i < 37; ++i) gConfig[static_cast<size_t>(208 + i)] = 100 + i;
  for (int& v : gSettings) v = 0;
  gSettings[SettingVoiceVolumes + 31] = 7;
  gSystemVariables[SysCurrentBgm] = 4;
  InitSound();
  EXPECT_EQ(gSettings[SettingMasterVolume], 100);
  EXPECT_EQ(gSettings[SettingFifthVolume], 104);
  // The voice volumes add up to 7, not 0, so the stored values are kept rather than replaced by
  // defaults.
  EXPECT_EQ(gSettings[SettingVoiceVolumes], 0);  // kept: they add up to 7
  EXPECT_EQ(gSettings[SettingVoiceVolumes + 31], 7);
  // InitSound also resets the current BGM number to 0.
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 0);
  gSettings[SettingVoiceVolumes + 31] = 0;
  InitSound();
  // With every voice volume at 0, entry 0 takes 105 and entry 31 takes 136.
  EXPECT_EQ(gSettings[SettingVoiceVolumes], 105);
  EXPECT_EQ(gSettings[SettingVoiceVolumes + 31], 136);
  EXPECT_EQ(gSettings[SettingMasterVolume], 100);
}

TEST(SoundChannels, WhileThePanicPictureShowsEveryVolumeIsZero) {
  SoundStage stage;
  stage.AddVoice(0, "V", 8000);
  stage.AddEffect(0, "E.ogg", 8000);
  // While the panic picture shows, voice, effect and text sound all start at volume 0.
  // RefreshVolumes then restores the normal levels once the overlay is gone.
  gOverlayScreen = kOverlayPanicPicture;
  const uint64_t at = stage.Now();
  PlayVoice("V");
  PlaySoundEffect("E");
  PlayTextSound("E");
  Sleep(10);
  gOverlayScreen = kOverlayNone;
  RefreshVolumes();
  Sleep(10);
  std::vector<int16_t> left = stage.FinishLeft();
  EXPECT_EQ(left[stage.FrameAt(at) + 4], 0);
  EXPECT_EQ(left[stage.FrameAt(at + 10) + 4], 2 * LevelAt(8000, 254));  // voice and effect
}

}  // namespace
