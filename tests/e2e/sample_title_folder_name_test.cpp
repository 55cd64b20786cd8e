// The sample title copied into a folder whose name holds characters with and without a Shift-JIS
// form plays as it does in a plain folder: its voices, effects, frame animation and movie come
// out of their folder archives, and no file is missed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_title.h"
#include "sample_title_folder.h"
#include "sample_title_runs.h"

namespace {

// Script files dropped on the window: the hill lost (the frame animation with its effect, then
// Chi's voice), then the hill won (the movie with its caw, then Ben's voice).
constexpr const char* kDrops = "20 drop /home/p/hill_lost.s\n150 drop /home/p/hill_won.s\n";
constexpr int kFrames = 200;
const std::vector<GoldenShot> kShots = {{70, "frame_animation"}, {185, "movie"}};

TEST(SampleTitleFolderName, PlaysItsSoundsAndMoviesWhateverTheFolderIsCalled) {
  E2eTitle plain;
  E2eTitle named;
  CopyBuiltSampleTitle(plain.Folder());
  CopyBuiltSampleTitle(named.Folder());
  named.MoveFolder("ゲーム Zoë 游戏");
  for (const E2eTitle* title : {&plain, &named}) {
    SCOPED_TRACE(title->Folder());
    ProcessRun run = PlaySampleRun(*title, "drops", kDrops, kFrames, kShots);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("がない")));
  }
  ExpectSameRuns(plain, "drops", named, "drops", kShots);
}

}  // namespace
