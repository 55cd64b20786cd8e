/*
 * Tests the new-game reset routines, which act on global state. ResetSpritePositions lays out the
 * standing-sprite positions in the system variables. ResetGameVariables clears the per-game
 * variables but keeps globals, settings and read flags. UpdateTextSpeed picks gTextSpeed. The
 * tests share these globals and never restore them, so each test sets what its own checks depend
 * on.
 */
#include "core/startup/new_game.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/config/text_speed.h"
#include "core/ui_calls.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

// Copies count system cells, starting at first.
std::vector<int32_t> Cells(int first, int count) {
  return std::vector<int32_t>(gSystemVariables.begin() + first,
                              gSystemVariables.begin() + first + count);
}

}  // namespace

TEST(NewGame, StandingPositionsSpreadAroundTheMiddle) {
  gSpriteXTableMode = 0;
  gSystemVariables[SysSpriteLayoutY + 3] = 40;
  gScreenWidth = 800;
  ResetSpritePositions();
  // In mode 0 the 15 cells form rows of 1 to 5 positions around the middle. At width 800 these are
  // 400, then 250 and 550, up to 100 through 700 in steps of 150.
  EXPECT_EQ(Cells(SysSpriteLayoutX, 15),
            (std::vector<int32_t>{400, 250, 550, 150, 400, 650, 150, 300, 500, 650, 100, 250, 400,
                                  550, 700}));
  gScreenWidth = 1024;
  ResetSpritePositions();
  // At width 1024 the row of three is spaced 320 apart and the row of five 250 apart, with both
  // centred on 512.
  EXPECT_EQ(Cells(SysSpriteLayoutX + 3, 3), (std::vector<int32_t>{192, 512, 832}));
  EXPECT_EQ(Cells(SysSpriteLayoutX + 10, 5), (std::vector<int32_t>{12, 262, 512, 762, 1012}));
  // The y cells end up 0, although the cell at offset 3 was 40, and the first five alpha cells are
  // 255.
  EXPECT_EQ(Cells(SysSpriteLayoutY, 15), std::vector<int32_t>(15, 0));
  EXPECT_EQ(Cells(SysSpriteAlpha, 5), std::vector<int32_t>(5, 255));

  gSpriteXTableMode = 1;
  // Mode 1 copies gSpriteXTable as it stands, so the first cell is 1 and the last 141.
  for (int i = 0; i < 15; ++i) gSpriteXTable[i] = 10 * i + 1;
  ResetSpritePositions();
  EXPECT_EQ(gSystemVariables[SysSpriteLayoutX], 1);
  EXPECT_EQ(gSystemVariables[SysSpriteLayoutX + 14], 141);
}

TEST(NewGame, ClearsTheGameButKeepsGlobalsAndSettings) {
  gVarV[9999] = 1;
  gVarB[19999] = 2;
  // B index 19999 is cleared but 20000 keeps its 3, so the clear stops at 20000.
  gVarB[20000] = 3;
  gGameFlags[0] = 0xFF;
  gGlobalFlags[0] = 0x0F;
  gVarD[5] = 4;
  gVarR[6] = 5;
  gVarL[9][99] = 6;
  gSystemVariables[900] = 7;
  gSettings[SettingWindowAlpha] = 128;
  gReadFlags[0] = 1;
  gConfigTexts[9] = "saved";
  // The flag survives the reset by reappearing in the system cell SysNamesChanged, even though the
  // other system cells are cleared.
  gNamesChanged = 1;
  ResetGameVariables();
  EXPECT_EQ(gVarV[9999], 0);
  EXPECT_EQ(gVarB[19999], 0);
  EXPECT_EQ(gVarB[20000], 3);
  EXPECT_EQ(gGameFlags[0], 0);
  EXPECT_EQ(gGlobalFlags[0], 0x0F);
  EXPECT_EQ(gVarD[5], 0);
  EXPECT_EQ(gVarR[6], 0);
  EXPECT_EQ(gVarL[9][99], 0);
  EXPECT_EQ(gSystemVariables[900], 0);
  EXPECT_EQ(gSettings[SettingWindowAlpha], 128);
  EXPECT_EQ(gReadFlags[0], 1);
  EXPECT_EQ(gConfigTexts[9], "");
  EXPECT_EQ(gSystemVariables[SysNamesChanged], 1);
}

TEST(NewGame, TextColoursAreOpaqueAndDefaultWhenTheRecordGivesNone) {
  ResetGameVariables();
  // With no record colours, every even cell is -1 and the odd cells take fixed defaults.
  EXPECT_EQ(Cells(SysTextColours, 8),
            (std::vector<int32_t>{
                -1, static_cast<int32_t>(0xFFC0C0C0), -1, static_cast<int32_t>(0xFFFFFF00), -1,
                static_cast<int32_t>(0xFFFFFF00), -1, static_cast<int32_t>(0xFFFFFF00)}));
  for (int i = 0; i < 8; ++i) gConfig[182 + i] = 0x00102030 + i;
  ResetGameVariables();
  // Record colours are forced opaque: 0x00102030 becomes 0xFF102030.
  EXPECT_EQ(static_cast<uint32_t>(gSystemVariables[SysTextColours]), 0xFF102030u);
  EXPECT_EQ(static_cast<uint32_t>(gSystemVariables[SysTextColours + 7]), 0xFF102037u);
}

TEST(NewGame, WindowLayoutLinkedOptionsTextSpeedAndBacklog) {
  // Each config cell holds ten times its number, so each layout cell shows its source. The first
  // two layout cells come from cells 23 and 24.
  for (int cell : {17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 45, 46}) gConfig[cell] = cell * 10;
  // Linked option 0 goes to V5 as 7. Entry 1 is 0 and sets no variable, so V0 stays clear. Entry 2
  // reaches D2 through kVarDFirst + 2.
  gOptionVariables = {5, 0, kVarDFirst + 2, 0};
  gSettings[SettingLinkedOptions] = 7;
  gSettings[SettingLinkedOptions + 1] = 9;  // no variable: V0 stays clear
  gSettings[SettingLinkedOptions + 2] = 11;
  gSettings[SettingTextSpeedAlt] = 1;
  static int cleared = 0;
  gUiCalls.ClearBacklog.Bind([] { ++cleared; });
  ResetGameVariables();
  EXPECT_EQ(Cells(SysWindowX, 12),
            (std::vector<int32_t>{230, 240, 270, 280, 250, 260, 190, 200, 170, 180, 450, 460}));
  EXPECT_EQ(gVarV[5], 7);
  EXPECT_EQ(gVarV[0], 0);
  EXPECT_EQ(gVarD[2], 11);
  // With the alternate setting on, the reset leaves gTextSpeed at 255.
  EXPECT_EQ(gTextSpeed, 255);
  // Each reset clears the backlog once.
  EXPECT_EQ(cleared, 1);
}

TEST(TextSpeed, FromTheSliderOrItsOptions) {
  const struct {
    int slider_type;
    int alt;
    int speed;
    int options;
    int result;
  } cases[] = {
      {0, 0, 40, 0, 180}, {0, 1, 40, 0, 255}, {1, 1, 40, 0, 40}, {2, 0, 200, 0, 200},
      {1, 0, 1, 3, 100},  {1, 0, 7, 3, 150},  {1, 0, -2, 3, 50}, {1, 0, 4, 9, 250},
  };
  // Traced cases. Type 0 maps speed 40 to 180, or to 255 when the alternate setting is on. Type 1
  // with the alternate setting on keeps 40, and type 2 keeps 200. Type 1 with it off indexes the
  // option values: 1 gives 100, 7 is clamped to the last of 3 options (150), -2 is clamped to the
  // first (50), and 4 of 9 options gives 250.
  gTextSpeedOptions.values = {50, 100, 150, 200, 250};
  for (const auto& c : cases) {
    gConfigRects[kTextSpeedSliderItem].type = c.slider_type;
    gSettings[SettingTextSpeedAlt] = c.alt;
    gSettings[SettingTextSpeed] = c.speed;
    gTextSpeedOptions.count = c.options;
    UpdateTextSpeed();
    EXPECT_EQ(gTextSpeed, c.result) << c.slider_type << " " << c.speed << " " << c.options;
  }
}
