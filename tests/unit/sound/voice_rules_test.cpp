#include "sound/voice_rules.h"

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

class VoiceRules : public ::testing::Test {
 protected:
  void SetUp() override {
    gVoicePrefixes = {};
    gVoicePrefixes[0] = "AKI";
    gVoicePrefixes[1] = "BEN";
    gVoicePrefixes[3] = "ZED";  // past the empty entry 2
    gVoicePrefixFactors.fill(256);
    gVoicePrefixFactors[1] = 128;
    gVoiceFilterNames[0] = "mob";
    gVoiceFilterNames[1] = "MOB";
    gVoiceFilterNames[2] = "ZED";
    gVoiceFilterNames[4] = "KID";
    gVoiceFilterNames[5] = "GUY";
    gVoiceFilterNames[6] = Sjis("\\X");
    gVoiceFilterX[4] = -1;
    gVoiceFilterY[4] = 7;  // linked to entry 7's volume
    gVoiceFilterX[5] = -1;
    gVoiceFilterY[5] = 40;  // no such entry: its own volume
    for (int i = 0; i < SettingVoiceVolumeCount; ++i) gSettings[SettingVoiceVolumes + i] = 100 + i;
  }
};

TEST_F(VoiceRules, FactorsFromPrefixesThenFilterEntries) {
  struct Case {
    const char* name;
    int32_t factor;
  };
  for (const Case& c : {
           Case{"aki_001", 256 * 100 / 255},  // prefix 0: factor × G10 / 255, upper-cased
           Case{"BEN_002", 128 * 101 / 255},
           Case{"ZED_003", 102},  // prefix 3 lies past an empty one: the filter's entry 2
           Case{"mob_004", 101},  // filter names meet the upper-cased name
           Case{"KID_005", 107},  // a link takes entry 7's volume
           Case{"GUY_006", 105},  // a link outside 0..31 is not followed
           Case{"NOBODY", 256},
       }) {
    EXPECT_EQ(GetCharacterVoiceVolume(c.name), c.factor) << c.name;
  }
  gSettings[SettingVoiceVolumes + 1] = 400;  // clamps to 255
  EXPECT_EQ(GetCharacterVoiceVolume("BEN"), 128);
}

TEST_F(VoiceRules, SwitchedOffVoices) {
  gSettings[SettingPrefixVoiceOffBits] = 1 << 1;         // BEN
  gSettings[SettingVoiceOffBits] = (1 << 0) | (1 << 6);  // "mob" and "\X"
  struct Case {
    std::string name;
    bool off;
  };
  for (const Case& c :
       {Case{"BEN_001", true}, Case{"ben_001", false}, Case{"AKI_001", false}, Case{"mob_1", true},
        Case{"MOB_1", false}, Case{"ZED", false}, Case{Sjis("a\\X"), true},
        // "ソ" ends in 0x5C: "ソX" holds no "\X".
        Case{Sjis("ソX"), false}}) {
    EXPECT_EQ(IsVoiceDisabled(c.name), c.off) << c.name;
  }
  gVoicePrefixes[2] = "";  // an empty prefix matches nothing even with its bit set
  gSettings[SettingPrefixVoiceOffBits] = 1 << 2;
  EXPECT_FALSE(IsVoiceDisabled("anything"));
}

}  // namespace
