/*
 * Drives the settings screen of the fixture's title through mouse events and checks what they do.
 * Clicks on record rects write gSettings and play system sound 1, sliders turn mouse positions
 * into 0..255, and drawing is checked by the colour of single screen pixels from the one-colour
 * pictures. Revert, keep and reset are checked through the settings, the registry and the system
 * data file. Other tests cover the voice page, volume-set mode, hover pictures and the input lock
 * after a mode change. Each test loads the title, opens the screen, then sends MoveTo and Click,
 * which go through HoverConfigScreen, ClickConfigScreen and ReleaseConfigScreen in that order.
 */
#include "ui/settings/config_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/confirm_kinds.h"
#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "config_screen_fixture.h"
#include "platform/draw.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/loop_sounds.h"
#include "ui/save/system_data_file.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/window/system_picture.h"
#include "ui/window/text_window_kind.h"

namespace {

// effect defaults to a check that always passes, for cases with nothing to test beyond the setting
// and the sound.
struct MapCase {
  int rect;
  int setting;     // G index the click writes, -1 none
  int32_t before;  // its value before the click
  int32_t after;
  int sounds;  // plays of system sound 1
  std::function<bool()> effect = [] { return true; };
};

TEST_F(ConfigScreenTest, EachRectangleOfTheMapWritesItsSettingAndSounds) {
  LoadTitle();
  // The record's rects 82..88 never become buttons; a title could only have them by other means.
  for (int rect = 82; rect <= 88; ++rect) gConfigRects[static_cast<size_t>(rect)].type = 1;
  // Paired rects write one setting each way, as 3 and 4 write 0 and 1 to G61, and a row of rects
  // writes its offset, as 14 and 18 write 0 and 4 to G66. Sliders land at 127 because Click hits
  // the middle of the rect. Rects 91 and 96, the speed buttons from "_system", make no click
  // sound.
  const std::vector<MapCase> cases = {
      {3, 61, 1, 0, 1},
      {4, 61, 0, 1, 1},
      {6, 62, 0, 1, 1},
      {8, 63, 0, 1, 1},
      {10, 64, 0, 1, 1},
      {13, 65, 0, 2, 1},
      {14, 66, 3, 0, 1},
      {18, 66, 0, 4, 1},
      {19, 95, 0, 1, 1},
      {21, 97, 1, 0, 1},
      {22, 98, 0, 1, 1},    // the click sounds before the system sound is switched off
      {24, 91, 0, 127, 1},  // the middle of the track: (15 - 5) x 255 / 20
      {28, -1, 0, 0, 0, [] { return IsVoicePlaying(); }},  // "ALPHA_TEST", FLT00's prefix
      {29, 67, 255, 127, 1},
      {30, -1, 0, 0, 1, [] { return gConfigScreen.picker.open != 0; }},
      {31, 68, 0, 1, 1},
      {33, 70, 5, 7, 1},
      {49, 86, 0, 1, 1},
      {55, 87, 0, 3, 1},
      {62, 89, 0, 2, 1},
      {71, 69, 0, 127, 1},
      {72, 59, 1, 0, 1},
      {74, 54, 0, 1, 1},
      {76, 55, 0, 1, 1},
      {78, 56, 0, 1, 1},
      {79, 57, 1, 0, 1},
      {81, 58, 0, 127, 1},
      {82, -1, 0, 0, 1},
      {83, 49, 0, 1, 1,
       [] {
         // After the click on rect 83, the window image's first pixel must carry the colour set
         // just before it.
         const uint32_t* pixels =
             GetSoftImagePixels(gTextWindowImages.window.image, nullptr, nullptr);
         return pixels &&
                (pixels[0] & 0xFFFFFF) == 0x302010;  // tinted red 0x30 green 0x20 blue 0x10
       }},
      {84, 48, 0, 127, 1},
      {86, 46, 0, 127, 1},
      {87, -1, 0, 0, 0, [] { return IsSoundEffectPlaying(); }},
      {88, -1, 0, 0, 0, [] { return gLoopSoundHandles[0] != -1; }},
      {91, 58, 0, 1, 0},
      {96, 69, 0, 1, 0},
      {229, 60, 0, 1, 1},
      {230, 53, 0, 1, 1},
      {232, 82, 0, 1, 1},
      {235, 52, 0, 2, 1},
  };
  // The screen is opened once, and each case runs on the screen the previous one left.
  Open();
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.rect);
    // The window colour is set only before rect 83, so its effect can be told apart.
    if (c.rect == 83) {
      gSettings[SettingWindowColourRed] = 0x30;
      gSettings[SettingWindowColourGreen] = 0x20;
      gSettings[SettingWindowColourBlue] = 0x10;
    }
    // The system sound and the mute are cleared before every click, because rect 22 switches the
    // system sound off and would silence the clicks after it.
    gSettings[SettingSystemSoundOff] = 0;
    gSettings[SettingMuteAll] = 0;
    // The value before the click is set first, so a write of the expected value can be seen.
    if (c.setting >= 0) gSettings[c.setting] = c.before;
    ClickSounds();
    Click(c.rect);
    if (c.setting >= 0) {
      EXPECT_EQ(gSettings[c.setting], c.after);
    }
    EXPECT_EQ(ClickSounds(), c.sounds);
    EXPECT_TRUE(c.effect());
    EXPECT_EQ(gOverlayScreen, kOverlaySettings);
    // Rect 30 opens a picker; a right click closes it so the next click reaches the screen again.
    if (gConfigScreen.picker.open != 0) ClickConfigScreen(2);
  }
}

TEST_F(ConfigScreenTest, AnUnusedLinkedOptionHasNoButtonsAndIsNeitherReadNorWritten) {
  // The fixture links options 1 to 4 to V7, V8, none and V9, so option 3 has no variable.
  LoadTitle();
  gVarV[7] = 2;
  gVarV[0] = 5;
  gSettings[SettingLinkedOptions + 2] = 3;
  Open();
  // Opening reads option 1 from V7.
  EXPECT_EQ(gSettings[SettingLinkedOptions], 2) << "read from V7";
  EXPECT_EQ(gSettings[SettingLinkedOptions + 2], 3) << "option 3 has no variable";
  // Rect 57 lies in option 3's rects 56..59.
  Click(57);
  EXPECT_EQ(gSettings[SettingLinkedOptions + 2], 3) << "its rects are not buttons";
  // Rect 49 sets option 1 to 1 and rect 64 keeps, which writes option 1 back to V7 while V0 stays
  // 5.
  Click(49);
  Click(64);
  EXPECT_EQ(gVarV[7], 1);
  EXPECT_EQ(gVarV[0], 5);
}

// dx and dy are offsets inside rect 24, value is the current setting and expected is the result.
struct SliderCase {
  int dx, dy;
  int32_t value;
  int32_t expected;
};

// The 10-pixel knob leaves a 20-pixel track from dx 5 to 25: dx 15 gives (15 - 5) x 255 / 20 = 127
// and dx 24 gives 242. Points at dy 25 lie on the arrows: the left arrow subtracts 16 after
// clamping, 300 → 255 → 239, and the right arrow adds 16 after clamping, -40 → 0 → 16. dx 10 at dy
// 25 misses both arrows and reads the track, 63.
TEST_F(ConfigScreenTest, SliderValuesRunFromEndToEndAndArrowsStepBySixteen) {
  LoadTitle();
  Open();
  const ConfigRect& r = gConfigRects[24];
  ASSERT_EQ(r.type, kArrowSlider);
  ASSERT_EQ(gConfigScreen.knob_width, 10);
  const std::vector<SliderCase> cases = {
      {0, 5, 99, 0},     {4, 5, 99, 0},     {5, 5, 99, 0},      {15, 5, 99, 127},
      {24, 5, 99, 242},  {25, 5, 99, 255},  {29, 5, 99, 255},   {2, 25, 10, 0},
      {2, 25, 100, 84},  {2, 25, 300, 239}, {26, 25, 250, 255}, {26, 25, 100, 116},
      {26, 25, -40, 16}, {10, 25, 99, 63},
  };
  for (const SliderCase& c : cases) {
    MoveTo(r.left + c.dx, r.top + c.dy);
    EXPECT_EQ(GetConfigSliderValue(24, c.value), c.expected)
        << c.dx << "," << c.dy << " " << c.value;
  }
  // An undefined rect gives 0 whatever the value.
  EXPECT_EQ(GetConfigSliderValue(130, 50), 0) << "an undefined rect";
}

// With VOLUME_KNOB the track spans all 30 pixels, so dx 15 gives 15 x 255 / 30 = 127.
TEST_F(ConfigScreenTest, WithAVolumeKnobTheTrackIsTheWholeRect) {
  LoadTitle("VOLUME_KNOB,8\n");
  Open();
  const ConfigRect& r = gConfigRects[29];
  MoveTo(r.left + 15, r.top + 5);
  EXPECT_EQ(GetConfigSliderValue(29, 0), 127);
  MoveTo(r.left, r.top + 5);
  EXPECT_EQ(GetConfigSliderValue(29, 0), 0);
}

TEST_F(ConfigScreenTest, AKnobAsWideAsItsTrackGivesTheEndOfTheHalfTheMouseIsIn) {
  LoadTitle();
  Open();
  ConfigRect& r = gConfigRects[29];
  r.right = r.left + 15;
  gConfigScreen.knob_width = 15;
  // With no room to travel, dx 0..7 gives 0 and dx 8..14 gives 255.
  const std::vector<std::pair<int, int32_t>> cases = {{0, 0}, {7, 0}, {8, 255}, {14, 255}};
  for (const auto& [dx, expected] : cases) {
    MoveTo(r.left + dx, r.top + 5);
    EXPECT_EQ(GetConfigSliderValue(29, 128), expected) << dx;
  }
  // A track narrower than the knob gives 0.
  r.right = r.left + 5;  // narrower than the knob
  MoveTo(r.left + 1, r.top + 2);
  EXPECT_EQ(GetConfigSliderValue(29, 128), 0);
}

// While the button is held, each move rewrites the setting: the press at dx 5 gives 0 and dx 15
// gives 127. Each move on the plus arrow adds 16, so 127 + 16 + 16 = 159. After the release, moves
// change nothing.
TEST_F(ConfigScreenTest, DraggingMovesTheSliderUntilTheRelease) {
  LoadTitle();
  Open();
  const ConfigRect& r = gConfigRects[24];
  MoveTo(r.left + 5, r.top + 5);
  ClickConfigScreen(1);
  EXPECT_EQ(gSettings[SettingMusicVolume], 0);
  MoveTo(r.left + 15, r.top + 5);
  EXPECT_EQ(gSettings[SettingMusicVolume], 127);
  MoveTo(r.left + 26, r.top + 25);  // the plus arrow: one step per mouse event
  MoveTo(r.left + 27, r.top + 26);
  EXPECT_EQ(gSettings[SettingMusicVolume], 159);
  ReleaseConfigScreen(1);
  MoveTo(r.left + 29, r.top + 5);
  EXPECT_EQ(gSettings[SettingMusicVolume], 159);
}

struct BarCase {
  int32_t value;
  int lit_width;
};

TEST_F(ConfigScreenTest, SlidersAreBarsInStepsOfTheVolumeKnobOrTheKnobPicture) {
  LoadTitle("VOLUME_KNOB,8\n");
  Open();
  const ConfigRect& r = gConfigRects[29];
  // w = 8 (v x 30 / 256 / 8), at least 1 for a value above 0; values outside 0..255 clamped.
  const std::vector<BarCase> cases = {{1, 1}, {0, 0}, {-5, 0}, {80, 8}, {255, 24}, {300, 24}};
  for (const BarCase& c : cases) {
    ClearDrawScreen();
    DrawConfigSlider(29, c.value);
    for (int dx = 0; dx < 30; ++dx) {
      EXPECT_EQ(ScreenPixelAt(r.left + dx, r.top + 3) == kOn, dx < c.lit_width)
          << c.value << " at " << dx;
    }
  }
  // Without VOLUME_KNOB the knob picture is drawn instead of a bar, 10 pixels wide from dx 10 to
  // 19.
  gSystemDefs.volume_knob = 0;
  ClearDrawScreen();
  DrawConfigSlider(29, 128);  // the knob at 128 x (30 - 10) / 256 = 10
  EXPECT_EQ(ScreenPixelAt(r.left + 9, r.top + 3), 0u);
  EXPECT_EQ(ScreenPixelAt(r.left + 10, r.top + 3), kKnob);
  EXPECT_EQ(ScreenPixelAt(r.left + 19, r.top + 3), kKnob);
  EXPECT_EQ(ScreenPixelAt(r.left + 20, r.top + 3), 0u);
}

// A bar is at least a pixel wide while its value is not 0, also on a rect of no width or less:
// the on picture's pixel at the rect's left edge is kept for it.
TEST_F(ConfigScreenTest, ABarOnARectOfNoWidthShowsItsPixel) {
  LoadTitle("VOLUME_KNOB,8\n");
  ConfigRect& r = gConfigRects[29];
  // The rect is changed before Open, and the screen is closed at the end of each round so the next
  // Open sees the new width.
  for (int width : {0, -5}) {
    r.right = r.left + width;
    Open();
    for (const BarCase& c : std::vector<BarCase>{{1, 1}, {255, 1}, {0, 0}}) {
      ClearDrawScreen();
      DrawConfigSlider(29, c.value);
      EXPECT_EQ(ScreenPixelAt(r.left, r.top + 3) == kOn, c.lit_width == 1)
          << "width " << width << ", value " << c.value;
      EXPECT_NE(ScreenPixelAt(r.left + 1, r.top + 3), kOn) << "width " << width;
    }
    CloseConfigScreen(1);
  }
}

TEST_F(ConfigScreenTest, RevertPutsTheSettingsAndTheModeBackButKeepsTheChangedSoundGlobal) {
  LoadTitle();
  gSettings[SettingPlayInactive] = 0;
  gScreenMode = kWindowMode;
  // Every setting gets a known value i % 3 for the snapshot; G-play-inactive is then forced to 0
  // so the click on rect 18 has a change to show.
  for (int i = 0; i < 100; ++i) gSettings[i] = i % 3;
  gSettings[SettingPlayInactive] = 0;
  Open();
  const std::array<int32_t, 100> before = gSettings;
  // Rect 1 changes the screen mode, which locks input, so the ticks run out the lock before the
  // other clicks.
  Click(1);
  for (int frame = 0; frame < kConfigInputLockFrames; ++frame) TickConfigScreen();
  Click(80);  // G57 := 1
  Click(24);
  Click(18);
  EXPECT_EQ(gSettings[SettingPlayInactive], 1);
  // Rect 65 reverts and closes: all 100 settings match the snapshot, and the mode hook sees 1 from
  // rect 1, then 0 from the revert.
  Click(65);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(gSettings[i], before[static_cast<size_t>(i)]) << "G" << i;
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  // The sound-global flag the title set stays stored, while no screen mode is written.
  EXPECT_EQ(Registry("SOUND_GLOBAL"), 1);
  EXPECT_EQ(Registry("CFG_SCR"), -1) << "a revert stores no mode";
}

TEST_F(ConfigScreenTest, KeepStoresTheModeTheMovieTypeAndTheSystemDataFile) {
  LoadTitle();
  Open();
  // Rect 2 sets mode 2; the ticks wait out the input lock so the clicks on 236 and 25 are taken.
  Click(2);
  for (int frame = 0; frame < kConfigInputLockFrames; ++frame) TickConfigScreen();
  Click(236);
  Click(25);
  // Rect 64 keeps: the mode and the movie type go to the registry, and the settings go to
  // save00.sav.
  Click(64);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  EXPECT_EQ(Registry("CFG_SCR"), 2);
  EXPECT_EQ(Registry("MOVIE_TYPE"), 3);
  std::ifstream in(std::filesystem::path(gSaveFolder) / "save00.sav", std::ios::binary);
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(file.size(), kSystemDataSize);
  // Setting g is a little-endian 32-bit integer at byte 68225 + 4 g of the system data file.
  auto setting = [&file](int g) {
    const size_t at = 68225 + 4 * static_cast<size_t>(g);
    return static_cast<int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                uint32_t{file[at + 3]} << 24);
  };
  EXPECT_EQ(setting(SettingMovieType), 3);
  EXPECT_EQ(setting(SettingVoiceVolume), 127);
}

TEST_F(ConfigScreenTest, ResetGivesTheRecordsDefaultsAndKeepsFiveSettings) {
  LoadTitle();
  for (int32_t& g : gSettings) g = 77;
  // The system sound stays on so the reset's click sound can be counted.
  gSettings[SettingSystemSoundOff] = 0;
  gSettings[SettingMuteAll] = 0;
  Open();
  ClickSounds();
  // Rect 66 resets: the fields text gives right click 2, opacity 200 and volumes 11..15, voice
  // volumes return to 128, and the flags return to 0. Settings left at 77 are not touched.
  Click(66);
  EXPECT_EQ(ClickSounds(), 1);
  const std::vector<std::pair<int, int32_t>> expected = {
      {SettingRightClick, 2},        {SettingWindowAlpha, 200},
      {SettingMasterVolume, 11},     {SettingFifthVolume, 15},
      {SettingPlayInactive, 1},      {SettingTextSpeedAlt, 0},
      {SettingShortEffects, 0},      {SettingLowMemory, 0},
      {SettingConfigToggle, 0},      {SettingMuteAll, 0},
      {SettingSoundOff, 0},          {SettingSystemSoundOff, 0},
      {SettingVoiceVolumes, 128},    {SettingVoiceVolumes + 1, 128},
      {SettingVoiceVolumes + 5, 0},  {SettingPrefixVoiceOffBits, 0},
      {SettingLinkedOptions + 3, 0}, {SettingVoiceOffBits, 0},
      {SettingVolumeSets, 77},  // not in volume-set mode
      {SettingWindowColourOn, 77},   {SettingMovieType, 77},
      {SettingVoiceSet2Off, 77},     {SettingMouseToButton, 77},
      {SettingConfigChoice, 77},
  };
  for (const auto& [g, value] : expected) EXPECT_EQ(gSettings[g], value) << "G" << g;
}

TEST_F(ConfigScreenTest, AVoiceSwitchedOnOrOffTakesTheEntriesThatFollowItButEntryZerosDoNot) {
  LoadTitle();
  Open();
  // Rect 89 opens the voice page.
  Click(89);
  ASSERT_EQ(gConfigScreen.voice_page, 1);
  ClickSounds();
  // Turning entry 1 off also sets bit 2 for FLT02, giving 0b0110; rect 166 turns both back on.
  Click(167);  // entry 1 off: FLT02 follows it
  EXPECT_EQ(gSettings[SettingVoiceOffBits], 0b0110);
  EXPECT_EQ(ClickSounds(), 1);
  Click(166);
  EXPECT_EQ(gSettings[SettingVoiceOffBits], 0);
  Click(165);  // entry 0 off: FLT03 names entry 0 but is not taken along
  EXPECT_EQ(gSettings[SettingVoiceOffBits], 0b0001);
  // Rect 133 is entry 1's test button; rect 101 is its slider, clicked in the middle.
  Click(133);
  EXPECT_TRUE(IsVoicePlaying()) << "BETA_TEST";
  Click(101);
  EXPECT_EQ(gSettings[SettingVoiceVolumes + 1], 127);
}

TEST_F(ConfigScreenTest, AnOnButtonWithoutAnOffPartnerToggles) {
  // The same on and off offsets in FILTER_BUTTON leave the on button without a partner, and FLT04
  // adds entry 4, whose button is rect 172.
  LoadTitle("FILTER_BUTTON,30,30,150,0,150,0\nFLT04,GAMMA,100,165,128\n");
  Open();
  Click(89);
  Click(172);
  EXPECT_EQ(gSettings[SettingVoiceOffBits], 1 << 4);
  Click(172);
  EXPECT_EQ(gSettings[SettingVoiceOffBits], 0);
}

TEST_F(ConfigScreenTest, MutePairsSetAndClearASetsBitAndALoneButtonToggles) {
  // VOL_SET0 defines the mute pair 250/251, and VOL_SET1 only 252, so 253 is undefined.
  LoadTitle("", true);
  Open();
  ASSERT_TRUE(ConfigRectDefined(251));
  ASSERT_FALSE(ConfigRectDefined(253));
  // 250 sets bit 0, and again leaves it set; 251 clears it; 252 toggles bit 1 on and then off.
  const std::vector<std::pair<int, int32_t>> clicks = {
      {250, 0b01}, {250, 0b01}, {251, 0b00}, {252, 0b10}, {252, 0b00}};
  for (const auto& [rect, mutes] : clicks) {
    Click(rect);
    EXPECT_EQ(gSettings[SettingVolumeSetMutes], mutes) << rect;
  }
  // The set's bar is 100 pixels wide, so a click at its middle gives 127.
  Click(240);
  EXPECT_EQ(gSettings[SettingVolumeSets], 127) << "the middle of the bar's 100-pixel track";
  const std::vector<std::pair<int, std::function<bool()>>> tests = {
      {270, [] { return IsVoicePlaying(); }},
      {271, [] { return IsSoundEffectPlaying(); }},
      {272, [] { return gLoopSoundHandles[0] != -1; }},
  };
  for (const auto& [rect, playing] : tests) {
    Click(rect);
    EXPECT_TRUE(playing()) << rect;
  }
  ClickSounds();
  // Rect 273 plays SSE01 as its test, which counts as one play.
  Click(273);
  EXPECT_EQ(ClickSounds(), 1) << "the test, without a click sound";
}

TEST_F(ConfigScreenTest, PrefixVoiceSwitchesAreLitWhileOnOrWithFilterReverseWhileOff) {
  for (const bool reversed : {false, true}) {
    LoadTitle(reversed ? "FILTER_REVERSE,1\n" : "");
    // Bit 0 marks prefix 0 off, so rect 32 is lit only when reversed and rect 33 only when not.
    gSettings[SettingPrefixVoiceOffBits] = 0b01;
    Open();
    // The mouse is moved off the screen so no rect is drawn hovered.
    MoveTo(-100, -100);
    DrawConfigScreen();
    EXPECT_EQ(LitAt(32), reversed);
    EXPECT_EQ(LitAt(33), !reversed);
    CloseConfigScreen(1);
  }
}

TEST_F(ConfigScreenTest, RightClicksGoFromTheVoicePageToTheMainPageAndThenClose) {
  LoadTitle();
  gSettings[SettingMusicVolume] = 40;
  Open();
  // Rect 24 changes the music volume, which the final revert must undo.
  Click(24);
  Click(89);
  ASSERT_EQ(gConfigScreen.voice_page, 1);
  MoveTo(-100, -100);
  DrawConfigScreen();
  // The voice page draws on its own base picture.
  EXPECT_EQ(ScreenPixelAt(700, 300), kVoiceBase);
  // The first right click only goes back to the main page; the second closes the screen.
  ClickConfigScreen(2);
  EXPECT_EQ(gConfigScreen.voice_page, 0);
  EXPECT_EQ(gOverlayScreen, kOverlaySettings);
  DrawConfigScreen();
  EXPECT_EQ(ScreenPixelAt(700, 300), kBase);
  ClickConfigScreen(2);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  EXPECT_EQ(gSettings[SettingMusicVolume], 40) << "rect 65 exists: the right click reverts";
}

TEST_F(ConfigScreenTest, OnTheVoicePageOnlyItsControlsAndTheBackButtonAreHovered) {
  LoadTitle();
  Open();
  MoveTo(X(60) + 5, Y(60) + 5);
  // hovered holds the rect index plus one: rect 60 gives 61, and 0 means none.
  EXPECT_EQ(gConfigScreen.hovered, 61);
  MoveTo(105, 10);  // FLT00's slider lies on rect 2's place of the main page
  EXPECT_EQ(gConfigScreen.hovered, 3);
  // On the voice page, the same point hovers FLT00's slider, rect 100. A main-page rect gives 0,
  // while the page button 89 at (750, 570) still hovers.
  Click(89);
  MoveTo(105, 10);
  EXPECT_EQ(gConfigScreen.hovered, 101);
  MoveTo(X(60) + 5, Y(60) + 5);
  EXPECT_EQ(gConfigScreen.hovered, 0);
  MoveTo(750, 570);
  EXPECT_EQ(gConfigScreen.hovered, 90);
}

TEST_F(ConfigScreenTest, TheTitleAndExitRectsKeepTheChangesAndAsk) {
  LoadTitle();
  // Rect 67 and rect 68 each close the screen, keep the master volume set by rect 23 and open
  // their confirm dialog. The dialog is closed before the next round opens the screen.
  for (const auto& [rect, kind] : {std::pair{67, kDialogBackToTitle}, {68, kDialogEndGame}}) {
    gSettings[SettingMasterVolume] = 0;
    Open();
    Click(23);
    Click(rect);
    EXPECT_EQ(gOverlayScreen, kOverlayNone) << rect;
    EXPECT_EQ(gConfirmKind, kind) << rect;
    EXPECT_EQ(gSettings[SettingMasterVolume], 127) << rect;
    CloseConfirmDialog();
  }
}

TEST_F(ConfigScreenTest, AfterAScreenModeTenFramesOfInputAreIgnored) {
  LoadTitle();
  Open();
  Click(2);
  EXPECT_EQ(modes, std::vector<int>{2});
  // For kConfigInputLockFrames ticks after the mode change, a left click on rect 31 and a right
  // click both do nothing.
  for (int frame = 0; frame < kConfigInputLockFrames; ++frame) {
    Click(31);
    EXPECT_EQ(gSettings[SettingConfigToggle], 0) << frame;
    ClickConfigScreen(2);
    EXPECT_EQ(gOverlayScreen, kOverlaySettings) << frame;
    TickConfigScreen();
  }
  Click(31);
  EXPECT_EQ(gSettings[SettingConfigToggle], 1);
}

struct LitCase {
  int32_t every_setting;
  int32_t screen_mode;
  std::set<int> lit;
};

TEST_F(ConfigScreenTest, ValuesOutsideTheirGroupsLightNothing) {
  // Every setting and the screen mode take one value per case: 7 and -1 match no group, 2 lights
  // the rects whose value is 2, and 0 lights each group's zero rect.
  LoadTitle();
  // G68 lights rect 31 for any value but 0; rect 72 only for G59 = 0; rect 230 for G53 = 1.
  const std::vector<LitCase> cases = {
      {7, 7, {31}},
      {-1, -1, {31}},
      {2, 2, {2, 13, 16, 31, 32, 50, 54, 62, 92, 235}},
      {0, 0, {0,  3,  5,  7,  9,  11, 14, 32, 33,  48,  52,
              60, 72, 73, 75, 77, 79, 90, 95, 228, 231, 233}},
  };
  for (const LitCase& c : cases) {
    Open();
    // Settings are overwritten after Open, so the drawing shows these values and not ones read on
    // opening.
    for (int32_t& g : gSettings) g = c.every_setting;
    gScreenMode = c.screen_mode;
    MoveTo(-100, -100);
    DrawConfigScreen();
    std::set<int> lit;
    for (int rect = 0; rect < kConfigRectCount; ++rect) {
      // The voice page's controls lie on the main page's places.
      const bool voice_page = rect == kVoicePageRect || (rect >= 100 && rect <= 227);
      if (ConfigRectDefined(rect) && !voice_page && LitAt(rect)) lit.insert(rect);
    }
    EXPECT_EQ(lit, c.lit) << c.every_setting;
    CloseConfigScreen(1);
  }
}

TEST_F(ConfigScreenTest, TheHoveredRectTakesTheHoverPictureOrTheOnPictureHalfSeen) {
  LoadTitle();
  Open();
  // Inside rect 20 the hover picture is drawn.
  MoveTo(X(20) + 5, Y(20) + 5);
  DrawConfigScreen();
  EXPECT_EQ(ScreenPixelAt(X(20) + 2, Y(20) + 2), kHover);
  // Once the hover picture is freed, the on picture is drawn at half opacity: red 0xFF x 128 / 255
  // + 0x20 x 127 / 255 is about 0x90, and green 0x20 x 127 / 255 is about 0x10.
  FreePictureParts(gConfigScreen.hover);
  DrawConfigScreen();
  // Red at 128 over the grey base.
  const uint32_t blended = ScreenPixelAt(X(20) + 2, Y(20) + 2);
  EXPECT_NEAR(static_cast<int>(blended >> 16), 0x90, 2);
  EXPECT_NEAR(static_cast<int>(blended >> 8 & 0xFF), 0x10, 2);
}

TEST_F(ConfigScreenTest, ARectWithItsOwnHoverPictureShowsThatInsteadOfTheHoverDrawing) {
  // CFG_OM gives rect 4 its own 8 x 8 picture at offset (5, 6), so pixels 5..12 by 6..13 show it
  // and the rest of the rect stays base.
  LoadTitle("CFG_OM,4,1,1,5,6\n");
  Open();
  MoveTo(X(4) + 20, Y(4) + 20);
  DrawConfigScreen();
  EXPECT_EQ(ScreenPixelAt(X(4) + 2, Y(4) + 2), kBase);
  EXPECT_EQ(ScreenPixelAt(X(4) + 5, Y(4) + 6), kOwnHover);
  EXPECT_EQ(ScreenPixelAt(X(4) + 12, Y(4) + 13), kOwnHover);
  EXPECT_EQ(ScreenPixelAt(X(4) + 13, Y(4) + 14), kBase);
}

struct SampleCase {
  int type;
  int32_t alpha;  // G67
  uint32_t colour;
};

TEST_F(ConfigScreenTest, TheTextSampleIsTheOnPictureOrTheWindowPictureAtTheWindowOpacity) {
  // Type 1 shows the on picture and type 0 the white window picture, each at the G67 opacity, so 0
  // leaves the base. Type 2 shows the base even at 255.
  const std::vector<SampleCase> cases = {
      {1, 255, kOn}, {1, 0, kBase}, {0, 255, 0xFFFFFF}, {0, 0, kBase}, {2, 255, kBase}};
  for (const SampleCase& c : cases) {
    LoadTitle("TW_SAMPLE_TYPE," + std::to_string(c.type) + "\n");
    gConfigRects[82].type = 1;  // the record's rect 82 is never a button
    // The window image is loaded so type 0 has a picture to draw.
    LoadTextWindowImage(true);
    Open();
    gSettings[SettingWindowAlpha] = c.alpha;
    MoveTo(-100, -100);
    DrawConfigScreen();
    EXPECT_EQ(ScreenPixelAt(X(82) + 2, Y(82) + 2), c.colour) << c.type << " " << c.alpha;
    CloseConfigScreen(1);
  }
}

TEST_F(ConfigScreenTest, NothingOpensWhileAFrameSequenceRuns) {
  LoadTitle();
  // A nonzero gAnimRate blocks opening; it is reset to 0 after the check so the teardown and later
  // tests are not affected.
  gAnimRate = 3;
  OpenConfigScreen(1);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  gAnimRate = 0;
}

// Only the rects and slider arrows are kept of the on and hover pictures: every defined rect
// still draws lit and hovered from them.
TEST_F(ConfigScreenTest, EveryRectDrawsFromTheOnAndHoverPicturesKeptInParts) {
  LoadTitle();
  Open();
  // Each kept piece must cover less than a hundredth of the 800 x 600 screen.
  for (const PictureParts* parts : {&gConfigScreen.on, &gConfigScreen.hover}) {
    ASSERT_TRUE(parts->Present());
    for (const PictureParts::Piece& piece : parts->pieces) {
      const DefinedRect& r = piece.rect;
      EXPECT_LT((r.right - r.left) * (r.bottom - r.top), 800 * 600 / 100) << "no screen-size copy";
    }
  }
  int drawn = 0;
  // Each defined rect must draw its corners from the kept pieces, both lit and hovered.
  for (int rect = 0; rect < kConfigRectCount; ++rect) {
    if (!ConfigRectDefined(rect)) continue;
    const ConfigRect& r = ConfigRectAt(rect);
    ClearDrawScreen();
    DrawConfigItemOn(rect);
    EXPECT_EQ(ScreenPixelAt(r.left, r.top), kOn) << rect;
    EXPECT_EQ(ScreenPixelAt(r.right - 1, r.bottom - 1), kOn) << rect;
    ClearDrawScreen();
    DrawConfigItemHover(rect);
    EXPECT_EQ(ScreenPixelAt(r.right - 1, r.bottom - 1), kHover) << rect;
    ++drawn;
  }
  EXPECT_GT(drawn, 50) << "the record defines most of its grid";
}

}  // namespace
