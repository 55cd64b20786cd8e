// The selection tree as a player meets it: SELTREE opens the chapters; clicks go down to a node's
// page and its leaves, and right clicks climb back and close the tree, after which the script goes
// on after SELTREE. Leaves replay their scenes, whose end brings the tree back where it was. The
// tree is drawn from pictures made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "system_data_bits.h"

namespace {

// A 200 x 50 picture of one colour at the given alpha.
std::vector<uint8_t> Plate(uint32_t rgb, uint8_t alpha) {
  return PictureOf(200, 50, [rgb, alpha](int, int) { return uint32_t{alpha} << 24 | rgb; });
}

// Stripes, so that a picture drawn out of place shows.
std::vector<uint8_t> LevelPicture(uint32_t rgb) {
  return PictureOf(800, 600, [rgb](int x, int y) {
    return 0xFF000000u | (((x / 40 + y / 40) % 2) != 0 ? rgb : rgb / 2 & 0x7F7F7F);
  });
}

// Chapter 0 holds node A (two text lines) with three leaves, the second not reached, then node B
// on page 1 and node C (not reached) on page 2; chapter 1 is not reached. Leaf 1 replays SCN from
// its label L2, leaf 3 replays SCN3.
const char* const kTree =
    "#RULE_ETC\n"
    "EXIT:700,540,780,580\n"
    "PAGE:600,500,640,500,300,540,330,540,360,540\n"
    "DESC1:20,12,0\n"
    "DESC2:20,6,18,20,28,14\n"
    "DESC3:20,12,0\n"
    "●1,100,100,第一章,CH1\n"
    "○10,100,100,分岐A\\N二行目,ND1\n"
    "・20,100,100,結末一,scn.l2,TH1,500,100\n"
    "・23,100,200,結末二,SCN2\n"
    "・21,100,300,結末三,SCN3\n"
    "▲2\n"
    "○11,100,100,分岐B,ND1\n"
    "▲3\n"
    "○13,100,100,分岐C,ND1\n"
    "●4,100,200,第二章,CH1\n";

class SelTreePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n");
    title_.AddPicture("CP01", 800, 600, LevelPicture(0x305070));
    title_.AddPicture("CH1", 800, 600, LevelPicture(0x507030));
    title_.AddPicture("ND1", 800, 600, LevelPicture(0x703050));
    for (const char* level : {"CP01", "CH1", "ND1"}) {
      title_.AddPicture(std::string(level) + "_ONM", 200, 50, Plate(0xFFE080, 96));
      title_.AddPicture(std::string(level) + "_CLICK", 200, 50, Plate(0xFFFFFF, 255));
      title_.AddPicture(std::string(level) + "_MASK", 200, 50, Plate(0x000000, 192));
    }
    title_.AddFlatPicture("TH1", 60, 40, 0x20C0C0);
    title_.AddFlatPicture("ST_EXIT", 80, 40, 0x802020);
    title_.AddFlatPicture("ST_EXIT_ONM", 80, 40, 0xFF4040);
    title_.AddFlatPicture("PG_L", 20, 20, 0x202080);
    title_.AddFlatPicture("PG_L_ONM", 20, 20, 0x4040FF);
    title_.AddFlatPicture("PG_R", 20, 20, 0x202080);
    title_.AddFlatPicture("PG_R_ONM", 20, 20, 0x4040FF);
    for (int j = 1; j <= 3; ++j) {
      title_.AddFlatPicture("PG_P" + std::to_string(j), 20, 20, 0x208020);
      title_.AddFlatPicture("PG_P" + std::to_string(j) + "_ONM", 20, 20, 0x40FF40);
    }
    title_.PackPictures();
    title_.AddSource("seltree", kTree);
  }

  // _start reaches every node but leaf 2, node C and chapter 1, opens the tree and, once it
  // closes, jumps on to AFTER.
  void PackStart() {
    title_.AddSource("_start",
                     "@FLAGSET E,1,3,1\n"
                     "@FLAGSET E,10,11,1\n"
                     "@FLAGSET E,20,21,1\n"
                     "@SELTREE\n"
                     "@JMP after\n");
    title_.AddSource("after", "@SLEEP 30000\n");
    title_.AddSource("scn", "@CALL wrong\n:L2\n@SLEEP 100\n@END\n");
    title_.AddSource("wrong", "@END\n");
    title_.AddSource("scn3", "@EXIT_KAISO\n");
    title_.PackScripts();
    title_.SwitchLogsOn();
  }

  ProcessRun Play(const std::string& input, int frames, const std::vector<std::string>& shots,
                  const std::string& setting = "") {
    title_.WriteInput(input);
    std::vector<std::string> args = {"--headless", "--input", "input.txt", "--frames",
                                     std::to_string(frames)};
    if (!setting.empty()) args.insert(args.end(), {"--headless-setting", setting});
    for (const std::string& shot : shots) args.insert(args.end(), {"--shot", shot});
    return title_.Play(args);
  }

  E2eTitle title_;
};

// Chapters with chapter 0 lit and chapter 1 covered; node A's page with its two sized lines, the
// leaf counts, the page arrows and three page buttons (page 0 lit); node A's leaves with the
// thumbnail, leaf 2 covered and leaf 1 lit. Three right clicks then close the tree.
const std::string kToLeaves =
    "60 move 150 120\n"
    "80 click left 150 120\n"
    "100 click left 150 120\n";
const std::string kThreeLevels = kToLeaves +
                                 "120 click right 150 120\n"
                                 "125 click right 150 120\n"
                                 "130 click right 150 120\n";

TEST_F(SelTreePlay, TheThreeLevelsAreDrawnAndRightClicksCloseTheTree) {
  PackStart();
  ProcessRun run = Play(kThreeLevels, 160,
                        {"75:level0.png", "95:level1.png", "115:level2.png", "150:after.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_.CompareShot("level0.png", "seltree_chapters"), "");
  EXPECT_EQ(title_.CompareShot("level1.png", "seltree_nodes"), "");
  EXPECT_EQ(title_.CompareShot("level2.png", "seltree_leaves"), "");
  EXPECT_NE(ShotPixel(title_.Shot("after.png"), 150, 120),
            ShotPixel(title_.Shot("level0.png"), 150, 120));
  EXPECT_EQ(title_.LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "AFTER"}));
}

TEST_F(SelTreePlay, EachLevelLooksTheSameAfterALostDevice) {
  PackStart();
  for (const char* setting : {"fail=device-reset@90", "fail=device-reset@110"}) {
    SCOPED_TRACE(setting);
    ProcessRun run = Play(kThreeLevels, 116, {"95:level1.png", "115:level2.png"}, setting);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(title_.CompareShot("level1.png", "seltree_nodes"), "");
    EXPECT_EQ(title_.CompareShot("level2.png", "seltree_leaves"), "");
  }
}

// Leaf 1 replays SCN from L2 (never reaching its CALL), whose END brings the tree back on node A's
// leaves; leaf 3's EXIT_KAISO does the same (seen once the mouse is back on leaf 1). The script
// then goes on after the first SELTREE.
TEST_F(SelTreePlay, AReplayComesBackToTheTreeWhereItStarted) {
  PackStart();
  ProcessRun run = Play(kToLeaves +
                            "120 click left 150 120\n"
                            "220 click left 150 320\n"
                            "300 move 150 120\n"
                            "320 click right 150 120\n"
                            "325 click right 150 120\n"
                            "330 click right 150 120\n",
                        360, {"210:back.png", "310:again.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_.CompareShot("back.png", "seltree_leaves"), "");
  EXPECT_EQ(title_.CompareShot("again.png", "seltree_leaves"), "");
  EXPECT_EQ(title_.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "_START→SCN", "_START", "_START→SCN3", "_START",
                                      "AFTER"}));
}

// A misnamed "_MASK" leaves its level's nodes without a hit size, so none can be clicked: the
// author hears of it once, though the level is shown twice. What the title leaves out and may
// (the "_CLICK" exit picture, never drawn; page buttons past its three pages) is not reported.
TEST_F(SelTreePlay, AMisnamedMaskIsReportedOnce) {
  title_.RenamePicture("CH1_MASK", "CH1_MSK");
  title_.PackPictures();
  PackStart();
  ProcessRun run = Play(
      "60 move 150 120\n80 click left 150 120\n90 click right 150 120\n100 click left 150 120\n",
      110, {});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingPictureReports(run.output, "CH1_MASK"), 1) << run.output;
  EXPECT_EQ(MissingPictureReports(run.output), 1) << run.output;
}

TEST_F(SelTreePlay, FullMarksEveryNodeInTheSystemDataFile) {
  title_.AddSource("_start", "@SELTREE FULL\n@SLEEP 30000\n");
  title_.PackScripts();
  ProcessRun run = Play("", 30, {});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string file = title_.ReadFile("save/save00.sav");
  ASSERT_GT(file.size(), kGlobalFlagsAt + 2);
  const std::vector<int> set = SetBits(file, kGlobalFlagsAt, 24);
  for (int flag : {1, 2, 3, 4, 10, 11, 13, 20, 21, 23}) {
    EXPECT_NE(std::ranges::find(set, flag), set.end()) << "E" << flag;
  }
  EXPECT_EQ(std::ranges::find(set, 0), set.end()) << "E0 names no node";
}

}  // namespace
