// The auto-save a choice takes, played headless: the first run reaches the choice and leaves the
// ring's first slot on the auto-save page; the next run finds a save, loads that slot by the
// script's own LOAD and is back at the choice, whose clicked button then takes its route.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "auto_save_title.h"
#include "e2e_title.h"

namespace {

constexpr uint32_t kBackground = 0x204080;
constexpr uint32_t kButton = 0x808080;
constexpr int kThumbnailWidth = 40;
constexpr int kThumbnailHeight = 30;
constexpr const char* kAutoSaveSlot = "save19.sav";

// GAMEINIT tells whether any save exists; with one, the game goes on from the auto-save. A load
// that did nothing would go on to the next line.
const char* const kStart =
    "@GAMEINIT\n"
    "!S1=1\n"
    "@IF S24=0 @LOAD 19\n"
    "@IF S24=0 @JMP not_loaded\n"
    "@BG BG01,0\n"
    "森の入り口に着いた。\n"
    "どちらへ行く?\n"
    "@SELECT\n"
    "{\n"
    "<北\n"
    "@JMP route_a\n"
    "<南\n"
    "@JMP route_b\n"
    "}\n";

std::set<std::string> SlotFiles(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("save") && name.ends_with(".sav")) names.insert(name);
  }
  return names;
}

TEST(AutoSavePlay, TheChoicesAutoSaveIsLoadedInTheNextRunAndPlayedOn) {
  E2eTitle title;
  WriteAutoSaveConfig(title);
  title.AddFlatPicture("BG01", 800, 600, kBackground);
  FinishAutoSaveTitle(title, kStart, kButton);

  title.WriteInput("30 click left 400 500\n");
  ProcessRun first = title.Play({"--headless", "--frames", "100", "--input", "input.txt", "--shot",
                                 "20:page.png", "--shot", "90:first.png"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(ShotPixel(title.Shot("page.png"), 200, 240), kBackground) << "a page before the choice";
  EXPECT_EQ(SlotFiles(title.Folder() / "save"),
            (std::set<std::string>{"save00.sav", kAutoSaveSlot}));
  EXPECT_EQ(title.ReadFile(std::string("save/") + kAutoSaveSlot).size(),
            100018u + kThumbnailWidth * kThumbnailHeight * 4);

  // Two buttons 40 high with a gap of 20 about y 300: the second at 300..339, x 200..599.
  title.WriteInput("100 move 400 320\n110 click left 400 320\n");
  ProcessRun second = title.Play({"--headless", "--frames", "160", "--input", "input.txt", "--shot",
                                  "90:loaded.png", "--shot", "150:after.png"});
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(SlotFiles(title.Folder() / "save"),
            (std::set<std::string>{"save00.sav", kAutoSaveSlot}))
      << "the choice the load went back to takes no auto-save";
  DecodedImage at_choice = title.Shot("first.png");
  DecodedImage loaded = title.Shot("loaded.png");
  EXPECT_EQ(ShotPixel(loaded, 5, 5), kBackground);
  EXPECT_EQ(ShotPixel(loaded, 200, 240), kButton);
  EXPECT_EQ(ShotPixel(loaded, 599, 339), kButton);
  EXPECT_EQ(ShotPixel(loaded, 200, 280), kBackground) << "the gap";
  EXPECT_TRUE(loaded.pixels == at_choice.pixels) << "the page, background and buttons as saved";
  EXPECT_EQ(ShotPixel(title.Shot("after.png"), 200, 300), kBackground) << "the buttons are gone";
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"),
            (std::vector<std::string>{"_start", "_START", "ROUTE_B"}))
      << "the start, the script the load took up again, the chosen route";
}

}  // namespace
