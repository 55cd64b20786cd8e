/*
 * Tests that loading the title's rule files through the fixture's Load fills the engine's globals:
 * confirm texts, system values, config rectangles, text and auto speed options, voice filters,
 * volume sets and gaiji. Each test sets any globals it depends on, loads a "#RULE_ETC" source,
 * then checks the globals and the reports. Rect, RectAt and PrintTo turn a gConfigRects entry into
 * a comparable, printable value, so a whole rectangle is checked with one EXPECT_EQ. The fault
 * cases load one line at a time into the same globals, so the tables they check are reset before
 * each load.
 */
#include "ui/definitions/system_definitions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/confirm_texts.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/text_speed.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_volume.h"
#include "sound/voice_rules.h"
#include "system_definitions_fixture.h"
#include "ui/font/gaiji.h"
#include "ui/window/quick_buttons.h"

namespace {

// A copy of a ConfigRect's corners and type with a defaulted ==; Rect{} is all zero with type 0,
// which is how an untouched entry compares.
struct Rect {
  int32_t left, top, right, bottom, type;
  bool operator==(const Rect&) const = default;
};

// Copies entry index of gConfigRects; fields other than the corners and the type, such as picture,
// are left out of the comparison.
Rect RectAt(int index) {
  const ConfigRect& r = gConfigRects[static_cast<size_t>(index)];
  return {r.left, r.top, r.right, r.bottom, r.type};
}

// Found by gtest through the Rect's namespace, so a failed comparison prints the corners and type
// instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") type "
       << r.type;
}

TEST_F(SystemDefinitionsTest, WithoutFilesTheTextsAreBuiltInAndNothingIsDefined) {
  // Set before the load so the last check can show that loading without any files leaves this type
  // as it was.
  gConfigRects[19].type = 1;
  // Both sources are empty, so neither "_system" nor "_sys_mes" is written into the script
  // archive.
  Load("");
  // The built-in texts are in two encodings, so each is compared with the encoder that matches it.
  EXPECT_EQ(gConfirmTexts[kConfirmSaved], Sjis("セーブしました"));
  EXPECT_EQ(gConfirmTexts[kConfirmExit], Gbk("结束游戏吗？"));
  EXPECT_EQ(gConfirmTexts[kConfirmTitle], Gbk("返回标题吗？"));
  EXPECT_EQ(gConfirmTexts[kConfirmLoad], Gbk("确认读档吗？"));
  EXPECT_EQ(gConfirmTexts[kConfirmQuickSave], Gbk("快速保存成功"));
  EXPECT_EQ(gConfirmTexts[kConfirmQuickLoad], Sjis("Ｑロードしますか？"));
  EXPECT_EQ(gTextSpeedOptions.count, 0);
  EXPECT_EQ(gSystemDefs.volume_knob, 0);
  EXPECT_EQ(gConfigRects[19].type, 1);  // not volume-set mode
}

TEST_F(SystemDefinitionsTest, SysMesReplacesOnlyTheTextsItNamesAndArrivesUpperCased) {
  Load("",
       "#RULE_ETC\nCONFIRM_EXIT,本当に終了しますか？\nCONFIRM_SAVED,Saved\n"
       "CONFIRM_GRA,10,-20,1\nconfirm_ql,lower\n");
  // The Shift-JIS text is taken as it stands; a key may replace only its own text.
  EXPECT_EQ(gConfirmTexts[kConfirmExit], Sjis("本当に終了しますか？"));
  EXPECT_EQ(gConfirmTexts[kConfirmSaved], "SAVED");
  // The rule file upper-cases the key too, so a lower-case key still names its text.
  EXPECT_EQ(gConfirmTexts[kConfirmQuickLoad], "LOWER");
  // CONFIRM_TITLE is not named, so it keeps its built-in text.
  EXPECT_EQ(gConfirmTexts[kConfirmTitle], Gbk("返回标题吗？"));
  // CONFIRM_GRA's three values give the confirm picture's x, y and centred flag in that order; the
  // negative y is kept.
  EXPECT_EQ(gConfirmPicture.x, 10);
  EXPECT_EQ(gConfirmPicture.y, -20);
  EXPECT_EQ(gConfirmPicture.centred, 1);
}

TEST_F(SystemDefinitionsTest, PlainValuesAndSaveDeleteRectOrder) {
  Load(
      "#RULE_ETC\nVOLUME_KNOB,4\nTW_SAMPLE_TYPE,2\nSAVE_DEL_RECT,10,20,30,40\n"
      "QB_TYPE,1\nQB_OM_OFS,-3,5\nBLOG_DARK,1,2,3,$80\nBLOG_TYPE,2\nBLOG_EXIT,5,6,7,8\n"
      "FILTER_PAGE,1,2,3,4\nFILTER_REVERSE,1\nTEXT_SPDX,9,9\n");
  const SystemDefs& defs = gSystemDefs;
  EXPECT_EQ(defs.volume_knob, 4);
  EXPECT_EQ(defs.text_sample_type, 2);
  // Given as left, top, bottom, right.
  EXPECT_EQ(defs.delete_rect.left, 10);
  EXPECT_EQ(defs.delete_rect.top, 20);
  EXPECT_EQ(defs.delete_rect.right, 40);
  EXPECT_EQ(defs.delete_rect.bottom, 30);
  EXPECT_EQ(gQuickButtonType, 1);
  EXPECT_EQ(gQuickButtonOverlayX, -3);
  EXPECT_EQ(gQuickButtonOverlayY, 5);
  // "$80" is read as hexadecimal, so the fourth BLOG_DARK value sets an alpha of 0x80.
  EXPECT_EQ(defs.backlog_backdrop.alpha, 0x80);
  EXPECT_EQ(defs.backlog_button_type, 2);
  EXPECT_EQ(defs.backlog_exit.bottom, 8);
  // FILTER_PAGE's four values go to config rectangle 89 unchanged, and the rectangle gets type 1.
  EXPECT_EQ(RectAt(89), (Rect{1, 2, 3, 4, 1}));
  EXPECT_EQ(defs.voice_buttons_reversed, 1);
  // TEXT_SPD must be the whole key.
  EXPECT_EQ(gTextSpeedOptions.count, 0);
  // None of these lines leads to a report that names "_system".
  EXPECT_FALSE(Reported("_system"));
}

TEST_F(SystemDefinitionsTest, SpeedOptionsMakeButtonsAndPickTheTextSpeed) {
  gConfigRects[kTextSpeedSliderItem].type = 2;
  gSettings[SettingTextSpeed] = 1;
  // TEXT_SPD reads a count of 2, default option 1, a button size of 50 x 20, then x, y and value
  // for each option: (100, 200, 40) and (160, 200, 90).
  Load(
      "#RULE_ETC\nTEXT_SPD,2,1,50,20,100,200,40,160,200,90\n"
      "AUTO_SPD,1,0,30,10,5,6,77\n");
  EXPECT_EQ(gTextSpeedOptions.count, 2);
  EXPECT_EQ(gConfig[CfgDefaultTextSpeed], 1);
  // Each option's button is x, y, x + width, y + height: 100 + 50 = 150 and 200 + 20 = 220; text
  // options take rectangles 90 onward.
  EXPECT_EQ(RectAt(90), (Rect{100, 200, 150, 220, 1}));
  EXPECT_EQ(RectAt(91), (Rect{160, 200, 210, 220, 1}));
  // The stored setting, 1, chooses the option whose value becomes the text speed.
  EXPECT_EQ(gTextSpeed, 90);  // option 1
  EXPECT_EQ(gAutoSpeedOptions.count, 1);
  EXPECT_EQ(gAutoSpeedOptions.values[0], 77);
  EXPECT_EQ(gConfig[CfgDefaultAutoSpeed], 0);
  // AUTO_SPD's one option at (5, 6) with a 30 x 10 size gives 5 + 30 = 35 and 6 + 10 = 16; auto
  // options start at rectangle 95.
  EXPECT_EQ(RectAt(95), (Rect{5, 6, 35, 16, 1}));
}

TEST_F(SystemDefinitionsTest, VoiceFilterEntriesTakeTheGeometryGivenBeforeThem) {
  gSettings[SettingVoiceVolumes + 3] = 0;
  gSettings[SettingVoiceVolumes + 5] = 99;
  // Voice filter n has buttons at rectangles 164 + 2n and 165 + 2n, a volume bar at 100 + n and a
  // test button at 132 + n.
  Load(
      "#RULE_ETC\n"
      "FLT01,EARLY,10,10,50\n"  // before any geometry: no controls
      "FILTER_BUTTON,20,10,0,0,30,0\nFILTER_VOLUME,100,8,0,20\nFILTER_TEST,16,16,120,20\n"
      "FLT03,VOICE_A,100,200,128\n"
      "FLT05,hidden,-1,3,64\n");
  EXPECT_EQ(gVoiceFilterNames[1], "EARLY");
  EXPECT_EQ(RectAt(164 + 2), (Rect{}));
  EXPECT_EQ(RectAt(100 + 1), (Rect{}));

  EXPECT_EQ(gVoiceFilterNames[3], "VOICE_A");
  EXPECT_EQ(gVoiceFilterX[3], 100);
  EXPECT_EQ(gVoiceFilterY[3], 200);
  EXPECT_EQ(gConfig[CfgDefaultVoiceVolumes + 3], 128);
  EXPECT_EQ(gSettings[SettingVoiceVolumes + 3], 128);
  // FILTER_BUTTON gives a 20 x 10 size and offsets (0, 0) and (30, 0) from the entry's place, so
  // the second button is 100 + 30 = 130 to 150.
  EXPECT_EQ(RectAt(164 + 6), (Rect{100, 200, 120, 210, 1}));
  EXPECT_EQ(RectAt(165 + 6), (Rect{130, 200, 150, 210, 1}));
  // FILTER_VOLUME's 100 x 8 bar is offset (0, 20): 100..200 by 220..228, with type 2.
  EXPECT_EQ(RectAt(100 + 3), (Rect{100, 220, 200, 228, 2}));
  // FILTER_TEST's 16 x 16 button is offset (120, 20): 220..236 on both axes.
  EXPECT_EQ(RectAt(132 + 3), (Rect{220, 220, 236, 236, 1}));
  EXPECT_EQ(gSystemDefs.voice_filter_links[3], 0);

  // x = -1: no controls, the volume of entry 3; a stored volume stays.
  EXPECT_EQ(gVoiceFilterNames[5], "HIDDEN");
  EXPECT_EQ(gSystemDefs.voice_filter_links[5], 3);
  EXPECT_EQ(gSettings[SettingVoiceVolumes + 5], 99);
  for (int index : {100 + 5, 132 + 5, 164 + 10, 165 + 10}) EXPECT_EQ(RectAt(index).type, 0);
}

TEST_F(SystemDefinitionsTest, ASecondVoiceButtonInTheFirstOnesPlaceIsNone) {
  // Both button offsets are (4, 4), so both buttons would start at (10 + 4, 10 + 4).
  Load("#RULE_ETC\nFILTER_BUTTON,20,10,4,4,4,4\nFLT00,A,10,10,1\n");
  EXPECT_EQ(RectAt(164), (Rect{14, 14, 34, 24, 1}));
  // Only the first button keeps that place; the second is left with type 0.
  EXPECT_EQ(RectAt(165).type, 0);
}

TEST_F(SystemDefinitionsTest, PrefixKeysMatchByTheirBeginning) {
  Load(
      "#RULE_ETC\nVOL_BGMX,4\nVOL_BGCV,6\nVOL_MASTER,9\nVOL_TEST_SIZE,40,20\n"
      "VOL_TEST_SE,1,2,\nVOL_TEST_CV,3,4,myvoice\nVOL_BTN+,7,8\nVOL_BTN-,-7,-8\n");
  EXPECT_EQ(gVolumeSetOfCategory[kMusicVolume], 4);
  EXPECT_EQ(gVolumeSetOfCategory[kBackgroundVoiceVolume], 6);
  EXPECT_EQ(gVolumeSetOfCategory[kMasterVolume], 9);
  EXPECT_EQ(gSystemDefs.test_button.width, 40);
  // With its third field empty, the SE test keeps "TEST_SE" as its sound; a given name, as in the
  // CV line, is stored upper-cased.
  EXPECT_EQ(gSystemDefs.volume_tests[1].sound, "TEST_SE");
  EXPECT_EQ(gSystemDefs.volume_tests[0].sound, "MYVOICE");
  EXPECT_EQ(gSystemDefs.volume_tests[0].x, 3);
  EXPECT_EQ(gSystemDefs.plus_arrow.y, 8);
  EXPECT_EQ(gSystemDefs.minus_arrow.x, -7);
}

TEST_F(SystemDefinitionsTest, VolumeSetModeMakesTheSetsRectanglesAndDefaults) {
  gVolumeSetMode = 1;
  for (int n = 0; n < 10; ++n) gSettings[SettingVolumeSets + n] = 0;
  for (int index : {19, 28, 87, 88, 230}) gConfigRects[static_cast<size_t>(index)].type = 1;
  Load(
      "#RULE_ETC\nVOL_BAR_SIZE,200,10\nVOL_MUTE_SIZE,12,12\nVOL_TEST_SIZE,30,15\n"
      "VOL_SET,0,100,50,0,320,50\n"
      "VOL_SET,1,100,80,128,320,80,350,80,24,14\n"
      "VOL_SET,2,0,0,7\n"
      "VOL_TEST_LPSE,400,300,\n");
  // Set n's bar is rectangle 240 + n, from its x, y to x + 200, y + 10.
  EXPECT_EQ(RectAt(240), (Rect{100, 50, 300, 60, 1}));
  // Set n's two buttons are rectangles 250 + 2n and 251 + 2n; set 0 gives one place, so only the
  // first is made, at 320 + 12 = 332.
  EXPECT_EQ(RectAt(250), (Rect{320, 50, 332, 62, 1}));
  EXPECT_EQ(RectAt(251), (Rect{}));
  EXPECT_EQ(RectAt(241), (Rect{100, 80, 300, 90, 1}));
  // Set 1's trailing 24, 14 size both buttons: 320 + 24 = 344 and 80 + 14 = 94.
  EXPECT_EQ(RectAt(252), (Rect{320, 80, 344, 94, 1}));
  EXPECT_EQ(RectAt(253), (Rect{350, 80, 374, 94, 1}));
  EXPECT_EQ(RectAt(242), (Rect{}));  // x and y 0: no bar
  // VOL_TEST_LPSE's button goes to rectangle 272 at 400 + 30 by 300 + 15; rectangle 270 is not
  // touched.
  EXPECT_EQ(RectAt(272), (Rect{400, 300, 430, 315, 1}));
  EXPECT_EQ(RectAt(270), (Rect{}));
  // In volume-set mode these five rectangles lose their type, which they had been given just
  // before the load.
  for (int index : {19, 28, 87, 88, 230}) EXPECT_EQ(RectAt(index).type, 0) << index;
  // The settings were all 0: each takes its set's default, 255 for a default of 0.
  EXPECT_EQ(gSettings[SettingVolumeSets + 0], 255);
  EXPECT_EQ(gSettings[SettingVolumeSets + 1], 128);
  EXPECT_EQ(gSettings[SettingVolumeSets + 2], 7);
  EXPECT_EQ(gSettings[SettingVolumeSets + 9], 0);  // never given: no default
}

// Places and sizes far past any screen are held to it: rectangles made of them do not wrap.
TEST_F(SystemDefinitionsTest, PlacesAndSizesAreHeldToWhatAScreenCanShow) {
  gVolumeSetMode = 1;
  Load(
      "#RULE_ETC\nVOL_BAR_SIZE,2147483647,-2147483648\nVOL_SET,0,2147483647,-2147483648\n"
      "FILTER_PAGE,2147483647,0,-2147483648,0\n");
  EXPECT_EQ(RectAt(240), (Rect{32767, -32767, 65534, -65534, 1}));
  EXPECT_EQ(RectAt(89), (Rect{32767, 0, -32767, 0, 1}));
}

TEST_F(SystemDefinitionsTest, StoredVolumeSetSettingsKeepTheirValues) {
  gVolumeSetMode = 1;
  gSettings[SettingVolumeSets + 4] = 1;
  Load("#RULE_ETC\nVOL_SET,0,1,1,128\n");
  // Because one stored setting, set 4's, is not 0, no setting is replaced: set 0 keeps 0 despite
  // its default of 128.
  EXPECT_EQ(gSettings[SettingVolumeSets + 0], 0);
  EXPECT_EQ(gSettings[SettingVolumeSets + 4], 1);
}

TEST_F(SystemDefinitionsTest, GaijiLoadsOnePicturePerDoubleByteCharacter) {
  // Only the double-byte characters count; the single-byte "ab" is dropped. One picture is
  // supplied, for the first character only.
  Load("#RULE_ETC\nGAIJI,①ab②\n", "", {{Sjis("①"), 4, 4, 0xFFFF0000}});
  EXPECT_EQ(gGaiji.characters, Sjis("①②"));
  ASSERT_EQ(gGaiji.pictures.size(), 2u);
  // Each character gets a picture index, with -1 where no picture of that name exists.
  EXPECT_NE(gGaiji.pictures[0], -1);
  EXPECT_EQ(gGaiji.pictures[1], -1);  // no picture: drawn from the font, and reported
  // Reports quote the line as the rule file holds it, upper-cased.
  EXPECT_TRUE(Reported("GAIJI,①AB②"));
  EXPECT_TRUE(Reported("GRA:② がない"));
  EXPECT_FALSE(Reported("GRA:①"));
}

// Values past their tables: the line is reported, the excess left out and nothing written past.
struct FaultCase {
  // The rule line that is loaded; the same text must show up in a report.
  const char* line;
  // Run after the load to show that the excess was left out.
  std::function<void()> check;
};

TEST_F(SystemDefinitionsTest, ValuesPastTheirTablesAreReportedAndLeftOut) {
  const std::vector<FaultCase> cases = {
      {"TEXT_SPD,7,0,10,10,1,1,11,2,2,12,3,3,13,4,4,14,5,5,15,6,6,16,7,7,17",
       [] {
         EXPECT_EQ(gTextSpeedOptions.count, 5);
         EXPECT_EQ(gTextSpeedOptions.values[4], 15);
         EXPECT_EQ(RectAt(95), (Rect{}));  // the auto-speed options' first button
       }},
      {"AUTO_SPD,-2,0,10,10", [] { EXPECT_EQ(gAutoSpeedOptions.count, 0); }},
      {"CFG_OM,298,5,7,1,2",
       [] {
         EXPECT_EQ(gConfigRects[299].picture, 7);
         EXPECT_EQ(gConfigRects[298].picture_y, 2);
       }},
      {"CFG_OM,-2,3,6,0,0",
       [] {
         EXPECT_EQ(gConfigRects[0].picture, 6);
         EXPECT_EQ(gConfigRects[1].picture, 0);
       }},
      {"VOL_SET,10,1,1,1", [] { EXPECT_EQ(gVolumeSetDefaults[9], 0); }},
      {"VOL_SET,-1,1,1,1", [] { EXPECT_EQ(gVolumeSetDefaults[0], 0); }},
      {"VOL_CV,10", [] { EXPECT_EQ(gVolumeSetOfCategory[kVoiceVolume], 0); }},
      {"VOL_SE,-1", [] { EXPECT_EQ(gVolumeSetOfCategory[kSoundEffectVolume], 0); }},
      {"FLT40,FAR,1,1,1", [] { EXPECT_EQ(gConfig[CfgDefaultVoiceVolumes + 31], 0); }},
      {"FLT32,FAR,1,1,1", [] { EXPECT_EQ(gVoiceFilterNames[31], ""); }},
      {"FLTX,FAR,1,1,1", [] { EXPECT_EQ(gVoiceFilterNames[0], ""); }},
      {"FLT3,FAR,1,1,1", [] { EXPECT_EQ(gVoiceFilterNames[3], ""); }},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The globals are reset so that a value left by an earlier case cannot pass this case's check.
    gConfigRects = {};
    gTextSpeedOptions = {};
    gAutoSpeedOptions = {};
    Load(std::string("#RULE_ETC\n") + c.line + "\n");
    EXPECT_TRUE(Reported(c.line));
    c.check();
  }
}

}  // namespace
