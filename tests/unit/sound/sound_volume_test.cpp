/*
 * Checks how sound settings become volumes and refusals. GetVolumeSetting reads either the five
 * ordinary volume cells or the volume set of each category, and VolumeSettingCell names that cell.
 * ApplyMasterVolume scales a volume by the master volume and the activity state, and SoundRefused
 * says which players the mute, off and zero-volume settings silence. Every case writes the
 * gSettings cells and mode globals it depends on before it calls the function under test.
 */
#include "sound/sound_volume.h"

#include <gtest/gtest.h>

#include "common/routing.h"
#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Cells hold 10..14, so each expected value shows which cell was read. While the follow flag is 0,
// system sound reads the sound-effect cell (13) and background voice reads the fifth cell (14).
// With the flag at 1, loop reads 13 and system reads 14. The types 7 and -1 are outside the table
// and give 0.
TEST(SoundVolume, OrdinaryModeReadsTheFiveVolumes) {
  for (int i = 0; i < 5; ++i) gSettings[SettingVolumes + i] = 10 + i;  // G90..G94
  struct Case {
    int follows;
    int type;
    int volume;
  };
  for (const Case& c :
       {Case{0, kMasterVolume, 10}, Case{0, kMusicVolume, 11}, Case{0, kVoiceVolume, 12},
        Case{0, kSoundEffectVolume, 13}, Case{0, kLoopSoundVolume, 14},
        Case{0, kSystemSoundVolume, 13}, Case{0, kBackgroundVoiceVolume, 14},
        Case{1, kLoopSoundVolume, 13}, Case{1, kSystemSoundVolume, 14},
        Case{1, kBackgroundVoiceVolume, 14}, Case{0, 7, 0}, Case{0, -1, 0}}) {
    gLoopSeFollowsSeVolume = c.follows;
    EXPECT_EQ(GetVolumeSetting(c.type), c.volume) << c.follows << " " << c.type;
  }
}

TEST(SoundVolume, VolumeSetModeReadsTheSetOfEachCategory) {
  gVolumeSetMode = 1;
  for (int k = 0; k < 10; ++k) gSettings[SettingVolumeSets + k] = 100 + k;  // G71..G80
  // Set k lives in cell 71+k and holds 100+k. Categories 5 and 6 name sets 10 and -1, which are
  // outside 0..9 and so fall back to set 0.
  gVolumeSetOfCategory = {0, 3, 3, 9, 4, 10, -1};
  EXPECT_EQ(GetVolumeSetting(kMasterVolume), 100);
  EXPECT_EQ(GetVolumeSetting(kMusicVolume), 103);
  EXPECT_EQ(GetVolumeSetting(kVoiceVolume), 103);  // one set, one volume
  EXPECT_EQ(GetVolumeSetting(kSoundEffectVolume), 109);
  EXPECT_EQ(GetVolumeSetting(kLoopSoundVolume), 104);
  EXPECT_EQ(GetVolumeSetting(kSystemSoundVolume), 100);  // sets outside 0..9 count as set 0
  EXPECT_EQ(GetVolumeSetting(kBackgroundVoiceVolume), 100);
  // The sound-effect category uses set 9, so its cell is 71 + 9 = 80.
  EXPECT_EQ(VolumeSettingCell(kSoundEffectVolume), 80);
}

// Values are held to 0..255: 300 reads as 255 and -5 reads as 0.
TEST(SoundVolume, SettingsOutsideAByteClamp) {
  gSettings[SettingMusicVolume] = 300;
  gSettings[SettingVoiceVolume] = -5;
  EXPECT_EQ(GetVolumeSetting(kMusicVolume), 255);
  EXPECT_EQ(GetVolumeSetting(kVoiceVolume), 0);
}

TEST(SoundVolume, TheMasterVolumeScalesEverything) {
  struct Case {
    int master;
    int active;
    int overlay;
    int64_t v;
    int heard;
  };
  // The rows fit v × master / 256 rounded down, then held to 0..255. For example, 255 × 255 / 256
  // gives 254, and 128 × 255 / 256 = 127.5 gives 127. A v of 1000 gives 996, which is held to 255.
  // An inactive sound or overlay 7 gives 0, while overlay 4 does not.
  for (const Case& c : {Case{255, 1, 0, 255, 254}, Case{128, 1, 0, 255, 127}, Case{0, 1, 0, 255, 0},
                        Case{255, 0, 0, 255, 0}, Case{255, 1, 7, 255, 0}, Case{255, 1, 4, 200, 199},
                        Case{255, 1, 0, 1000, 255}, Case{255, 1, 0, -3, 0},
                        Case{255, 1, 0, int64_t{1} << 40, 255}}) {
    gSettings[SettingMasterVolume] = c.master;
    gSoundActive = c.active;
    gOverlayScreen = c.overlay;
    EXPECT_EQ(ApplyMasterVolume(c.v), c.heard) << c.master << " " << c.v;
  }
}

TEST(SoundVolume, EveryRefusalRow) {
  using P = SoundPlayer;
  struct Case {
    const char* what;
    int set_mode;
    int cell;  // the cell set to `value`
    int32_t value;
    std::vector<P> refused;
  };
  const std::vector<P> all = {P::kVoice,     P::kSoundEffect,     P::kSystemSound,   P::kLoopSound,
                              P::kCrossfade, P::kBackgroundVoice, P::kStreamedMusic, P::kOggMusic};
  // Volume sets: master 0, music 1, voice 2, sound effect 3, loop 4, system 5, background 6.
  const std::vector<Case> cases = {
      {"nothing set", 0, SettingMuteAll, 0, {}},
      {"G53", 0, SettingMuteAll, 1, all},
      {"G95", 0, SettingMusicOff, 1, {P::kStreamedMusic, P::kOggMusic}},
      {"G96", 0, SettingVoiceOff, 1, {P::kVoice, P::kBackgroundVoice}},
      {"G97", 0, SettingSoundEffectOff, 1, {P::kSoundEffect}},
      {"G98", 0, SettingSystemSoundOff, 1, {P::kSystemSound, P::kCrossfade}},
      {"G93 0", 0, SettingSoundEffectVolume, 0, {P::kSoundEffect}},
      {"G94 0", 0, SettingFifthVolume, 0, {P::kLoopSound}},
      {"G91 0", 0, SettingMusicVolume, 0, {}},
      {"G92 0", 0, SettingVoiceVolume, 0, {}},
      {"master set muted", 1, SettingVolumeSetMutes, 1 << 0, all},
      {"music set muted", 1, SettingVolumeSetMutes, 1 << 1, {P::kStreamedMusic, P::kOggMusic}},
      {"voice set muted", 1, SettingVolumeSetMutes, 1 << 2, {P::kVoice}},
      {"sound-effect set muted", 1, SettingVolumeSetMutes, 1 << 3, {P::kSoundEffect}},
      {"loop set muted", 1, SettingVolumeSetMutes, 1 << 4, {P::kLoopSound, P::kCrossfade}},
      {"system set muted", 1, SettingVolumeSetMutes, 1 << 5, {P::kSystemSound}},
      {"background set muted", 1, SettingVolumeSetMutes, 1 << 6, {P::kBackgroundVoice}},
      {"music set 0", 1, SettingVolumeSets + 1, 0, {P::kOggMusic}},
      {"voice set 0", 1, SettingVolumeSets + 2, 0, {P::kVoice}},
      {"sound-effect set 0", 1, SettingVolumeSets + 3, 0, {P::kSoundEffect}},
      {"loop set 0", 1, SettingVolumeSets + 4, 0, {P::kLoopSound}},
      {"system set 0", 1, SettingVolumeSets + 5, 0, {P::kSystemSound}},
      {"background set 0", 1, SettingVolumeSets + 6, 0, {P::kBackgroundVoice}},
      {"G53 in set mode", 1, SettingMuteAll, 1, {}},
  };
  // Category i uses set i, so the set numbers named in the cases line up with the categories.
  gVolumeSetOfCategory = {0, 1, 2, 3, 4, 5, 6};
  for (const Case& c : cases) {
    // All settings are zeroed and then every volume and set is raised to 200. This matters because
    // a volume of 0 refuses some players, so only the case's own cell can cause a refusal. The
    // contrasts are that G53 in set mode refuses nothing, and that music volume 0 in ordinary mode
    // refuses nothing while music set 0 refuses only Ogg music.
    for (int& v : gSettings) v = 0;
    for (int i = 0; i < 10; ++i) gSettings[SettingVolumeSets + i] = 200;
    for (int i = 0; i < 5; ++i) gSettings[SettingVolumes + i] = 200;
    gVolumeSetMode = c.set_mode;
    gSettings[c.cell] = c.value;
    for (P player : all) {
      // A player is expected to be refused only when its case lists it; every other player must
      // still be allowed.
      bool expected = std::find(c.refused.begin(), c.refused.end(), player) != c.refused.end();
      EXPECT_EQ(SoundRefused(player), expected)
          << c.what << ", player " << static_cast<int>(player);
    }
  }
}

}  // namespace
