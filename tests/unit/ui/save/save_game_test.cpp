/*
 * Tests SaveGame and LoadGame through real slot files. SetUpGame builds a game two calls deep,
 * with a stage, a page, a backlog and variables. SaveGame writes the slot, and ReadSlot,
 * SavedCell, SetSavedCell and WriteSlot let a test inspect or change the raw bytes. Disturb then
 * changes every restorable value before LoadGame, so each expectation shows what the load put
 * back, kept, clamped or refused. Further cases cover the file layout (head strings, the thumbnail
 * at byte 32768, the S cells), damaged and linked files, freely placed characters, older file
 * forms, thumbnail sources, the latest-save record and the writable fallback folder.
 */
#include "ui/save/save_game.h"

#include <gtest/gtest.h>

#include "../save_game_fixture.h"
#include "common/message_state.h"
#include "common/sjis.h"
#include "core/loop/frame_clock.h"
#include "older_slot_files.h"
#include "platform/registry.h"
#include "platform/soft_image.h"
#include "platform/title_paths.h"
#include "script/call_stack.h"
#include "script/choice_table.h"
#include "script/interpreter.h"
#include "sound/loop_sounds.h"
#include "stage/layers/free_sprites.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "ui/backlog/backlog.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/message_reveal.h"
#include "ui/save/character_placements.h"
#include "ui/save/load_game.h"
#include "ui/save/save_thumbnail.h"
#include "ui/save/slot_file.h"

namespace {

// The 114 head strings of a slot file.
std::vector<std::string> HeadStrings(const std::vector<uint8_t>& file) {
  std::vector<std::string> strings;
  // The strings start after the two-byte count at the head of the file. ReadSaveString advances
  // position past each one, and value() throws if a string cannot be read, failing the test.
  size_t position = 2;
  while (strings.size() < 114) {
    strings.push_back(ReadSaveString(std::span(file).first(kStringBlockSize), position).value());
  }
  return strings;
}

class SaveLoadTest : public SaveGameTest {
 protected:
  // A game standing at MAIN's fourth record, two calls deep, with its stage and page.
  void SetUpGame() {
    gScriptSlots[0].pc = records[3];
    gSystemVariables[SysSavePc] = records[3];
    // The source line is taken from the record itself, so on load the saved pc and line agree.
    gScriptSlots[0].source_line = InstructionRecord::At(0, records[3])->Line();
    gCallDepth = 2;
    // Each frame holds the script name, the resume pc and the block nest level, in that order.
    gCallFrames[0] = {"SUB", records[5], 1};
    gCallFrames[1] = {"MAIN", records[7], 2};
    gBlockNest = 1;
    gChoiceTables[3].block_end = records[6];
    gBackgroundName = "BG1";
    gLayerNames.overlay = "OVR";
    gCharacterNames[0] = "CHA";
    gSpeakerName = "Speaker";
    gLastVoice = "v001";
    gPageLines = {"one", "", "three"};
    gBacklog = {{"old page", "BG0", "Someone", ""}, {"new page", "BG1", "Speaker,v001", "CHA"}};
    gConfigTexts[4] = "spare";
    gConfigTexts[9] = "Chapter";
    gLoopSoundName = "";
    gVarV[5] = 123;
    gVarB[100] = 7;
    gGameFlags[3] = 0x10;
    gVarD[1] = -5;
    gVarR[2] = 6;
    gVarL[1][2] = 8;
    gSystemVariables[500] = 9;
    // The load does not bring this value back: it stays 0 whatever was saved.
    gSystemVariables[SysNamesChanged] = 1;
    // B 20000 is one the load leaves alone, so the 4 that Disturb writes survives it.
    gVarB[20000] = 3;
    gSystemVariables[SysCurrentBgm] = 1;
  }
  // Everything a load must put back, changed.
  static void Disturb() {
    gScriptSlots[0].pc = 0;
    gCallDepth = 0;
    gCallFrames = {};
    gBlockNest = 0;
    gChoiceTables[3].block_end = 0;
    gBackgroundName = "X";
    gCharacterNames[0].clear();
    gPageLines.clear();
    gBacklog.clear();
    gConfigTexts[4].clear();
    gVarV[5] = 0;
    gVarB[100] = 0;
    gGameFlags[3] = 0;
    gVarD[1] = gVarR[2] = 0;
    gVarL[1][2] = 0;
    gSystemVariables[500] = 0;
    gSystemVariables[SysNamesChanged] = 0;
    gVarB[20000] = 4;
    // These are the opposites of what a successful load sets (kWaitNone and 1), so a refused load
    // can be told apart by them.
    gWaitState = kWaitPage;
    gJustLoaded = 0;
  }
};

TEST_F(SaveLoadTest, SlotFileHasItsSizeDescriptionAndState) {
  SetUpGame();
  SaveGame(1);
  std::vector<uint8_t> file = ReadSlot(1);
  // The size is fixed at 100018 + 48 = 100066 bytes; the free-placement test expects the same
  // size.
  ASSERT_EQ(file.size(), 100018u + 4 * 3 * 4);
  EXPECT_EQ(gSlotExists[0], 1);
  // The description is the fixture clock's timestamp, a line break, then config text 9.
  EXPECT_EQ(gSlotDescriptions[0], "2026/12/03 08:05:06\nChapter");
  // The description is stored NUL-terminated right after the two-byte count.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 2), gSlotDescriptions[0]);
  EXPECT_EQ(SavedCell(file, SysSaveCallDepth), 2);
  EXPECT_EQ(SavedCell(file, SysSavePc), records[3]);
  EXPECT_EQ(SavedCell(file, SysSaveResumePcs + 1), records[7]);
  EXPECT_EQ(SavedCell(file, SysSaveNestLevels + 2), 2);
  EXPECT_EQ(SavedCell(file, SysSaveBlockEnds + 3), records[6]);
  // Saving slot 1 also writes save00.sav beside the slot's own file.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "save" / "save00.sav"));
}

TEST_F(SaveLoadTest, LoadPutsTheGameBackButKeepsS6AndTheGlobalB) {
  SetUpGame();
  SaveGame(1);
  Disturb();
  LoadGame(1);
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gScriptSlots[0].pc, records[3]);
  EXPECT_EQ(gCallDepth, 2);
  EXPECT_EQ(gCallFrames[0].script_name, "SUB");
  EXPECT_EQ(gCallFrames[0].resume_pc, records[5]);
  EXPECT_EQ(gCallFrames[0].block_nest, 1);
  EXPECT_EQ(gCallFrames[1].block_nest, 2);
  EXPECT_EQ(gBlockNest, 1);
  EXPECT_EQ(gChoiceTables[3].block_end, records[6]);
  EXPECT_EQ(gBackgroundName, "BG1");
  EXPECT_EQ(gCharacterNames[0], "CHA");
  EXPECT_EQ(gPageLines, (std::vector<std::string>{"one", "", "three"}));
  ASSERT_EQ(gBacklog.size(), 2u);
  EXPECT_EQ(gBacklog[0].text, "old page");
  EXPECT_EQ(gBacklog[1].characters, "CHA");
  EXPECT_EQ(gConfigTexts[4], "spare");
  EXPECT_EQ(gVarV[5], 123);
  EXPECT_EQ(gVarB[100], 7);
  EXPECT_EQ(gGameFlags[3], 0x10);
  EXPECT_EQ(gVarD[1], -5);
  EXPECT_EQ(gVarR[2], 6);
  EXPECT_EQ(gVarL[1][2], 8);
  EXPECT_EQ(gSystemVariables[500], 9);
  // SysNamesChanged comes back 0 even though 1 was saved.
  EXPECT_EQ(gSystemVariables[SysNamesChanged], 0);
  EXPECT_EQ(gVarB[20000], 4);
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gWaitState, kWaitNone);
  EXPECT_EQ(gJustLoaded, 1);
  // SysCurrentBgm was 1 when saved; the load reports it through SysResumeBgm.
  EXPECT_EQ(gSystemVariables[SysResumeBgm], 1) << "the saved track is started last";
}

TEST_F(SaveLoadTest, ChoiceSceneSavesTheLevelBelowTheChoiceBlock) {
  SetUpGame();
  gSceneMode = kSceneChoice;
  gBlockNest = 3;
  SaveGame(1);
  // In a choice scene the saved nest is one below the current one: 3 gives 2.
  EXPECT_EQ(SavedCell(ReadSlot(1), SysSaveBlockNest), 2);
}

TEST_F(SaveLoadTest, CallTwoSubScriptIsNotSavedAndStartsAgainFromItsCall) {
  SetUpGame();
  gSystemVariables[SysCall2Running] = 1;
  gCall2Target = "SUB";
  SaveGame(1);
  Disturb();
  gSystemVariables[SysCall2Running] = 1;
  gCall2Target = "SUB";
  LoadGame(1);
  // The CALL2 state is cleared rather than restored, and play resumes at MAIN's saved pc.
  EXPECT_EQ(gSystemVariables[SysCall2Running], 0);
  EXPECT_TRUE(gCall2Target.empty());
  EXPECT_EQ(gScriptSlots[0].pc, records[3]);
}

TEST_F(SaveLoadTest, TenthCallFrameKeepsItsLevel) {
  SetUpGame();
  for (int i = 0; i < kMaxCallDepth; ++i)
    gCallFrames[static_cast<size_t>(i)] = {"MAIN", records[1], i % 4};
  gCallDepth = kMaxCallDepth;
  gCallFrames[9].block_nest = 5;
  SaveGame(1);
  // The tenth frame's level is written to a cell of its own.
  EXPECT_EQ(SavedCell(ReadSlot(1), SysSaveTenthNestLevel), 5);
  Disturb();
  LoadGame(1);
  EXPECT_EQ(gCallDepth, 10);
  EXPECT_EQ(gCallFrames[9].block_nest, 5);
  EXPECT_EQ(gCallFrames[8].block_nest, 0);
  EXPECT_EQ(gCallFrames[3].block_nest, 3);
}

TEST_F(SaveLoadTest, ScriptThatNoLongerMatchesResumesAfterTheSavedLine) {
  SetUpGame();
  SaveGame(1);
  std::vector<uint8_t> file = ReadSlot(1);
  const int16_t line = InstructionRecord::At(0, records[2])->Line();
  struct Case {
    const char* name;
    int32_t pc;
    int32_t line;
    int32_t expected_pc;
  };
  // When the saved pc does not sit on a record whose line matches the saved line, the load resumes
  // at the record after the saved line's record (records[3]). When no line is saved, it resumes at
  // pc 0.
  const Case cases[] = {
      {"line differs", records[5], line, records[3]},
      {"pc inside a record", records[3] + 1, line, records[3]},
      {"pc inside, no line", records[3] + 1, 0, 0},
      {"pc past the code", 99999, line, records[3]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSavedCell(file, SysSavePc, c.pc);
    SetSavedCell(file, SysSaveSourceLine, c.line);
    WriteSlot(1, file);
    Disturb();
    LoadGame(1);
    EXPECT_EQ(gScriptSlots[0].pc, c.expected_pc);
  }
}

// Each row loads a file with one cell out of range, then lays out, times and draws a page of
// full-width text with what it loaded; the sanitizer build stops on any overflow there.
TEST_F(SaveLoadTest, OutOfRangeCellsAreHeldToWhatTheEngineUses) {
  SetUpGame();
  gPageLines = {Sjis("一つ目の道を選んだ。"), Sjis("二行目。")};
  gSystemVariables[SysCharsPerLine] = 20;
  gSystemVariables[SysTextLines] = 3;
  gConfig[CfgCharPitch] = 24;
  gConfig[CfgCharPitch + 1] = 30;  // line height
  SaveGame(1);
  std::vector<uint8_t> file = ReadSlot(1);
  // Every case starts from this file, which has the window kind set.
  SetSavedCell(file, SysSaveWindowKind, 2);  // a CHG_TW window keeps the saved layout cells
  constexpr int32_t kMax = INT32_MAX;
  constexpr int32_t kMin = INT32_MIN;
  struct Case {
    int cell;
    int32_t saved;
    int32_t loaded;
  };
  // Call depth is held to 0..10, block nest to 9 and sprite count to -1..5. Window, text and
  // name-plate coordinates are held to the 16-bit range, and line length and line count to
  // 0..2000. The saved text column and line are held to 42 and 3 for this layout.
  const Case cases[] = {{SysSaveCallDepth, 11, 10},      {SysSaveCallDepth, -3, 0},
                        {SysSaveBlockNest, 12, 9},       {SysSaveSpriteCount, 99, 5},
                        {SysSaveSpriteCount, -7, -1},    {SysCurrentBgm, -2, 0},
                        {SysAutoSpeed, kMax, 255},       {SysAutoSpeed, -1, 0},
                        {SysWindowX, kMin, -32768},      {SysWindowY, kMax, 32767},
                        {SysTextOffsetX, kMax, 32767},   {SysTextOffsetY, kMin, -32768},
                        {SysTextAreaWidth, kMax, 32767}, {SysTextAreaHeight, kMin, -32768},
                        {SysCharsPerLine, kMax, 2000},   {SysCharsPerLine, -1, 0},
                        {SysTextLines, kMax, 2000},      {SysTextLines, kMin, 0},
                        {SysNamePlateX, kMin, -32768},   {SysNamePlateY, kMax, 32767},
                        {SysSavedTextColumn, kMax, 42},  {SysSavedTextColumn, -1, 0},
                        {SysSavedTextLine, kMax, 3},     {SysSavedTextLine, kMin, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // A copy for each case, so exactly one cell differs from the good file.
    std::vector<uint8_t> changed = file;
    SetSavedCell(changed, c.cell, c.saved);
    WriteSlot(1, changed);
    Disturb();
    LoadGame(1);
    EXPECT_EQ(gSystemVariables[c.cell], c.loaded);
    EXPECT_EQ(gBackgroundName, "BG1");
    // The live cursor follows the clamped cells, not the raw saved ones.
    EXPECT_EQ(gTextColumn, gSystemVariables[SysSavedTextColumn]);
    EXPECT_EQ(gTextLine, gSystemVariables[SysSavedTextLine]);
    // A long line laid out and drawn with the loaded layout makes any value the clamps missed show
    // up.
    gPendingText = Sjis("三行目の長い文章がここに続いて窓の端まで届く。");
    LayoutMessage();
    DrawMessageText(255);
  }
}

TEST_F(SaveLoadTest, NamesThatWouldLeaveTheirFoldersAreDropped) {
  SetUpGame();
  // A parent step, an absolute path and a drive prefix are each dropped to an empty name, while
  // the plain name in slot 0 survives.
  gCharacterNames[1] = "..\\x";
  gCharacterNames[2] = "/etc/passwd";
  gLayerNames.overlay = "C:X";
  SaveGame(1);
  Disturb();
  LoadGame(1);
  EXPECT_EQ(gCharacterNames[0], "CHA");
  EXPECT_EQ(gCharacterNames[1], "");
  EXPECT_EQ(gCharacterNames[2], "");
  EXPECT_EQ(gLayerNames.overlay, "");
}

// A damaged slot file is reported, kept and not loaded; play goes on as it was.
TEST_F(SaveLoadTest, DamagedSlotFilesAreRefusedWithoutChangingAnything) {
  SetUpGame();
  SaveGame(1);
  const std::vector<uint8_t> good = ReadSlot(1);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"one byte short", {good.begin(), good.end() - 1}});
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"one byte long", longer});
  std::vector<uint8_t> no_nul = good;
  // Filling the string area with 'A' leaves no string a terminator.
  std::fill(no_nul.begin() + 2, no_nul.begin() + 32768, uint8_t{'A'});
  cases.push_back({"block without NULs", no_nul});
  std::vector<uint8_t> negative = good;
  // Both count bytes at 0xFF read as -1; the case after it, 0xFF then 0x7F, reads as 32767.
  negative[0] = negative[1] = 0xFF;
  cases.push_back({"count -1", negative});
  std::vector<uint8_t> too_many = good;
  too_many[0] = 0xFF;
  too_many[1] = 0x7F;
  cases.push_back({"count 32767", too_many});
  std::vector<uint8_t> short_block = good;
  // The block starts with a 4-byte little-endian length. Dropping the last 4 bytes and lowering
  // the length's low byte by 4 leaves one slot fewer than expected.
  const std::vector<uint8_t> block = PlacementBlockAfterS(CurrentPlacements());
  short_block.insert(short_block.end(), block.begin(), block.end() - 4);
  short_block[good.size()] -= 4;
  cases.push_back({"placement block of 39 slots", short_block});
  // Later fields may follow the records, but no block passes 64 KiB.
  std::vector<uint8_t> oversized = good;
  // Zero-filled space is added after a length that claims the block's payload plus
  // kMaxPlacementBlockSize, past the limit by the payload size.
  oversized.resize(good.size() + block.size() + kMaxPlacementBlockSize);
  const uint32_t oversized_length =
      static_cast<uint32_t>(block.size() - 4 + kMaxPlacementBlockSize);
  for (int b = 0; b < 4; ++b) {
    oversized[good.size() + b] = static_cast<uint8_t>(oversized_length >> (8 * b));
  }
  cases.push_back({"placement block past 64 KiB", oversized});
  std::vector<uint8_t> missing_script = good;
  // The script name follows the description and its terminating NUL.
  size_t script_at = 2 + gSlotDescriptions[0].size() + 1;
  missing_script[script_at] = 'X';  // "XAIN"
  cases.push_back({"script missing", missing_script});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSlot(1, c.bytes);
    Disturb();
    reports.clear();
    LoadGame(1);
    // Each refused case leaves the disturbed state as it was, requests no quit, leaves the file
    // byte for byte the same and reports once.
    EXPECT_EQ(gBackgroundName, "X");
    EXPECT_EQ(gVarV[5], 0);
    EXPECT_EQ(gWaitState, kWaitPage);
    EXPECT_EQ(gQuitRequested, 0);
    EXPECT_EQ(ReadSlot(1), c.bytes);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kDamaged);
  }
  // Slot 2 was never saved, so its summary is missing rather than damaged.
  EXPECT_EQ(ReadSlotSummary(2).state, SlotState::kMissing);
  WriteSlot(1, good);
  EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kReadable);
}

// The sparse file costs no disk; it is read only up to the largest a slot file can be.
TEST_F(SaveLoadTest, AHugeSlotFileIsDamagedWithoutBeingReadWhole) {
  SetUpGame();
  SaveGame(1);
  // A 1 GiB sparse file. Both the summary and the load must turn it down by its size.
  std::filesystem::resize_file(SlotPath(1), uintmax_t{1} << 30);
  EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kDamaged);
  LoadGame(1);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("larger than a slot file can be"), std::string::npos) << reports[0];
}

// A slot file that is a link, even to a whole save, is not followed: it is refused like a
// damaged one, and the save screen's preview does not read through it either.
TEST_F(SaveLoadTest, ASlotFileThatIsALinkIsRefusedLikeADamagedOne) {
  SetUpGame();
  SaveGame(1);
  const std::filesystem::path outside = dir.Path() / "elsewhere.sav";
  // The real save is moved out of the folder and a symbolic link put in its place.
  std::filesystem::rename(SlotPath(1), outside);
  std::filesystem::create_symlink(outside, SlotPath(1));
  Disturb();
  reports.clear();
  LoadGame(1);
  EXPECT_EQ(gBackgroundName, "X");
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kDamaged);
  gSlotPreview.image = MakeARGB8ColorSoftImage(4, 3);
  // ShowSlotThumbnail returns 0 for the linked file and 1 once the real file is back.
  EXPECT_EQ(ShowSlotThumbnail(ReadSlotSummary(1).thumbnail), 0);
  std::filesystem::remove(SlotPath(1));
  std::filesystem::rename(outside, SlotPath(1));
  EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kReadable);
  EXPECT_EQ(ShowSlotThumbnail(ReadSlotSummary(1).thumbnail), 1);
}

// Slot 15's y shares its S cell with slot 0's x, and CHAR in slot 0 clears slot 30's x.
void PlaceFreeCharacters() {
  PlaceCharacter(30, "CHA", 400, -20);
  PlaceCharacter(0, "CHA", 100, 0);
  PlaceCharacter(15, "CHA", 200, -300);
  // Slot 0 is moved after being placed; the load must bring back the moved place (left_x 117).
  SetSpritePosition(0, 120, -10);
  PlaceCharacter(3, "CHA", 300, 0);
  SetCharacterAlpha(3, 128);
  PlaceCharacter(5, "CHA", 500, 0);
  SetCharacterScale(5, 150);
}

TEST_F(SaveLoadTest, FreelyPlacedCharactersComeBackWithTheirPlacesAlphasAndScales) {
  SetUpGame();
  gCharacterNames[0].clear();
  PlaceFreeCharacters();
  // Snapshots taken before saving, for comparing slot by slot and cell by cell after the load.
  const std::array<SpriteSlot, kSpriteSlots> saved_slots = gSpriteSlots;
  const std::array<int32_t, 1000> saved_cells = gSystemVariables;
  SaveGame(1);
  EXPECT_EQ(ReadSlot(1).size(), 100018u + 4 * 3 * 4);
  // Every character is removed, so anything on stage afterwards came from the load.
  DeleteCharacter(-1);
  LoadGame(1);
  // A sprite count of kFreePlacement marks a freely placed stage.
  ASSERT_EQ(gSpriteCount, kFreePlacement);
  for (int k : {0, 3, 5, 15, 30}) {
    SCOPED_TRACE(k);
    const SpriteSlot& slot = gSpriteSlots[k];
    const SpriteSlot& saved = saved_slots[k];
    EXPECT_GE(slot.images[0], 0);
    EXPECT_EQ(slot.left_x, saved.left_x);
    EXPECT_EQ(slot.top_y, saved.top_y);
    EXPECT_EQ(slot.centre_x, saved.centre_x);
    EXPECT_EQ(slot.centre_y, saved.centre_y);
    EXPECT_EQ(slot.alpha, saved.alpha);
    EXPECT_EQ(slot.scale, saved.scale);
  }
  EXPECT_EQ(gSpriteSlots[0].left_x, 117) << "POS_SPR's move";
  EXPECT_EQ(gSpriteSlots[3].alpha, 128);
  EXPECT_EQ(gSpriteSlots[5].scale, 150);
  // Slot 1 was never placed, so it stays empty.
  EXPECT_EQ(gSpriteSlots[1].images[0], -1);
  // S50 to S149, the cells the placements share, come back exactly as they were saved.
  for (int cell = 50; cell < 150; ++cell) {
    EXPECT_EQ(gSystemVariables[cell], saved_cells[cell]) << "S" << cell;
  }
}

TEST_F(SaveLoadTest, OnlyAFreelyPlacedStageTakesAReservedRowFromThePageText) {
  SetUpGame();
  const std::string page = "one\n\nthree";
  SaveGame(1);
  std::vector<std::string> strings = HeadStrings(ReadSlot(1));
  // Without free placement, rows 109 to 113 each hold the page lines joined by line breaks.
  for (size_t row = 109; row < 114; ++row) EXPECT_EQ(strings[row], page) << row;

  gCharacterNames[0].clear();
  PlaceFreeCharacters();
  SaveGame(1);
  strings = HeadStrings(ReadSlot(1));
  // With free placement, row 109 holds the placement text instead, and only rows 110 to 113 keep
  // the page.
  EXPECT_EQ(strings[109], PlacementText(CurrentPlacements()));
  for (size_t row = 110; row < 114; ++row) EXPECT_EQ(strings[row], page) << row;
}

// Files written before the placements moved into the string block copy the page into every
// reserved row, the page here reading like placements of its own; some end with the block after
// S.
TEST_F(SaveLoadTest, OlderSlotFilesPlaceCharactersFromTheirBlockOrElseFromTheirCells) {
  SetUpGame();
  gCharacterNames[0].clear();
  PlaceFreeCharacters();
  CharacterPlacements page_placements{};
  page_placements[3].alpha = 7;
  // The page itself reads as placement text with alpha 7 in slot 3, to show the loader never takes
  // placements from a page row.
  gPageLines = {PlacementText(page_placements)};
  SaveGame(1);
  const std::vector<uint8_t> file = ReadSlot(1);
  std::string reason;
  std::optional<SavedStrings> strings =
      DecodeStringBlock(std::span(file).first(kStringBlockSize), reason);
  ASSERT_TRUE(strings && strings->placements) << reason;
  EXPECT_EQ((*strings->placements)[3].alpha, 128) << "the stage's, not the page's";

  for (bool with_block : {true, false}) {
    SCOPED_TRACE(with_block ? "block after S" : "no block");
    // OlderSlotFile rewrites the file in the older form, with or without the placement block after
    // S.
    std::optional<std::vector<uint8_t>> older = OlderSlotFile(file, with_block);
    ASSERT_TRUE(older);
    WriteSlot(1, *older);
    DeleteCharacter(-1);
    LoadGame(1);
    ASSERT_EQ(gSpriteCount, kFreePlacement);
    EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kReadable);
    if (with_block) {
      EXPECT_EQ(gSpriteSlots[0].left_x, 117) << "POS_SPR's move";
      EXPECT_EQ(gSpriteSlots[3].alpha, 128);
      EXPECT_EQ(gSpriteSlots[5].scale, 150);
      EXPECT_EQ(gSpriteSlots[15].centre_x, 200);
    } else {
      // Without the block, the places come from the shared S cells: slot 0's x cell holds slot
      // 15's y, alpha falls back to 255 and scale to 0.
      EXPECT_EQ(gSpriteSlots[0].centre_x, -300) << "slot 0's x cell holds slot 15's y";
      EXPECT_EQ(gSpriteSlots[3].alpha, 255);
      EXPECT_EQ(gSpriteSlots[5].scale, 0);
      EXPECT_EQ(gSpriteSlots[15].centre_x, 200);
    }
  }
}

TEST_F(SaveLoadTest, MissingSlotChangesNothing) {
  SetUpGame();
  // Slot 3 was never written: nothing is loaded and nothing is reported.
  LoadGame(3);
  EXPECT_EQ(gBackgroundName, "BG1");
  EXPECT_TRUE(reports.empty());
}

TEST_F(SaveLoadTest, NoSlotIsWrittenOutsidePlayOrUnderAnEmotionSymbol) {
  SetUpGame();
  // Neither a replay nor a held emotion symbol lets SaveGame write a file.
  gSystemVariables[SysPlayState] = kReplay;
  SaveGame(1);
  gSystemVariables[SysPlayState] = 1;
  gManpuHold = 1;
  SaveGame(2);
  gManpuHold = 0;
  EXPECT_FALSE(std::filesystem::exists(SlotPath(1)));
  EXPECT_FALSE(std::filesystem::exists(SlotPath(2)));
}

TEST_F(SaveLoadTest, SlotsFromOneHundredHaveThreeDigits) {
  SetUpGame();
  SaveGame(100);
  // Slots up to 99 use two digits; from 100 the number is written in full.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "save" / "save100.sav"));
}

TEST_F(SaveLoadTest, DescriptionOfTitleZeroEndsAtTheLineBreak) {
  SetUpGame();
  // With title "0", nothing follows the line break.
  gConfigTexts[9] = "0";
  SaveGame(1);
  EXPECT_EQ(gSlotDescriptions[0], "2026/12/03 08:05:06\n");
}

TEST_F(SaveLoadTest, ManualSavesBecomeTheLatestButRingPagesDoNot) {
  SetUpGame();
  gSaveScreenPage = 2;
  SaveGame(25);
  RegIniFile key("ZoltTest");
  EXPECT_EQ(gLatestSave, 25);
  EXPECT_EQ(key.ReadInteger("Game", "LATEST_SAVE", 0), 25);
  // The save screen's page is recorded beside the slot.
  EXPECT_EQ(key.ReadInteger("Game", "LATEST_SAVE_PAGE", 0), 2);
  // Slots on the quick-save and auto-save pages do not replace the latest save in memory or in the
  // registry.
  SaveGame(191);  // page 20, the quick-save page
  SaveGame(181);  // page 19, the auto-save page
  EXPECT_EQ(gLatestSave, 25);
  EXPECT_EQ(key.ReadInteger("Game", "LATEST_SAVE", 0), 25);
}

// The thumbnail's first pixel, as the file holds it (B G R A).
uint32_t FirstThumbnailPixel(const std::vector<uint8_t>& file) {
  // The file stores each pixel as B, G, R, A bytes; read as a little-endian word, they give an
  // ARGB value.
  return file[32768] | file[32769] << 8 | file[32770] << 16 | uint32_t{file[32771]} << 24;
}

TEST_F(SaveLoadTest, ThumbnailComesFromTheFirstSourceThatGivesPixels) {
  SetUpGame();
  struct Case {
    const char* background;
    const char* thumbnail_name;
    uint32_t pixel;
    bool reported;  // the SAVE_THMB picture as missing
  };
  // Sources are tried in order: the "thm1_" picture for the background, then the SAVE_THMB
  // picture, then the scene render, which gives 0 here.
  const Case cases[] = {
      {"BG2", "THUMB", 0xFF00FF00, false},   // "thm1_" + background
      {"BG1", "THUMB", 0xFF0000FF, false},   // SAVE_THMB
      {"BG1", "MISSING", 0x00000000, true},  // falls through to the scene render, not there
      {"BG1", "", 0x00000000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thumbnail_name);
    gBackgroundName = c.background;
    gLayerNames.thumbnail = c.thumbnail_name;
    reports.clear();
    SaveGame(1);
    EXPECT_EQ(FirstThumbnailPixel(ReadSlot(1)), c.pixel);
    // Only a named SAVE_THMB picture that is missing is reported; an empty name is not.
    EXPECT_EQ(reports, c.reported ? std::vector<std::string>{"GRA:MISSING " + Sjis("がない")}
                                  : std::vector<std::string>{});
  }
}

TEST_F(SaveLoadTest, ZoomedBackgroundGivesTheWindowItShows) {
  SetUpGame();
  gLayerNames.thumbnail.clear();
  // A 100 x 50 composite whose pixel holds its own position.
  gBackgroundImages.zoom.image = MakeARGB8ColorSoftImage(100, 50);
  uint32_t* composite = GetSoftImagePixels(gBackgroundImages.zoom.image, nullptr, nullptr);
  for (uint32_t y = 0; y < 50; ++y) {
    // Each pixel holds its own position: x in the low byte and y in the next, so a thumbnail pixel
    // shows which source pixel it came from.
    for (uint32_t x = 0; x < 100; ++x) composite[y * 100 + x] = 0xFF000000u | y << 8 | x;
  }
  auto& s = gSystemVariables;
  s[SysBackgroundMode] = 2;
  // Zoom and centre are in 1/256 units: zoom 1000 and centre (50, 25).
  s[SysBackgroundZoom] = 1000 << 8;
  s[SysBackgroundWidth] = 100;
  s[SysBackgroundHeight] = 50;
  s[SysBackgroundCentreX] = 50 << 8;
  s[SysBackgroundCentreY] = 25 << 8;
  SaveGame(1);
  // Steps 100 x 8000 / 4 / 1000 = 200 and 50 x 8000 / 3 / 1000 = 133 sixteenths, from (25, 13).
  std::vector<uint8_t> file = ReadSlot(1);
  auto pixel = [&](size_t i) {
    return file[32768 + 4 * i] | file[32769 + 4 * i] << 8 | file[32770 + 4 * i] << 16 |
           uint32_t{file[32771 + 4 * i]} << 24;
  };
  // Pixel i lies at row i / 4, column i % 4 of the 4 × 3 thumbnail. Column 3 gives x = 25 + 600 /
  // 16 = 62 after truncation, and row 2 gives y = 13 + 266 / 16 = 29.
  EXPECT_EQ(pixel(0), 0xFF000000u | 13 << 8 | 25);
  EXPECT_EQ(pixel(1), 0xFF000000u | 13 << 8 | 37);
  EXPECT_EQ(pixel(3), 0xFF000000u | 13 << 8 | 62);
  EXPECT_EQ(pixel(4 + 2), 0xFF000000u | 21 << 8 | 50);
  EXPECT_EQ(pixel(8), 0xFF000000u | 29 << 8 | 25);

  // Centred on the corner, the window reaches past the composite: the pixels taken are packed
  // from the start and the rest stay 0.
  s[SysBackgroundCentreX] = 0;
  s[SysBackgroundCentreY] = 0;
  SaveGame(1);
  file = ReadSlot(1);
  // Only row 2 (sy 4) and its columns 2 and 3 (sx 0 and 12) fall inside.
  EXPECT_EQ(pixel(0), 0xFF000000u | 4 << 8 | 0);
  EXPECT_EQ(pixel(1), 0xFF000000u | 4 << 8 | 12);
  EXPECT_EQ(pixel(2), 0u);

  s[SysBackgroundZoom] = 0;  // no zoom to divide by: the scene render, not there, gives 0
  SaveGame(1);
  file = ReadSlot(1);
  EXPECT_EQ(pixel(0), 0u);
}

TEST_F(SaveLoadTest, SlotThumbnailGoesIntoThePreviewOpaque) {
  SetUpGame();
  gBackgroundName = "BG2";
  SaveGame(1);
  std::vector<uint8_t> file = ReadSlot(1);
  // The stored alpha is lowered to 0x10 in the file.
  file[32768 + 3] = 0x10;  // a stored alpha below 255
  WriteSlot(1, file);
  gSlotPreview.image = MakeARGB8ColorSoftImage(4, 3);
  const uint32_t* preview = GetSoftImagePixels(gSlotPreview.image, nullptr, nullptr);
  EXPECT_EQ(ShowSlotThumbnail(ReadSlotSummary(1).thumbnail), 1);
  // The first and last of the 12 preview pixels come out opaque, whatever the stored alpha was.
  EXPECT_EQ(preview[0], 0xFF00FF00u);
  EXPECT_EQ(preview[11], 0xFF00FF00u);
  // Slot 2 has no file: the call returns 0 and the preview is cleared to 0.
  EXPECT_EQ(ShowSlotThumbnail(ReadSlotSummary(2).thumbnail), 0);
  EXPECT_EQ(preview[0], 0u);
}

TEST_F(SaveLoadTest, ReadOnlyInstallFolderSavesUnderTheFallbackMadeOnFirstWrite) {
  SetUpGame();
  std::filesystem::create_directories(dir.Path() / "save");  // shipped with the title
  TempDir data;
  // With a fallback set, SaveGame writes under the fallback folder and not into the install
  // folder's save directory; LoadGame then reads it from there.
  SetWritableFallback(dir.Path(), data.Path() / "title");
  SaveGame(1);
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "title/save/save00.sav"));
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "title/save/save01.sav"));
  EXPECT_FALSE(std::filesystem::exists(SlotPath(1)));
  Disturb();
  LoadGame(1);
  EXPECT_EQ(gBackgroundName, "BG1");
  // The fallback is cleared so later tests save into the install folder again.
  SetWritableFallback(dir.Path(), {});
}

}  // namespace
