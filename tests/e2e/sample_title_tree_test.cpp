// The sample title's tree of choices, opened from the extras menu as a player meets it: covered
// before the story is played; after the pond and the won battle on the hill (each a run of its
// own, the flags kept in the system data), the chapter, its two pages of choices and the ways of
// each, the way not taken covered; a way replayed and the tree back where it was; each against
// a reviewed frame, and the same input giving the same frames and sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "sample_title_folder.h"
#include "sample_title_runs.h"
#include "system_data_bits.h"

namespace {

// The flags demo/scripts/seltree.S reads, set as the story passes them: the chapter, the park's
// choice and the battle, and the four ways on.
constexpr int kChapter = 1;
constexpr int kChoice = 10;
constexpr int kBattle = 11;
constexpr int kPond = 20;
constexpr int kHill = 21;
constexpr int kWon = 22;
constexpr int kLost = 23;

// The story's flags set in the system data; none while the file is missing or short.
std::vector<int> FlagsSet(const E2eTitle& title) {
  constexpr std::array kStoryFlags = {kChapter, kChoice, kBattle, kPond, kHill, kWon, kLost};
  constexpr int kBits = kLost + 1;
  const std::string file = title.ReadFile("save/save00.sav");
  if (file.size() < kGlobalFlagsAt + (kBits + 7) / 8) return {};
  std::vector<int> set;
  for (int flag : SetBits(file, kGlobalFlagsAt, kBits)) {
    if (std::ranges::find(kStoryFlags, flag) != kStoryFlags.end()) set.push_back(flag);
  }
  return set;
}

// Places on the tree's screens, as demo/scripts/seltree.S lays them out.
constexpr int kPlateX = 640, kPlateY = 300;  // the chapter or the page's choice
constexpr int kFirstWayY = 245;              // the first way's plate at the ways' level
constexpr int kRightArrowX = 960, kArrowY = 300;
constexpr int kFirstPageX = 610, kPageButtonsY = 580;

class SampleTitleTree : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyBuiltSampleTitle(title_.Folder());
    title_.SwitchLogsOn();
  }

  E2eTitle title_;
};

TEST_F(SampleTitleTree, BeforeTheStoryIsPlayedTheChapterIsCovered) {
  const std::vector<GoldenShot> shots = {{290, "sample_tree_nothing_reached"}};
  ProcessRun run = PlaySampleRun(title_, "fresh",
                                 ToTheTree() + Move(280, kPlateX, kPlateY) +
                                     Click(300, kPlateX, kPlateY) + RightClick(320, 640, 360),
                                 360, shots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "fresh", shots);
  EXPECT_EQ(FlagsSet(title_), std::vector<int>{});
  // The covered chapter takes no click; the right click closes the tree and the extras' choice
  // comes back.
  EXPECT_EQ(title_.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "OMAKE", "OMAKE"}));
  EXPECT_EQ(title_.LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
}

// Down to the battle's ways on the chapter's second page, back up and over to the first page, to
// the park's ways, the pond replayed, and the tree again after it.
const std::vector<GoldenShot> kTreeShots = {
    {290, "sample_tree_chapters"},     // the chapter reached, lit under the pointer
    {330, "sample_tree_choice_page"},  // page 1: the park's choice, both ways reached
    {365, "sample_tree_battle_page"},  // page 2: the battle, one way of two reached
    {420, "sample_tree_battle_ways"},  // the win with its thumbnail, the loss covered
    {510, "sample_tree_choice_ways"},  // the pond lit and the hill, each with its thumbnail
    {670, "sample_tree_replay"},       // the pond replayed: Ben's page
};
constexpr int kBackInTheTreeFrame = 740;

std::string TreeInput() {
  return ToTheTree() + Move(280, kPlateX, kPlateY) + Click(300, kPlateX, kPlateY) +
         Move(340, kRightArrowX, kArrowY) + Click(350, kRightArrowX, kArrowY) +
         Move(370, kPlateX, kPlateY) + Click(380, kPlateX, kPlateY) +
         Move(400, kPlateX, kFirstWayY) + RightClick(430, kPlateX, kFirstWayY) +
         Click(450, kFirstPageX, kPageButtonsY) + Click(470, kPlateX, kPlateY) +
         Move(490, kPlateX, kFirstWayY) + Click(520, kPlateX, kFirstWayY) +
         Click(690, kPlateX, kPlateY) +  // Ben's page ends the replay
         Move(720, kPlateX, kFirstWayY) + RightClick(760, kPlateX, kFirstWayY) +
         RightClick(780, kPlateX, kFirstWayY) + RightClick(800, kPlateX, kFirstWayY);
}

TEST_F(SampleTitleTree, TheWaysPlayedShowInTheTreeAndAWayReplaysItsScene) {
  ASSERT_EQ(PlaySampleRun(title_, "pond", PondRouteInput(), kPondPageFrame + 20, {}).status, 0);
  EXPECT_EQ(FlagsSet(title_), (std::vector<int>{kChapter, kChoice, kPond}));
  ASSERT_EQ(PlaySampleRun(title_, "hill", HillWonRouteInput(), kHillWonPageFrame, {}).status, 0);
  EXPECT_EQ(FlagsSet(title_), (std::vector<int>{kChapter, kChoice, kBattle, kPond, kHill, kWon}));

  std::vector<GoldenShot> shots = kTreeShots;
  shots.push_back({kBackInTheTreeFrame, "back"});
  ProcessRun run = PlaySampleRun(title_, "tree", TreeInput(), 860, shots);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectRunGoldens(title_, "tree", kTreeShots);
  EXPECT_EQ(title_.CompareShot("tree/back.png", "sample_tree_choice_ways"), "")
      << "the replay's end brings the tree back on the park's ways";
  EXPECT_EQ(title_.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "OMAKE", "OMAKE→POND", "OMAKE", "OMAKE"}));
  EXPECT_EQ(title_.LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});
  EXPECT_EQ(FlagsSet(title_), (std::vector<int>{kChapter, kChoice, kBattle, kPond, kHill, kWon}))
      << "the tree and its replay leave the flags as they were";

  // The same input again: the same frames and the same mix, Ben's voice in the replay included.
  ASSERT_EQ(PlaySampleRun(title_, "again", TreeInput(), 860, shots).status, 0);
  ExpectSameRuns(title_, "tree", title_, "again", shots);
}

}  // namespace
