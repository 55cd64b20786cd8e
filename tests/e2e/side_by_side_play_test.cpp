// Runs of one title side by side: two take one route and two the other, and in each of their
// rounds they set a lasting flag of the route, auto-save at a choice and quick-save. Nothing one
// of them saves is lost to another.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "system_data_bits.h"

namespace {

constexpr int kRuns = 4;
constexpr int kRounds = 8;
constexpr int kRouteFlags[] = {100, 200};
constexpr int kRoundFrames = 40;

// A round: the route's flag, then a one-option choice, which auto-saves as it starts.
std::string Route(int first_flag) {
  std::string script;
  for (int round = 0; round < kRounds; ++round) {
    const std::string flag = std::to_string(first_flag + round);
    script += "@FLAGSET E," + flag + "," + flag + ",1\n@SELECT\n{\n<次\n}\n";
  }
  return script + "おわり。\n";
}

// The first choice's option takes the route; each round's choice is quick-saved, then clicked
// on once the quick save's toast, which takes every click, has gone.
std::vector<uint8_t> RouteInput(int route) {
  const std::string y = route == 0 ? "260" : "320";
  std::string input = "20 move 400 " + y + "\n30 click left 400 " + y + "\n";
  for (int round = 0; round < kRounds; ++round) {
    const int frame = 40 + round * kRoundFrames;
    input += std::to_string(frame) + " key S\n";
    input += std::to_string(frame + 36) + " click left 400 300\n";
  }
  return {input.begin(), input.end()};
}

// Six slots a page: the auto-saves on 19..24, the quick saves on 25..30, 4 x 3 thumbnails.
TEST(SideBySidePlay, FourRunsOfOneTitleLoseNoSaveAndNoFlag) {
  E2eTitle title;
  title.WriteConfig(E2eTitle::DefaultFields() + "choice_center_y = 300\n" +
                    "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n"
                    "save_thumbnail = 4, 3, 0, 0\n"
                    "save_columns = 3\nsave_rows = 2\nauto_save_page = 4\nquick_save_page = 5\n");
  title.AddFlatPicture("BG01", 800, 600, 0x204080);
  title.AddFlatPicture("sys_sel", 400, 40, 0x808080);
  title.AddFlatPicture("sys_sel2", 400, 40, 0xE0C040);
  title.PackPictures();
  title.AddSource("_start",
                  "!S1=1\n@BG BG01,0\n@SELECT\n{\n<北\n@JMP route_a\n<南\n@JMP route_b\n}\n");
  title.AddSource("route_a", Route(kRouteFlags[0]));
  title.AddSource("route_b", Route(kRouteFlags[1]));
  title.PackScripts();
  for (int route : {0, 1}) title.WriteWork("route" + std::to_string(route), RouteInput(route));

  std::vector<pid_t> runs;
  for (int run = 0; run < kRuns; ++run) {
    runs.push_back(title.StartPlayingInto(
        "output" + std::to_string(run),
        {"--headless", "--frames", std::to_string(40 + kRounds * kRoundFrames), "--input",
         "route" + std::to_string(run % 2)}));
  }
  for (int run = 0; run < kRuns; ++run) {
    EXPECT_EQ(E2eTitle::Wait(runs[static_cast<size_t>(run)]), 0) << run;
    std::ifstream in(title.Work() / ("output" + std::to_string(run)), std::ios::binary);
    const std::string output{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(output.find("the save is lost"), std::string::npos) << output;
  }

  std::vector<int> flags;
  for (int first : kRouteFlags) {
    for (int round = 0; round < kRounds; ++round) flags.push_back(first + round);
  }
  EXPECT_EQ(SetBits(title.ReadFile("save/save00.sav"), kGlobalFlagsAt, 1000), flags);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(title.Folder() / "save")) {
    names.insert(entry.path().filename().string());
  }
  std::set<std::string> expected = {"save00.sav", "save00.sav.bak"};
  for (int slot = 19; slot <= 30; ++slot) {
    const std::string name = "save" + std::to_string(slot) + ".sav";
    expected.insert(name);
    EXPECT_EQ(title.ReadFile("save/" + name).size(), 100018u + 4 * 3 * 4) << name;
  }
  EXPECT_EQ(names, expected) << "both rings full, nothing left halfway";
}

}  // namespace
