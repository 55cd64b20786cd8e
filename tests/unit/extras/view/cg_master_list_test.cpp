/*
 * Checks the master list of gallery pictures. BuildCgList gathers every variant name of every
 * gallery view in file order, upper-cased, with marks stripped and repeats kept. CgMasterIndex
 * finds a name's first place, ignoring case except in trail bytes. Marking or unlocking sets the
 * seen bit at that first place and flag 998. Replay views add flags rather than names, and names
 * past 16384 are reported once and dropped.
 */
#include "extras/view/cg_master_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/variables.h"
#include "view_definition_fixture.h"

namespace {

using ::testing::ElementsAre;

// Marking a listed picture sets this global flag alongside its seen bit.
constexpr int kCgSeenFlag = 998;

// A gallery (header GRA: variants from field 1), a replay view with flags 10 and 1000, and a
// gallery naming the first picture again in lower case; names with a 0x5C trail byte ("ソ") and
// a trail byte that is a lower-case letter ("ヂ" 83 61).
const std::vector<std::string> kView = {
    ":VIEW_0",      "{",       "}",        ":VIEW_1",     "{",
    "TYPE:0",       "GRA:B,L", "SET:1",    "}",           "0:T1,EV01,ソ02↑",
    "0:T2,ヂ03",    "}",       ":VIEW_2",  "{",           "TYPE:1",
    "SET:1",        "}",       "0:10,SCN", "0:1000,SCN2", "}",
    ":VIEW_3",      "{",       "TYPE:0",   "SET:1",       "}",
    "0:ev01,EV04◎", "}"};

class CgMasterListTest : public ViewDefinitionTest {};

TEST_F(CgMasterListTest, EveryGalleryVariantInFileOrderWithMarksRemoved) {
  Install(kView);
  BuildCgList();
  // View 1's thumbnails T1 and T2 sit in field 0 and are skipped. View 2 is a replay view and adds
  // no names, and view 3's "ev01" is kept as a repeat.
  EXPECT_THAT(gCgMasterList, ElementsAre("EV01", Sjis("ソ02"), Sjis("ヂ03"), "EV01", "EV04"));
  EXPECT_EQ(CgMasterIndex("ev01"), 0) << "the first occurrence, case ignored";
  EXPECT_EQ(CgMasterIndex("EV04"), 4);
  EXPECT_EQ(CgMasterIndex(Sjis("ソ02")), 1);
  EXPECT_EQ(CgMasterIndex(Sjis("ヂ03")), 2);
  // The trail byte of ヂ, 0x61, would become 0x41, the trail byte of ア, if it were upper-cased.
  EXPECT_EQ(CgMasterIndex(Sjis("ア03")), -1) << "a trail byte is never upper-cased";
  EXPECT_EQ(CgMasterIndex("EV05"), -1);
}

TEST_F(CgMasterListTest, MarkingSetsTheFirstBitAndFlag998OnlyForAListedName) {
  Install(kView);
  BuildCgList();
  // An unlisted name marks nothing and leaves the flag clear.
  MarkCgSeen("NOT_LISTED");
  EXPECT_EQ(TestGlobalFlag(kCgSeenFlag), 0);
  MarkCgSeen("Ev01");
  EXPECT_EQ(TestGlobalFlag(kCgSeenFlag), 1);
  EXPECT_EQ(TestSeenFlag(0), 1);
  // Bit 3 belongs to the repeat of EV01; marking goes to the name's first place, 0.
  EXPECT_EQ(TestSeenFlag(3), 0) << "one picture, one bit";
}

TEST_F(CgMasterListTest, UnlockingMarksEveryPictureAndSetsEveryReplayFlagInRange) {
  Install(kView);
  BuildCgList();
  UnlockAllViews();
  // Each name's first place is marked, but 3, the repeat, is not.
  for (int i : {0, 1, 2, 4}) EXPECT_EQ(TestSeenFlag(i), 1) << i;
  EXPECT_EQ(TestSeenFlag(3), 0) << "a repeat's own bit stays";
  // Flag 10 of the replay view is set, while 1000 lies outside the flags.
  EXPECT_EQ(TestGlobalFlag(10), 1);
  EXPECT_EQ(TestGlobalFlag(kCgSeenFlag), 1);
  EXPECT_TRUE(Reported("変数範囲外エラー")) << "flag 1000 sets nothing";
}

TEST_F(CgMasterListTest, WithoutTheFileTheListIsEmpty) {
  Install({});
  BuildCgList();
  EXPECT_TRUE(gCgMasterList.empty());
  EXPECT_TRUE(reports.empty()) << "a title without extras is told nothing";
  // With nothing listed, marking sets no flag.
  MarkCgSeen("EV01");
  EXPECT_EQ(TestGlobalFlag(kCgSeenFlag), 0);
}

TEST_F(CgMasterListTest, PicturesPastTheSeenBitsAreReportedOnceAndDropped) {
  std::vector<std::string> lines = {":VIEW_1", "{", "TYPE:0", "SET:1", "}"};
  // 34 lines of 500 names give 17000 pictures, P0 to P16999.
  for (int line = 0; line < 34; ++line) {
    std::string entry = "0:";
    for (int i = 0; i < 500; ++i)
      entry += (i ? "," : "") + std::string("P") + std::to_string(line * 500 + i);
    lines.push_back(entry);
  }
  lines.push_back("}");
  Install(lines);
  BuildCgList();
  // The list stops at 16384 entries, P0 to P16383, and only the first dropped name is reported.
  EXPECT_EQ(gCgMasterList.size(), 16384u);
  EXPECT_EQ(gCgMasterList.back(), "P16383");
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Reported("画像が16384を超えた: P16384"));
}

}  // namespace
