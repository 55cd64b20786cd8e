// The sample title's window menu, keys and clicks where the game cannot take them, played headless:
// over the staff roll, which draws no screen over itself, nothing that would open one is offered
// and the roll runs on to the title as it does untouched; on the movie page after the won battle
// and over the frame animation after the lost one, whose choices the game drops, the menu's items
// are off and nothing opens, and they are on again once the story moves on;
// over the other scenes every screen and dialog the menu offers shows and closes back to the scene.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e_title.h"
#include "sample_title_folder.h"
#include "sample_title_runs.h"

namespace {

bool Refused(const ProcessRun& run, int frame, const std::string& item) {
  return run.output.find("frame " + std::to_string(frame) + ": no enabled menu item \"" + item +
                         "\"") != std::string::npos;
}

struct MenuChoice {
  int frame;
  const char* item;
};

std::string MenuLines(const std::vector<MenuChoice>& choices) {
  std::string lines;
  for (const MenuChoice& choice : choices) {
    lines += std::to_string(choice.frame) + " menu " + choice.item + "\n";
  }
  return lines;
}

class SampleTitleMenuHolds : public ::testing::Test {
 protected:
  void SetUp() override { CopyBuiltSampleTitle(title_.Folder()); }

  E2eTitle title_;
};

// The roll's reviewed frames, from its first credits to the title screen after it.
const std::vector<GoldenShot> kRollShots = {
    {1900, "sample_roll_evening"}, {2500, "sample_roll_crossfade"}, {3300, "sample_roll_night"},
    {3900, "sample_roll_closing"}, {4250, "sample_roll_title"},
};

// Every way to a screen or a dialog tried in turn while the credits rise. A key the game takes
// costs the roll the frame's step, as any press does: the keys come in the closing fade, whose
// end the title screen's frame does not show.
const std::vector<MenuChoice> kRollMenuChoices = {
    {2000, "保存"}, {2150, "载入"}, {2300, "设定"}, {2450, "返回标题"}, {2600, "游戏结束"},
};
const char* const kRollKeys = "3950 key Backspace\n3960 key S\n3970 key L\n";
// The window maximised and back by the W key: the menu made again offers no screen either.
const char* const kRollMenuRebuilt = "3980 key W\n3990 key W\n";
const MenuChoice kAfterTheRebuild = {4000, "载入"};

TEST_F(SampleTitleMenuHolds, TheRollOffersNoScreenAndRunsOnToTheTitle) {
  const std::string input = PondRouteInput() + MenuLines(kRollMenuChoices) + kRollKeys +
                            kRollMenuRebuilt + MenuLines({kAfterTheRebuild});
  ProcessRun run = PlaySampleRun(title_, "roll", input, 4260, kRollShots);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const MenuChoice& choice : kRollMenuChoices) {
    EXPECT_TRUE(Refused(run, choice.frame, choice.item)) << choice.item << "\n" << run.output;
  }
  EXPECT_TRUE(Refused(run, kAfterTheRebuild.frame, kAfterTheRebuild.item)) << run.output;
  ExpectRunGoldens(title_, "roll", kRollShots);
}

// The won battle's way on: the crow flying off is the background of Ben's page until the
// evening's picture replaces it. The page is clicked on and the evening waits for a click long
// before kMovieGoneFrame.
constexpr int kPageClickFrame = kHillWonPageFrame + 50;
constexpr int kMovieGoneFrame = kHillWonPageFrame + 800;
const std::vector<MenuChoice> kMoviePageChoices = {
    {kHillWonPageFrame + 5, "保存"},    {kHillWonPageFrame + 10, "载入"},
    {kHillWonPageFrame + 15, "设定"},   {kHillWonPageFrame + 20, "游戏结束"},
    {kHillWonPageFrame + 25, "最大化"},
};

// The lost battle's way on: the crow carrying the lunch away, a frame animation of under half a
// second, tried with every item and with the keys to the quick save, the quick load, the backlog
// and page-back, two frames apart.
const std::vector<MenuChoice> kAnimationChoices = {
    {kHillLostAnimationFrame + 1, "保存"},     {kHillLostAnimationFrame + 3, "载入"},
    {kHillLostAnimationFrame + 5, "设定"},     {kHillLostAnimationFrame + 7, "返回标题"},
    {kHillLostAnimationFrame + 9, "游戏结束"}, {kHillLostAnimationFrame + 11, "最大化"},
};
std::string AnimationKeys() {
  std::string keys;
  int frame = kHillLostAnimationFrame + 13;
  for (const char* key : {"S", "L", "Backspace", "PageUp"}) {
    keys += std::to_string(frame) + " key " + key + "\n";
    frame += 2;
  }
  return keys;
}

struct HoldCase {
  const char* name;
  std::string way;                    // the route there and on, with the keys pressed meanwhile
  std::vector<MenuChoice> held;       // chosen while the game drops the menu's choices
  std::vector<GoldenShot> untouched;  // reviewed frames of the same way played without them
  int after;                          // once the way on waits for a click
};

// While a movie plays to a graph or a frame animation runs, the game drops the menu's choices:
// the items are off and nothing opens, the scene plays on as it does untouched, and once the
// story waits for a click the items are on again and their screen shows.
TEST_F(SampleTitleMenuHolds, WhileAMovieOrAFrameAnimationHoldsTheItemsAreOffAndOnAgainAfter) {
  const std::vector<HoldCase> holds = {
      {"movie",
       HillWonRouteInput() + Click(kPageClickFrame, 640, 300),
       kMoviePageChoices,
       {},
       kMovieGoneFrame},
      {"animation",
       ToTheBattle() + AnimationKeys(),
       kAnimationChoices,
       {{kHillLostAnimationFrame + 4, "sample_battle_frame_animation"},
        {kHillLostPageFrame, "sample_battle_lost_page"}},
       kHillLostPageFrame + 50},
  };
  for (const HoldCase& hold : holds) {
    const std::vector<MenuChoice> after = {{hold.after, "设定"}};
    const std::string input = hold.way + MenuLines(hold.held) + MenuLines(after);
    std::vector<GoldenShot> shots = hold.untouched;
    shots.push_back({hold.after - 1, "waiting"});
    shots.push_back({hold.after + 60, "settings"});
    ProcessRun run = PlaySampleRun(title_, hold.name, input, hold.after + 61, shots);
    ASSERT_EQ(run.status, 0) << hold.name << run.output;
    for (const MenuChoice& choice : hold.held) {
      EXPECT_TRUE(Refused(run, choice.frame, choice.item))
          << hold.name << " " << choice.item << "\n"
          << run.output;
    }
    ExpectRunGoldens(title_, hold.name, hold.untouched);
    EXPECT_FALSE(Refused(run, hold.after, "设定")) << hold.name << run.output;
    const DecodedImage waiting = title_.Shot(std::string(hold.name) + "/waiting.png");
    EXPECT_GT(Differences(title_.Shot(std::string(hold.name) + "/settings.png"), waiting),
              waiting.width * waiting.height / 8)
        << hold.name << ": the settings screen shows";
  }
}

// Each scene reached once, then each item of the window menu chosen in turn, `kStep` frames apart:
// an item that is offered shows its screen or dialog, which Escape closes, leaving the scene as it
// was; an item that is not offered is refused by the menu. (The movie page and the frame
// animation are played above.)
constexpr int kStep = 60;
constexpr int kOpenFor = 20;
constexpr int kEscapeAfter = 30;
const char* const kMenuItems[] = {"保存", "载入", "设定", "返回标题", "游戏结束"};

struct SceneCase {
  const char* name;
  std::string route;
  int first;                  // the first item chosen, once the scene stands still
  int step;                   // frames between two items; kStep where screens open
  std::vector<bool> offered;  // by kMenuItems
};

std::string SceneInput(const SceneCase& scene) {
  std::string input = scene.route;
  for (size_t i = 0; i < scene.offered.size(); ++i) {
    const int frame = scene.first + static_cast<int>(i) * scene.step;
    input += std::to_string(frame) + " menu " + kMenuItems[i] + "\n";
    if (scene.offered[i]) input += std::to_string(frame + kEscapeAfter) + " key Escape\n";
  }
  return input;
}

TEST_F(SampleTitleMenuHolds, OverEachSceneAnOfferedScreenShowsAndClosesBackToIt) {
  const std::vector<SceneCase> scenes = {
      {"extras", ToTheExtras(80), 300, kStep, {false, true, true, true, true}},
      {"tree", ToTheTree(), 300, kStep, {false, true, true, true, true}},
      {"battle",
       ToTheBattle(),
       kBattleHintClickFrame + 20,
       10,
       {false, false, false, false, false}},
  };
  for (const SceneCase& scene : scenes) {
    std::vector<GoldenShot> shots;
    std::vector<std::string> names;
    names.reserve(3 * scene.offered.size());  // the shots keep pointers into it
    for (size_t i = 0; i < scene.offered.size(); ++i) {
      if (!scene.offered[i]) continue;
      const int frame = scene.first + static_cast<int>(i) * scene.step;
      for (const auto& [at, what] : {std::pair{frame - 1, "before"},
                                     {frame + kOpenFor, "open"},
                                     {frame + kStep - 1, "after"}}) {
        names.push_back(std::to_string(i) + what);
        shots.push_back({at, names.back().c_str()});
      }
    }
    const int last = scene.first + static_cast<int>(scene.offered.size()) * scene.step;
    ProcessRun run = PlaySampleRun(title_, scene.name, SceneInput(scene), last, shots);
    ASSERT_EQ(run.status, 0) << scene.name << run.output;
    for (size_t i = 0; i < scene.offered.size(); ++i) {
      const int frame = scene.first + static_cast<int>(i) * scene.step;
      EXPECT_EQ(Refused(run, frame, kMenuItems[i]), !scene.offered[i])
          << scene.name << " " << kMenuItems[i] << "\n"
          << run.output;
      if (!scene.offered[i]) continue;
      auto shot = [&](const char* what) {
        return title_.Shot(std::string(scene.name) + "/" + std::to_string(i) + what + ".png");
      };
      const DecodedImage before = shot("before");
      EXPECT_GT(Differences(shot("open"), before), before.width * before.height / 8)
          << scene.name << " " << kMenuItems[i] << ": its screen shows";
      EXPECT_EQ(Differences(shot("after"), before), 0)
          << scene.name << " " << kMenuItems[i] << ": closed back to the scene";
    }
  }
}

}  // namespace
