/*
 * Tests starting and ending a battle: the player section and a named battle section of "mapctrl"
 * are read into gBattleDefinition and gBattlePlay, voice sets are loaded into their slots, faulty
 * sections are refused, and ending a battle clears what starting it set. Each case installs the
 * archives through the fixture's Install or Start, calls StartBattle, and then checks the globals,
 * the reports caught by the error hook and the emotion symbols caught by the manpu hook. Cases
 * that run several battles call Install again before each StartBattle and EndBattle between them,
 * so no battle starts on top of the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../script/interpreter_fixture.h"
#include "battle_fixture.h"
#include "extras/battle/battle_definition.h"
#include "extras/battle/battle_sounds.h"
#include "platform/sound_handles.h"
#include "script/interpreter.h"
#include "script/opcodes.h"
#include "stage/layers/layer_records.h"
#include "ui/commands/ui_commands.h"

namespace {

// Collects the voice slots holding a handle; -1 marks an empty slot, which is also what EndBattle
// leaves behind.
std::vector<int> LoadedVoiceSlots() {
  std::vector<int> loaded;
  for (int slot = 0; slot < kBattleVoiceSlots; ++slot) {
    if (gBattleSounds.voices[static_cast<size_t>(slot)] != -1) loaded.push_back(slot);
  }
  return loaded;
}

// Hundredths are cut, not rounded: "3.999" gives 399. Empty text gives 0, and a missing leading
// digit is read as 0.
TEST(BattleDecimal, ReadsHundredths) {
  struct Case {
    const char* text;
    int32_t hundredths;
  };
  for (const Case& c : std::vector<Case>{{"1.5", 150},
                                         {"-0.5", -50},
                                         {"2", 200},
                                         {"", 0},
                                         {"0.25", 25},
                                         {"-2.05", -205},
                                         {"3.999", 399},
                                         {".5", 50}}) {
    EXPECT_EQ(ParseBattleDecimal(c.text), c.hundredths) << c.text;
  }
}

// BTN_ATK "100,60,650,140,260,380" sets width 100, height 60 and top 650 for x 140, 260 and 380,
// so buttons[2] starts at x 260 and ends at y 650 + 60 = 710; buttons[4] is BTN_SP, ending at 500
// + 100 = 600. The four SP_ATK lines of the head give special_count 4, and no line sets the win
// animation, so its default is used.
TEST_F(BattleTest, TheDefinitionReadsBothSectionsWithDecimalsAndDefaults) {
  Install(TestBattle({"START,250", "ATK,100,2,1.5,-0.5,1,0,0.25"}), {});
  StartBattle("Test");
  ASSERT_EQ(gSceneMode, kSceneBattle);
  const BattleDefinition& d = gBattleDefinition;
  EXPECT_EQ(d.line_x, 100);
  EXPECT_EQ(d.buttons[2].left, 260);
  EXPECT_EQ(d.buttons[2].bottom, 710);
  EXPECT_EQ(d.buttons[4].right, 600);
  EXPECT_EQ(d.enemy_hp_max, 200);
  EXPECT_EQ(d.player_power, 5);
  EXPECT_EQ(d.enemy_power, 10);
  EXPECT_EQ(d.start_delay, 250);
  EXPECT_EQ(d.win_animation, "BATTLE_WIN");
  ASSERT_EQ(d.pattern_count, 1);
  EXPECT_EQ(d.pattern[0].speed, 150);
  EXPECT_EQ(d.pattern[0].vy, -50);
  EXPECT_EQ(d.pattern[0].accel, 25);
  EXPECT_EQ(d.special_count, 4);
  EXPECT_EQ(Play().player_hp, 100);
  EXPECT_EQ(Play().enemy_hp, 200);
  EXPECT_EQ(Play().delay, 250) << "the first entry fires after START";
  EXPECT_EQ(gSystemVariables[SysSaveControl], 3);
  EXPECT_EQ(symbols, std::vector<std::string>{"BATTLE_START@0"});
}

// P_A until the HP falls below 70 %, P_B until below 30 %, then P_C, which stays; each stage
// plays its DAM_LVL_EFX animation and is passed one per hit.
TEST_F(BattleTest, PlayerPortraitsFollowTheHpByTheirPercentages) {
  Start({});
  struct Step {
    int damage;
    int hp;
    const char* portrait;
  };
  // Each step damages from the HP the previous step left. 100 - 30 = 70 is not below 70, so P_A
  // stays; one more point passes that stage, and 30 is not below 30 either.
  for (const Step& s : std::vector<Step>{
           {30, 70, "P_A"}, {1, 69, "P_B"}, {39, 30, "P_B"}, {1, 29, "P_C"}, {29, 0, "P_C"}}) {
    DamageBattlePlayer(s.damage);
    EXPECT_EQ(Play().player_hp, s.hp);
    EXPECT_EQ(Play().player_portrait, s.portrait) << s.hp;
    EXPECT_EQ(gCharacterNames[0], s.portrait) << "standing character 0 keeps the player";
  }
  EXPECT_EQ(symbols, (std::vector<std::string>{"BATTLE_START@0", "HURT1@0", "HURT2@0"}));
  // Each call to DamageBattlePlayer counts as a hit, so the five steps give hit_count 5.
  EXPECT_EQ(Play().player_flash, 10);
  EXPECT_EQ(Play().hit_count, 5);
}

TEST_F(BattleTest, TenNonZeroPairsStayAtTheLastListedStage) {
  std::string pairs = "CHR_R";
  // Builds "CHR_R,E0,95,E1,94,...,E9,86", so no pair has 0 as its percentage.
  for (int k = 0; k < 10; ++k) pairs += ",E" + std::to_string(k) + "," + std::to_string(95 - k);
  Start({pairs});
  // 40 hits of 5 would take all 200 HP, but the enemy is held at 1, which is below 86 % of 200, so
  // the tenth pair (stage 9) is reached and kept.
  for (int k = 0; k < 40; ++k) DamageBattleEnemy(5);
  EXPECT_EQ(Play().enemy_hp, 1);
  EXPECT_EQ(Play().enemy_stage, 9);
  EXPECT_EQ(Play().enemy_portrait, "E9");
}

// The player's voice set loads by PLAYER; only the second set's files exist here.
TEST_F(BattleTest, PlayerVoicesLoadIntoTheSlotsOfTheirSet) {
  for (const char* name : {"bSE0030", "bSE0031", "bSE0037", "bSE0038", "bSE0039"}) AddSound(name);
  struct Case {
    int player;
    std::vector<int> slots;
  };
  // PLAYER 0 and 3 load nothing. PLAYER 1 and 2 each fill five slots, and the two sets share no
  // slot.
  for (const Case& c :
       std::vector<Case>{{0, {}}, {1, {0, 1, 10, 12, 14}}, {2, {2, 3, 11, 13, 15}}, {3, {}}}) {
    Install(TestBattle({"PLAYER," + std::to_string(c.player)}), {});
    StartBattle("TEST");
    EXPECT_EQ(LoadedVoiceSlots(), c.slots) << "PLAYER " << c.player;
    // Ending the battle frees the voices, so the next case starts from empty slots.
    EndBattle();
    EXPECT_EQ(gBattleSounds.voices[0], -1);
  }
}

// Passing the first stage replaces the voices by PLAYER; with PLAYER 2 the hit count picks
// "bSE0015" (odd) or "bSE0035" (even), and only the second exists here.
TEST_F(BattleTest, TheFirstStageLoadsTheVoicesOfItsSet) {
  for (const char* name : {"bSE0012", "bSE0013", "bSE0032", "bSE0033", "bSE0035"}) AddSound(name);
  struct Case {
    int player;
    int hits_before;
    std::vector<int> slots;
  };
  // The first stage is passed by the 40 damage (100 - 40 = 60, below 70). With PLAYER 2, only the
  // case with one earlier hit picks the file that exists, so only that case fills slot 8.
  for (const Case& c : std::vector<Case>{
           {0, 0, {0, 1}}, {1, 0, {}}, {2, 0, {0, 1, 2, 3}}, {2, 1, {0, 1, 2, 3, 8}}}) {
    Install(TestBattle({"PLAYER," + std::to_string(c.player)}), {});
    StartBattle("TEST");
    for (int i = 0; i < c.hits_before; ++i) DamageBattlePlayer(1);
    DamageBattlePlayer(40);
    ASSERT_EQ(Play().player_stage, 1);
    EXPECT_EQ(LoadedVoiceSlots(), c.slots) << "PLAYER " << c.player << " after " << c.hits_before;
    EndBattle();
  }
}

TEST_F(BattleTest, APoolPlaysFiveCopiesAndARefusedSoundNone) {
  AddSound("bSE0054");
  AddSound("bSE0057");
  Start({});
  // Six plays into pool 2 leave every copy of the pool playing.
  for (int i = 0; i < 6; ++i) PlayBattlePooledSound(2);
  for (int32_t copy : gBattleSounds.pool[2]) EXPECT_EQ(CheckSoundMem(copy), 1);
  // With the effect volume at 0 the sound is refused and never starts. The volume is set back to
  // 255 afterwards, and that play succeeds.
  gSettings[VolumeSettingCell(kSoundEffectVolume)] = 0;
  PlayBattleSound(9);
  EXPECT_EQ(CheckSoundMem(gBattleSounds.effects[9]), 0);
  gSettings[VolumeSettingCell(kSoundEffectVolume)] = 255;
  PlayBattleSound(9);
  EXPECT_EQ(CheckSoundMem(gBattleSounds.effects[9]), 1);
}

TEST_F(BattleTest, AMissingSectionIsReportedAndNoBattleStarts) {
  Install(TestBattle({}), {});
  StartBattle("NOSUCH");
  // The report quotes the asked name followed by "がない". No start symbol and no save lock mean
  // nothing of the battle ran.
  EXPECT_TRUE(Reported("NOSUCHがない"));
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 0);
  EXPECT_TRUE(symbols.empty());
}

// MAP with a missing section: the script goes on after it in the script scene.
TEST_F(BattleTest, TheScriptGoesOnPastAMapWithoutItsSection) {
  BindSystemCommands();
  ScriptAssembler main;
  const uint16_t name = main.String("NOSUCH");
  // The string index of the battle name is passed as two bytes, low byte first.
  main.Record(kOpMap, {static_cast<uint8_t>(name), static_cast<uint8_t>(name >> 8)});
  Mark(main, 1);
  main.End();
  Install(TestBattle({}), {});
  // Replaces the script archive Install wrote with one that also holds MAIN, so the tables must be
  // loaded again.
  stage_.AddFile(
      "zt_scr.zlk",
      WriteScriptArchive({{"mapctrl", Definition(TestBattle({}))}, {"MAIN", main.Build()}}, false));
  ASSERT_EQ(LoadArchiveTables(), 0);
  ASSERT_EQ(LoadScript("MAIN", 0), 0);
  // Trace() becomes 1 once Mark(main, 1), the record after MAP, has run. The step cap keeps a
  // stalled script from looping forever.
  for (int step = 0; step < 10 && Trace() == 0; ++step) RunScriptStep(0);
  EXPECT_EQ(Trace(), 1);
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_TRUE(Reported("NOSUCHがない"));
}

TEST_F(BattleTest, AnEndedBattleShowsNoCharacterAndAllowsSaving) {
  Start({}, {{"P_A", 200, 400, 0xFF00FF00u}, {"E_A", 200, 400, 0xFFFF0000u}});
  EXPECT_EQ(gCharacterNames[0], "P_A");
  EndBattle();
  EXPECT_EQ(gCharacterNames[0], "");
  EXPECT_EQ(gSpriteCount, 0);
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 0);
  EXPECT_EQ(gBattleImages.portraits.image, -1);
}

// Values a battle's section does not set start empty, not at the last battle's.
TEST_F(BattleTest, ASecondBattleKeepsNothingOfTheFirst) {
  // The first battle sets a pattern, a loop entry and a voice set. PLAIN sets only its HP, so
  // every other value must come back to its default.
  std::vector<std::string> lines = TestBattle({"ATK,0,0,1,0,1,0,0", "LOOP", "PLAYER,2"});
  for (const char* line : {":PLAIN", "HP,50"}) lines.push_back(line);
  Install(lines, {});
  StartBattle("TEST");
  EndBattle();
  StartBattle("PLAIN");
  const BattleDefinition& d = gBattleDefinition;
  EXPECT_EQ(d.pattern_count, 0);
  EXPECT_EQ(d.loop_entry, 0);
  EXPECT_EQ(d.player_voices, 0);
  EXPECT_EQ(d.player_stage_count, 0);
  EXPECT_EQ(d.name, "");
  EXPECT_EQ(d.player_hp_max, 100) << "the player section is read again";
}

// A maximum of 0 or less, or more blockers than the table holds, refuses the battle as a missing
// section does: reported, nothing started, V100 as it was.
TEST_F(BattleTest, FaultyMaximumsRefuseTheBattle) {
  struct Case {
    size_t line;  // of kPlayerSection, or past it for the battle's own HP
    const char* text;
    const char* report;
  };
  // kPlayerSection.size() + 4 is the battle's own "HP,200": TestBattle adds ":TEST", "BG,BG",
  // CHR_L and CHR_R before it.
  for (const Case& c : std::vector<Case>{{1, "HP,0", ":ORVANE HP"},
                                         {1, "HP,-1", ":ORVANE HP"},
                                         {2, "CHG_MAX,0", "CHG_MAX"},
                                         {7, "BLOCKER,60,700,11,40", "BLOCKER"},
                                         {kPlayerSection.size() + 4, "HP,0", ":TEST HP"}}) {
    std::vector<std::string> lines = TestBattle({});
    lines[c.line] = c.text;
    Install(lines, {});
    // Reports pile up across cases, so each case clears them before it looks for its own.
    reports.clear();
    // V100 gets a value only when a battle ends (1 on a win, 2 on a loss), so a 7 that survives
    // shows no battle ran.
    gVarV[100] = 7;
    StartBattle("TEST");
    EXPECT_TRUE(Reported(c.report)) << c.text;
    EXPECT_EQ(gSceneMode, kSceneScript) << c.text;
    EXPECT_EQ(gSystemVariables[SysSaveControl], 0) << c.text;
    EXPECT_EQ(gVarV[100], 7) << c.text;
    EXPECT_TRUE(symbols.empty()) << c.text;
  }
}

// The script names the battle in Shift-JIS: the refusal quotes the name as it stands.
TEST_F(BattleTest, ARefusalQuotesAJapaneseBattleNameAsItStands) {
  std::vector<std::string> lines = kPlayerSection;
  // Definition converts each line with Sjis, so the section header reaches the archive in the same
  // encoding as the name given to StartBattle.
  for (const char* line : {":カラス", "HP,0"}) lines.push_back(line);
  Install(lines, {});
  StartBattle(Sjis("カラス"));
  EXPECT_TRUE(Reported(":カラス HP が0以下"));
  EXPECT_EQ(gSceneMode, kSceneScript);
}

// Tables stop at their sizes; the battle still starts.
TEST_F(BattleTest, LinesPastTheTablesAreReportedAndLeftOut) {
  std::vector<std::string> lines = TestBattle({});
  // 302 entries are added to a table holding 300; 11 BERSERK lines go to a table of 10.
  for (int i = 0; i < 302; ++i) lines.push_back("ATK,0,0,1,0,1,0,0");
  for (int i = 0; i < 11; ++i) lines.push_back("BERSERK,10,");
  // The head already fills all four special slots, so none of these five is kept.
  for (int i = 0; i < 5; ++i) lines.push_back("SP_ATK,1,0,0,1,1,");
  Install(lines, {});
  StartBattle("TEST");
  EXPECT_EQ(gSceneMode, kSceneBattle);
  const BattleDefinition& d = gBattleDefinition;
  EXPECT_EQ(d.pattern_count, 300);
  EXPECT_EQ(d.phase_count, 10);
  EXPECT_EQ(d.special_count, 4);
  for (const char* report : {"ATK", "BERSERK", "SP_ATK"}) {
    EXPECT_TRUE(Reported(report)) << report;
  }
}

}  // namespace
