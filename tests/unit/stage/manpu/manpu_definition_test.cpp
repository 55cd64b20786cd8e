/*
 * Checks how a symbol definition is read into a slot: frame pictures named by count, by sheet or
 * by list, value tables, section choice when skipping, the fallback file, repeated and missing
 * names, removal and chains, and anchors taken from a sprite slot's layout. It also covers type
 * words, the script hold, count limits, sounds and graph rebuilding. Each test installs definition
 * lines and pictures through the fixture, calls SetManpu, RemoveManpu or BuildManpuGraphs, and
 * inspects gManpuSlots, gManpuNames and the shared hold and shake globals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/manpu_names.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "manpu_fixture.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/step_loop.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/shake_state.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/manpu/manpu_slot_ops.h"

namespace {

// Only the status of the size lookup is used, with null out-pointers. A zero status counts as a
// picture that still exists, which lets tests see whether an entry's picture was freed.
bool Alive(int image) {
  return GetSoftImageSize(image, nullptr, nullptr) == 0;
}

// Lists the file names of the slot's first frame_count frames, the ones the definition filled.
std::vector<std::string> FrameFiles(int slot) {
  std::vector<std::string> files;
  const ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  for (int k = 0; k < s.frame_count; ++k) files.push_back(s.frames[static_cast<size_t>(k)].file);
  return files;
}

// The frame count given to a GRA_C line, and the names expected at the first, ninth and last
// frames.
struct NumberedCase {
  int count;
  std::string first, ninth, last;
};

// The number is zero-padded to the digit count of the total: 12 frames give EFF01 to EFF12, 100
// give EFF001 to EFF100, and 9 give single digits. Each case uses its own section name, so every
// SetManpu compiles afresh.
TEST_F(ManpuTest, NumberedFramesTakeAsManyDigitsAsTheirCountNeeds) {
  for (const NumberedCase& c :
       {NumberedCase{9, "EFF1", "EFF9", "EFF9"}, NumberedCase{12, "EFF01", "EFF09", "EFF12"},
        NumberedCase{100, "EFF001", "EFF009", "EFF100"}}) {
    std::string name = "N" + std::to_string(c.count);
    Install({":" + name, "TYPE:OFF_MEM", "GRA_C:EFF," + std::to_string(c.count)});
    SetManpu(name, 0, 0);
    std::vector<std::string> files = FrameFiles(0);
    ASSERT_EQ(files.size(), static_cast<size_t>(c.count)) << name;
    EXPECT_EQ(files[0], c.first);
    EXPECT_EQ(files[8], c.ninth);
    EXPECT_EQ(files.back(), c.last);
    EXPECT_EQ(Slot(0).frames[0].image, -1) << "off-memory frames hold only their names";
    EXPECT_EQ(Slot(0).state, kManpuRunning);
  }
}

TEST_F(ManpuTest, NumberedFramesLoadTheirPicturesAndGraphs) {
  // With the pictures in the archive, each numbered frame loads its picture, records its size and
  // gets a graph of the same size. The slot's name goes into gManpuNames.
  Install({":A", "GRA_C:EFF,2"}, {Flat("EFF1", 10, 6), Flat("EFF2", 12, 8)});
  SetManpu("A", 0, 0);
  const ManpuSlot& s = Slot(0);
  ASSERT_EQ(s.frame_count, 2);
  EXPECT_EQ(s.frames[1].width, 12);
  EXPECT_EQ(s.frames[1].height, 8);
  int w = 0, h = 0;
  EXPECT_EQ(GetGraphSize(s.frames[0].graph, &w, &h), 0);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(gManpuNames[0], "A");
}

TEST_F(ManpuTest, ASheetIsCutLeftToRightThenTopToBottom) {
  // Each pixel carries its own x in the bits above the low byte and its y in the low byte, so a
  // pixel cut from the wrong place of the sheet shows up.
  auto sheet = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x) << 8 | y; };
  Install({":A", "GRA_S:SHEET,4,2"}, {Picture("SHEET", 400, 100, sheet)});
  SetManpu("A", 0, 0);
  const ManpuSlot& s = Slot(0);
  ASSERT_EQ(s.frame_count, 8);
  // Frame j comes from column j % 4 and row j / 4 of the 4 x 2 grid of 100 x 50 cells. For
  // example, j = 5 starts at (100, 50) of the sheet.
  for (int j = 0; j < 8; ++j) {
    const ManpuFrame& frame = s.frames[static_cast<size_t>(j)];
    int w = 0, h = 0;
    const uint32_t* pixels = GetSoftImagePixels(frame.image, &w, &h);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, 100);
    ASSERT_EQ(h, 50);
    EXPECT_EQ(frame.width, 100);
    EXPECT_EQ(frame.height, 50);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(pixels[y * 100 + x], sheet(j % 4 * 100 + x, j / 4 * 50 + y))
            << "frame " << j + 1 << " at " << x << "," << y;
      }
    }
    EXPECT_NE(frame.graph, -1);
  }
}

TEST_F(ManpuTest, AFrameListTakesTheNamesAfterTheKey) {
  Install({":A", "GRA:ONE,TWO,,THREE"},
          {Flat("ONE", 4, 4), Flat("TWO", 6, 4), Flat("THREE", 8, 4)});
  SetManpu("A", 0, 0);
  // The empty field ends the list, so THREE is never loaded and only two frames exist.
  ASSERT_EQ(Slot(0).frame_count, 2);
  EXPECT_EQ(Slot(0).frames[0].width, 4);
  EXPECT_EQ(Slot(0).frames[1].width, 6);
}

TEST_F(ManpuTest, TablesWrapPingPongOrStop) {
  Install({":A", "TABLE1R:1,2,3,4", "TABLE2S:5,6,7", "TABLE3:8,9", "TABLES:4", "TABLE0S:"});
  // A stale read position on table 2 shows that compiling its TABLE line resets reading to the
  // start.
  Slot(0).tables[2].read = 2;
  SetManpu("A", 0, 0);
  const ManpuSlot& s = Slot(0);
  auto values = [&](int t) {
    const ManpuTable& table = s.tables[static_cast<size_t>(t)];
    return std::vector<int32_t>(table.values.begin(), table.values.begin() + table.length);
  };
  // An R table bounces back without repeating either end: 1,2,3,4 then 3,2, six values. An S table
  // records its last index as stop, which is 2 for three values. A plain table has stop 0.
  EXPECT_EQ(values(1), (std::vector<int32_t>{1, 2, 3, 4, 3, 2}));
  EXPECT_EQ(s.tables[1].stop, 0);
  EXPECT_EQ(values(2), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(s.tables[2].stop, 2);
  EXPECT_EQ(s.tables[2].read, 0) << "a table line starts its reading again";
  EXPECT_EQ(values(3), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(s.tables[3].stop, 0);
  // After TABLES:4 and an empty TABLE0S:, table 0 holds no values and has stop 0, and no line of
  // the section raises an error.
  EXPECT_TRUE(values(0).empty()) << "TABLE0S: with no values, after TABLES:4";
  EXPECT_EQ(s.tables[0].stop, 0);
  EXPECT_EQ(ManpuErrors(), 0);
}

// Table values are places, sizes, zooms and angles: held to what a screen can show.
TEST_F(ManpuTest, TableValuesAreHeldToWhatAScreenCanShow) {
  Install({":A", "TABLE1:2147483647,-2147483648,7"});
  SetManpu("A", 0, 0);
  const ManpuTable& table = Slot(0).tables[1];
  ASSERT_EQ(table.length, 3);
  // The limits are symmetric: the most negative int becomes -32767, not -32768.
  EXPECT_EQ(table.values[0], 32767);
  EXPECT_EQ(table.values[1], -32767);
  EXPECT_EQ(table.values[2], 7);
}

TEST_F(ManpuTest, APingPongTableStopsAtTwoHundredValues) {
  std::string line = "TABLE4R:";
  for (int v = 0; v < 150; ++v) line += std::to_string(v) + ",";
  Install({":A", line});
  SetManpu("A", 0, 0);
  const ManpuTable& table = Slot(0).tables[4];
  ASSERT_EQ(table.length, 200);
  EXPECT_EQ(table.values[149], 149);
  // Bouncing 150 values back would give 298 values, but the table is cut at 200. Index 150 + k
  // holds 148 - k, so index 199 holds 99.
  EXPECT_EQ(table.values[150], 148);
  EXPECT_EQ(table.values[199], 99);
}

TEST_F(ManpuTest, SkippingUsesTheDollarSectionWhenThereIsOne) {
  Install({":A", "P1", ":$A", "P2", ":B", "P3"});
  // With skip mode on, a request for A compiles :$A instead. B has no $ section, so its own
  // section is used.
  gSkipMode = 1;
  SetManpu("A", 0, 0);
  SetManpu("B", 1, 0);
  EXPECT_EQ(Program(0), (std::vector<uint8_t>{0x01, 0x02, 0x00}));
  EXPECT_EQ(Program(1), (std::vector<uint8_t>{0x01, 0x03, 0x00}));
  gSkipMode = 0;
}

TEST_F(ManpuTest, TheManpuFileStandsInWhenThereIsNoObjectFile) {
  Install({":A", "P4"}, {}, "_manpu");
  // There is no _object file, so the lookup falls back to _manpu. The lower-case request a still
  // finds section :A and is recorded as written.
  SetManpu("a", 0, 0);
  EXPECT_EQ(Program(0), (std::vector<uint8_t>{0x01, 0x04, 0x00}));
  EXPECT_EQ(gManpuNames[0], "a");
}

TEST_F(ManpuTest, TheSameNameCompilesOnceAndAMissingSectionChangesNothing) {
  Install({":A", "GRA:ONE", "P1"}, {Flat("ONE", 4, 4)});
  SetManpu("A", 0, 0);
  // The compiled byte is changed by hand, so a second compile would show up by overwriting it.
  Slot(0).program[1] = 7;
  SetManpu("A", 0, 0);
  EXPECT_EQ(Slot(0).program[1], 7);
  // A name with no section keeps the old program and name, but it is still stored as the requested
  // name.
  SetManpu("NONE", 0, 0);
  EXPECT_EQ(Slot(0).program[1], 7);
  EXPECT_EQ(gManpuNames[0], "A");
  EXPECT_EQ(Slot(0).requested, "NONE");
}

TEST_F(ManpuTest, TheEmptyNameRemovesTheSymbolAndStartsItsChain) {
  Install({":A", "GRA:ONE", "CHAIN:B", "P1", ":B", "GRA:TWO", "P2"},
          {Flat("ONE", 4, 4), Flat("TWO", 6, 6)});
  SetManpu("A", 2, 0);
  const int old_image = Slot(2).frames[0].image;
  // An empty name frees the slot's pictures. Because A names B as its chain, B is then compiled
  // into the same slot, and the chain is left empty since B names none.
  SetManpu("", 2, 0);
  EXPECT_FALSE(Alive(old_image));
  EXPECT_EQ(gManpuNames[2], "B");
  EXPECT_EQ(Slot(2).requested, "B");
  EXPECT_EQ(Slot(2).state, kManpuRunning);
  EXPECT_EQ(Slot(2).frames[0].width, 6);
  EXPECT_TRUE(Slot(2).chain.empty());
}

TEST_F(ManpuTest, RemovingAllStartsNoChain) {
  Install({":A", "GRA:ONE", "CHAIN:B", ":B", "GRA:ONE"}, {Flat("ONE", 4, 4)});
  SetManpu("A", 0, 0);
  SetManpu("A", 3, 0);
  gManpuHold = 1;
  gShake.mode = 4;
  // Slot -1 removes every slot without starting A's chain, clears each requested name, and also
  // drops the script hold and the shake mode.
  RemoveManpu(-1);
  for (int slot : {0, 3}) {
    EXPECT_EQ(Slot(slot).state, kManpuInactive);
    EXPECT_TRUE(Slot(slot).requested.empty());
    EXPECT_TRUE(gManpuNames[static_cast<size_t>(slot)].empty());
  }
  EXPECT_EQ(gManpuHold, 0);
  EXPECT_EQ(gShake.mode, 0);
}

TEST_F(ManpuTest, ASlotOutsideTheFivePositionsIsReportedAndChangesNothing) {
  Install({":A", "GRA:ONE"}, {Flat("ONE", 4, 4)});
  gManpuHold = 1;
  SetManpu("A", 7, 0);
  // Valid slots are 0 to 4. Both calls are rejected with a report each, the hold stays up and no
  // slot takes a request, even though -1 means all slots for removal.
  RemoveManpu(5);
  EXPECT_EQ(gManpuHold, 1);
  EXPECT_EQ(reports.size(), 2u);
  for (const ManpuSlot& s : gManpuSlots) EXPECT_TRUE(s.requested.empty());
  gManpuHold = 0;
}

// A TYPE word and the sprite layout it is tried on, with the anchor it should give.
struct AnchorCase {
  const char* word;
  int image_count;
  int anchor_x, anchor_y;
};

// Position 1 stands at (100, 50) with a 60 x 120 base and a 24 x 12 part at (18, 22).
TEST_F(ManpuTest, AnchorWordsReadThePositionsLayout) {
  Install({":TOP", "TYPE:TOP", ":FACE", "TYPE:FACE", ":ABS", "TYPE:ABS"});
  gSpriteCaches.bases[2].graph = MakeGraph(60, 120);
  gSpriteCaches.parts[5].graph = MakeGraph(24, 12);
  gSpriteCaches.parts[5].offset_x = 18;
  gSpriteCaches.parts[5].offset_y = 22;
  SpriteSlot& sprite = gSpriteSlots[1];
  sprite.images = {2, 5, -1, -1, -1, -1, -1, -1};
  sprite.left_x = 100;
  sprite.top_y = 50;
  // TOP puts the anchor at the top centre of the base: 100 + 60 / 2 = 130, with y at 50. FACE
  // centres on the part: x is 100 + 18 + 24 / 2 = 130 and y is 50 + 22 + 12 / 2 = 78. With only
  // the base, FACE gives the top centre; with no images, TOP gives the sprite's corner; ABS gives
  // the origin.
  for (const AnchorCase& c : {AnchorCase{"TOP", 2, 130, 50}, AnchorCase{"FACE", 2, 130, 78},
                              AnchorCase{"FACE", 1, 130, 50}, AnchorCase{"TOP", 0, 100, 50},
                              AnchorCase{"ABS", 2, 0, 0}}) {
    sprite.image_count = c.image_count;
    // Clearing the request lets the same name compile again for the next case.
    Slot(1).requested.clear();
    SetManpu(c.word, 1, 0);
    EXPECT_EQ(Slot(1).anchor_x, c.anchor_x) << c.word << " with " << c.image_count;
    EXPECT_EQ(Slot(1).anchor_y, c.anchor_y) << c.word << " with " << c.image_count;
  }
}

TEST_F(ManpuTest, TypeWordsSetLayerSubSpritesAndKeepThemOverTheFrameLinesReset) {
  Install({":A", "TYPE:BACK,ABS2", "GRA:ONE", ":B", "GRA:ONE"}, {Flat("ONE", 4, 4)});
  SetManpu("A", 0, 0);
  // BACK puts the symbol in layer 0, and ABS2 turns on absolute sub-sprite placing. Section B,
  // with no TYPE line, sets layer 1 and relative placing again.
  EXPECT_EQ(Slot(0).layer, 0);
  EXPECT_EQ(Slot(0).absolute_sub_sprites, 1);
  SetManpu("B", 0, 0);
  EXPECT_EQ(Slot(0).layer, 1);
  EXPECT_EQ(Slot(0).absolute_sub_sprites, 0);
}

TEST_F(ManpuTest, AFrameLineBeforeAnyTypeLineResetsTheSlot) {
  Install({":A", "GRA:ONE", ":C", "TYPE:CONT", "GRA:TWO"}, {Flat("ONE", 4, 4), Flat("TWO", 6, 6)});
  Slot(0).x_offset = 5;
  SetManpu("A", 0, 0);
  // A GRA line with no TYPE line before it resets the drawing state, x_offset included. Under CONT
  // the old offset survives, while the old frame's picture is still freed.
  EXPECT_EQ(Slot(0).x_offset, 0);
  Slot(0).x_offset = 5;
  const int old_image = Slot(0).frames[0].image;
  SetManpu("C", 0, 0);
  EXPECT_EQ(Slot(0).x_offset, 5) << "CONT keeps the drawing state";
  EXPECT_FALSE(Alive(old_image)) << "the entry's old picture is freed";
  EXPECT_EQ(Slot(0).frames[0].width, 6);
}

TEST_F(ManpuTest, RemovalFreesEveryEntryHoldingAPicture) {
  Install({":A", "GRA:ONE,ONE,ONE", ":C", "TYPE:CONT", "GRA:ONE"}, {Flat("ONE", 4, 4)});
  SetManpu("A", 0, 0);
  const int third = Slot(0).frames[2].image;
  SetManpu("C", 0, 0);
  ASSERT_EQ(Slot(0).frame_count, 1);
  // Section C uses one frame, yet the third picture loaded for A is still held beyond frame_count.
  // Removal frees it anyway, so removal does not stop at frame_count.
  ASSERT_TRUE(Alive(third));
  RemoveManpu(0);
  EXPECT_FALSE(Alive(third));
}

TEST_F(ManpuTest, DevoteHoldsTheScriptOnlyWhileTheSymbolRuns) {
  Install({":HOLD", "TYPE:DEVOTE", "GRA:ONE", "P1", ":BROKEN", "TYPE:DEVOTE", "GRA_S:NONE,2,2"},
          {Flat("ONE", 4, 4)});
  // DEVOTE raises the hold and stops script stepping only when the symbol starts running. BROKEN's
  // sheet fails to load, so no hold is raised. A third argument of 1 starts the symbol without a
  // hold.
  SetManpu("BROKEN", 0, 0);
  EXPECT_EQ(gManpuHold, 0) << "a sheet that cannot be loaded leaves nothing to release the hold";
  SetManpu("HOLD", 1, 0);
  EXPECT_EQ(gManpuHold, 1);
  EXPECT_EQ(gStopStepping, 1);
  gManpuHold = 0;
  gStopStepping = 0;
  RemoveManpu(1);
  SetManpu("HOLD", 1, 1);
  EXPECT_EQ(gManpuHold, 0) << "a restored symbol does not hold";
  EXPECT_EQ(Slot(1).state, kManpuRunning);
}

TEST_F(ManpuTest, FrameCountsAreHeldToWhatASlotHolds) {
  Install({":A", "TYPE:OFF_MEM", "GRA_C:X,300", ":B", "GRA_S:X,-1,2"});
  SetManpu("A", 0, 0);
  // A count of 300 is cut to 255 frames, so the last one is named X255. A negative column count
  // gives no frames. The two lines raise two errors between them.
  EXPECT_EQ(Slot(0).frame_count, 255);
  EXPECT_EQ(Slot(0).frames[254].file, "X255");
  SetManpu("B", 1, 0);
  EXPECT_EQ(Slot(1).frame_count, 0);
  EXPECT_EQ(ManpuErrors(), 2);
}

TEST_F(ManpuTest, SoundsAndChainComeFromTheirFields) {
  Install({":A", "SE:BELL,DRUM,,HORN", "CHAIN:NEXT"});
  SetManpu("A", 0, 0);
  EXPECT_EQ(Slot(0).sounds[0], "BELL");
  EXPECT_EQ(Slot(0).sounds[1], "DRUM");
  // An empty field ends the sound list, so HORN is not stored and entries 2 and 3 stay empty.
  EXPECT_TRUE(Slot(0).sounds[2].empty());
  EXPECT_TRUE(Slot(0).sounds[3].empty());
  EXPECT_EQ(Slot(0).chain, "NEXT");
}

TEST_F(ManpuTest, GraphsAreMadeAgainForRunningSlotsOnly) {
  Install({":A", "GRA:ONE"}, {Flat("ONE", 4, 4)});
  SetManpu("A", 0, 0);
  const int old_graph = Slot(0).frames[0].graph;
  // Slot -1 rebuilds the graphs of the running slot. Its frame gets a new graph handle and the old
  // handle is freed.
  BuildManpuGraphs(-1);
  EXPECT_NE(Slot(0).frames[0].graph, old_graph);
  EXPECT_EQ(GetGraphSize(old_graph, nullptr, nullptr), -1) << "the old graph is not left behind";
  EXPECT_EQ(GetGraphSize(Slot(0).frames[0].graph, nullptr, nullptr), 0);
}

}  // namespace
