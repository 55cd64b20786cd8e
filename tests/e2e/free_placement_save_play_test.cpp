// Freely placed characters across an auto-save and a load in the next run: each slot comes back
// where it stood, with its alpha and scale, though CHAR's own cells are shared between slots, and
// the slot file keeps its size; files of the layouts written before still load.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "auto_save_title.h"
#include "e2e_title.h"
#include "older_slot_files.h"

namespace {

constexpr uint32_t kBackground = 0x204080;
constexpr uint32_t kRed = 0xE02020;
constexpr uint32_t kGreen = 0x20E020;
constexpr uint32_t kBlue = 0x2020E0;
constexpr uint32_t kYellow = 0xE0E020;
constexpr int kThumbnailWidth = 40;
constexpr int kThumbnailHeight = 30;
constexpr const char* kAutoSaveSlot = "save/save19.sav";
constexpr size_t kBlockStart = 100018 + kThumbnailWidth * kThumbnailHeight * 4;

// On an 800 x 600 screen with pictures standing on its bottom edge: slot 0 (100 x 200) placed at
// x 100, then moved to x 150, 50 up; slot 15's y (-300) shares its cell with slot 0's x; slot 3
// at alpha 128; slot 5 (100 x 100) at 150 %.
const char* const kStart =
    "@GAMEINIT\n"
    "!S1=1\n"
    "@IF S24=0 @LOAD 19\n"
    "@IF S24=0 @JMP not_loaded\n"
    "@BG BG01,0\n"
    "@CHAR 0,CH_A,100,0\n"
    "@CHAR 15,CH_B,700,-300\n"
    "@CHAR 3,CH_C,500,0\n"
    "@TRANS_SPR 3,128\n"
    "@CHAR 5,CH_D,650,-100\n"
    "@ZOOM_SPR 5,150,0\n"
    "@POS_SPR 0,150,-50,0\n"
    "森の入り口に着いた。\n"
    "@SELECT\n"
    "{\n"
    "<北\n"
    "@JMP route_a\n"
    "<南\n"
    "@JMP route_b\n"
    "}\n";

// True when each channel of `shot` lies within 1 of `over` drawn at alpha 128 on `under`.
bool IsHalfOver(uint32_t shot, uint32_t over, uint32_t under) {
  for (int shift : {0, 8, 16}) {
    int a = static_cast<int>((over >> shift) & 0xFF);
    int b = static_cast<int>((under >> shift) & 0xFF);
    int got = static_cast<int>((shot >> shift) & 0xFF);
    if (std::abs(got - (a * 128 + b * 127) / 255) > 1) return false;
  }
  return true;
}

class FreePlacementSavePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteAutoSaveConfig(title);
    title.AddFlatPicture("BG01", 800, 600, kBackground);
    title.AddFlatPicture("CH_A", 100, 200, kRed);
    title.AddFlatPicture("CH_B", 100, 200, kGreen);
    title.AddFlatPicture("CH_C", 100, 200, kBlue);
    title.AddFlatPicture("CH_D", 100, 100, kYellow);
    FinishAutoSaveTitle(title, kStart, 0x808080);
    ProcessRun first = title.Play({"--headless", "--frames", "100", "--shot", "90:saved.png"});
    ASSERT_EQ(first.status, 0) << first.output;
  }

  DecodedImage LoadInNextRun() {
    ProcessRun second = title.Play({"--headless", "--frames", "100", "--shot", "90:loaded.png"});
    EXPECT_EQ(second.status, 0) << second.output;
    return title.Shot("loaded.png");
  }

  E2eTitle title;
};

TEST_F(FreePlacementSavePlay, EverySlotComesBackWhereItStoodWithItsAlphaAndScale) {
  DecodedImage saved = title.Shot("saved.png");
  EXPECT_EQ(ShotPixel(saved, 105, 355), kRed) << "slot 0 where POS_SPR moved it";
  EXPECT_EQ(ShotPixel(saved, 60, 500), kBackground) << "slot 0 no longer where CHAR put it";
  EXPECT_EQ(ShotPixel(saved, 700, 200), kGreen) << "slot 15";
  EXPECT_TRUE(IsHalfOver(ShotPixel(saved, 500, 500), kBlue, kBackground)) << "slot 3 at alpha 128";
  EXPECT_EQ(ShotPixel(saved, 580, 380), kYellow) << "slot 5 drawn at 150 %";
  EXPECT_EQ(ShotPixel(saved, 720, 520), kYellow);
  ASSERT_EQ(title.ReadFile(kAutoSaveSlot).size(), kBlockStart) << "the size without placements";

  DecodedImage loaded = LoadInNextRun();
  EXPECT_TRUE(loaded.pixels == saved.pixels) << "the stage as it was saved";
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "_START"}));
}

TEST_F(FreePlacementSavePlay, SlotFilesOfTheOlderLayoutsStillLoad) {
  const std::string saved = title.ReadFile(kAutoSaveSlot);
  const std::vector<uint8_t> file(saved.begin(), saved.end());
  std::optional<std::vector<uint8_t>> with_block = OlderSlotFile(file, true);
  std::optional<std::vector<uint8_t>> without_block = OlderSlotFile(file, false);
  ASSERT_TRUE(with_block && without_block);
  const std::string slot_path = "title/" + std::string(kAutoSaveSlot);

  title.WriteWork(slot_path, *with_block);
  DecodedImage loaded = LoadInNextRun();
  EXPECT_TRUE(loaded.pixels == title.Shot("saved.png").pixels) << "the placements after S";

  title.WriteWork(slot_path, *without_block);
  loaded = LoadInNextRun();
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "_START"}));
  EXPECT_EQ(ShotPixel(loaded, 5, 590), kBackground) << "the background loaded";
  EXPECT_EQ(ShotPixel(loaded, 700, 200), kGreen) << "slot 15 placed again from its cells";
  EXPECT_EQ(ShotPixel(loaded, 105, 355), kBackground)
      << "slot 0 placed again at its cells, the x slot 15's y overwrote";
  EXPECT_EQ(ShotPixel(loaded, 500, 500), kBlue) << "the alpha is not in the oldest files";
}

}  // namespace
