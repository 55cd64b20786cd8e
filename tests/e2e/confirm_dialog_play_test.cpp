// The confirmation dialog as a player meets it: EXITGAME's question with its growth, hover, no
// and yes; SETNAME's name entry saved to the registry and shown on a page; and the start-up
// messages drawn before the first frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "input_lines.h"
#include "message_title.h"

namespace {

using Title = MessageTitle;

// The dialog's pictures: a 400 x 160 panel framed in light blue (at (120, 160) on the 640 x 480
// screen) and 80 x 28 buttons, yes at (180, 276) and no at (380, 276).
constexpr uint32_t kYes = 0x30A050, kYesHovered = 0x60E080;
constexpr uint32_t kNo = 0xA03030, kNoHovered = 0xE06060;
constexpr uint32_t kOk = 0x3050A0, kOkHovered = 0x6080E0;
constexpr int kYesX = 220, kNoX = 420, kButtonsY = 290;  // the buttons' middles
constexpr uint32_t kAfterNo = 0x806020;                  // the background the script shows next

std::vector<uint8_t> Framed(int width, int height, uint32_t inside, uint32_t edge) {
  return PictureOf(width, height, [&](int x, int y) {
    bool on_edge = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
    return 0xFF000000u | (on_edge ? edge : inside);
  });
}

void AddDialogPictures(E2eTitle& title) {
  title.AddPicture("sys_panel", 400, 160, Framed(400, 160, 0x202838, 0xA0C0E0));
  for (auto [name, colour] : {std::pair{"sys_panel_y1", kYes},
                              {"sys_panel_y2", kYesHovered},
                              {"sys_panel_n1", kNo},
                              {"sys_panel_n2", kNoHovered},
                              {"sys_panel_o1", kOk},
                              {"sys_panel_o2", kOkHovered}}) {
    title.AddPicture(name, 80, 28, Framed(80, 28, colour, 0xF0F0F0));
  }
  title.AddFlatPicture("BG_NEXT", 640, 480, kAfterNo);
  title.PackPictures();
}

// EXITGAME over the first background; the script goes on to another one.
class ExitGameTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDialogPictures(*title_);
    title_.SetScript("@BG BG01,0\n@EXITGAME\n@BG BG_NEXT,0\n@SLEEP 30000\n");
  }
  Title title_;
};

TEST_F(ExitGameTitle, TheQuestionGrowsHoversAndNoLetsTheScriptGoOn) {
  title_->WriteInput("20 move " + std::to_string(kYesX) + " " + std::to_string(kButtonsY) + "\n" +
                     Click(30, kNoX, kButtonsY));
  ProcessRun run = title_->Play({"--headless", "--input", "input.txt", "--frames", "40", "--shot",
                                 "3:growing.png", "--shot", "12:panel.png", "--shot",
                                 "22:hover.png", "--shot", "40:after.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_->CompareShot("growing.png", "confirm_exit_growing"), "");
  EXPECT_EQ(title_->CompareShot("panel.png", "confirm_exit_panel"), "");
  DecodedImage panel = title_->Shot("panel.png");
  EXPECT_EQ(ShotPixel(panel, kYesX, kButtonsY), kYes);
  EXPECT_EQ(ShotPixel(panel, kNoX, kButtonsY), kNo);
  DecodedImage hover = title_->Shot("hover.png");
  EXPECT_EQ(ShotPixel(hover, kYesX, kButtonsY), kYesHovered);
  EXPECT_EQ(ShotPixel(hover, kNoX, kButtonsY), kNo);
  DecodedImage after = title_->Shot("after.png");
  EXPECT_EQ(ShotPixel(after, 320, 240), kAfterNo) << "no dialog, and the script went on";
}

TEST_F(ExitGameTitle, YesEndsTheRunInTheFrameOfTheClick) {
  title_->WriteInput(Click(30, kYesX, kButtonsY));
  ProcessRun run = title_->Play(
      {"--headless", "--input", "input.txt", "--frames", "100", "--shot", "100:late.png"});
  EXPECT_NE(run.status, 0) << "the late shot is missing";
  // Input of frame 30 arrives in the 31st frame, which is the last one.
  EXPECT_TRUE(run.output.find("the run ended after frame 31\n") != std::string::npos) << run.output;
}

// SETNAME for the first name, then a page that shows it.
class NameEntryTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDialogPictures(*title_);
    title_.SetScript("@BG BG01,0\n@SETNAME 名前を入力,0\n[S 255]＄０さん。\n");
  }

  std::string Registry() {
    std::ifstream file(title_->Work() / "config/zolt/registry.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  Title title_;
};

TEST_F(NameEntryTitle, AFullWidthNameIsSavedAndShownAlsoInTheNextRun) {
  title_->WriteInput("5 text 山田ソ表\n6 key Return\n");
  ProcessRun run = title_->Play({"--headless", "--input", "input.txt", "--frames", "30", "--shot",
                                 "6:entry.png", "--shot", "30:page.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_->CompareShot("entry.png", "name_entry_dialog"), "");
  EXPECT_EQ(title_->CompareShot("page.png", "name_entry_page"), "");
  // Both 0x5C trail bytes (ソ 83 5C, 表 95 5C) are escaped in the file.
  EXPECT_NE(Registry().find("NAME1=" + Sjis("山田") + "\x83%5C\x95%5C\n"), std::string::npos)
      << Registry();

  // The next run reads the name back; a right click cancels the question and keeps it.
  title_->WriteInput("5 click right 320 240\n");
  run = title_->Play(
      {"--headless", "--input", "input.txt", "--frames", "30", "--shot", "30:again.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_->CompareShot("again.png", "name_entry_page"), "");
}

TEST_F(NameEntryTitle, AHalfWidthNameIsRefusedAndTheFieldEmptied) {
  title_->WriteInput("5 text ab\n6 key Return\n10 text 山田\n12 key Return\n");
  ProcessRun run = title_->Play(
      {"--headless", "--input", "input.txt", "--frames", "30", "--shot", "9:refused.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  DecodedImage refused = title_->Shot("refused.png");
  EXPECT_EQ(ShotPixel(refused, 420, 290), kOk) << "the dialog stays open";
  EXPECT_NE(Registry().find("NAME1=" + Sjis("山田") + "\n"), std::string::npos) << Registry();
}

// A 640 x 480 title on black with a message window whose only quick button is the quick save
// (44 x 18 at (400, 444)), quick saves on page 2, and a white 200 x 100 panel: the toast's
// alpha is the red of a panel pixel.
TEST(QuickSaveToast, FadesInAndOutAgainstTheAlphaTable) {
  E2eTitle title;
  title.WriteConfig(
      "game_name = toast\nwindow_title = toast\nregistry_key = ZoltToastE2e\n"
      "registry_section = Title\nscreen_size_preset = 0\nbase_font_size = 20\n"
      "text_window = 24, 30, 22, 3, 0, 0, 20, 330, 560, 100, 20, 24\n"
      "quick_button_x = 0, 0, 0, 0, 380\nquick_button_y = 0, 0, 0, 0, 114\n"
      "save_columns = 2\nsave_rows = 1\nsave_pages = 2\nquick_save_page = 2\n");
  title.AddFlatPicture("BLACK", 640, 480, 0x000000);
  title.AddFlatPicture("sys_tw", 600, 140, 0x141830);
  for (const char* name : {"SYS_QB05A", "SYS_QB05B", "SYS_QB05C"}) {
    title.AddFlatPicture(name, 44, 18, 0x808080);
  }
  title.AddFlatPicture("sys_panel", 200, 100, 0xFFFFFF);
  title.PackPictures();
  title.AddSource("_start", "!S1=1\n@BG BLACK,0\n[S 255]待つ。\n");
  title.PackScripts();
  // Input of frame 19 arrives in frame 20, whose drawing is the toast's first frame; the toast
  // opens only when the quick save was made.
  title.WriteInput("19 click left 422 453\n");
  const int kToastFrames[] = {1, 8, 24, 32};
  std::vector<std::string> args = {"--headless", "--input", "input.txt", "--frames", "60"};
  for (int k : kToastFrames) {
    args.insert(args.end(),
                {"--shot", std::to_string(19 + k) + ":toast" + std::to_string(k) + ".png"});
  }
  ProcessRun run = title.Play(args);
  ASSERT_EQ(run.status, 0) << run.output;
  for (int k : kToastFrames) {
    const int alpha = k < 8 ? 32 * k : k < 24 ? 255 : k < 32 ? 1023 - 32 * k : 0;
    DecodedImage shot = title.Shot("toast" + std::to_string(k) + ".png");
    EXPECT_EQ(ShotPixel(shot, 225, 195), static_cast<uint32_t>(alpha) * 0x010101) << k;
  }
}

// A title without "_start": the message box is the last picture before the (absent) first frame.
TEST(StartupMessage, AMissingStartScriptShowsItsBoxAndEnds) {
  E2eTitle title;
  title.WriteConfig();
  title.AddSource("other", "@END\n");
  title.PackScripts();
  ProcessRun run = title.Play({"--headless", "--frames", "3", "--shot", "0:box.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "zolt: 起動に必要なファイルがみつかりません。 (no script archive holds _start)\n");
  EXPECT_EQ(title.CompareShot("box.png", "startup_message_box"), "");
}

// Shift held at start: the two-line message, 30 + 2 x 15 above the middle and 2 x 15 + 50 below.
TEST(StartupMessage, ShiftHeldShowsTheTwoLineBox) {
  E2eTitle title;
  title.WriteConfig();
  title.AddSource("_start", "@END\n");
  title.PackScripts();
  title.WriteInput("0 keydown Left Shift\n");
  ProcessRun run =
      title.Play({"--headless", "--input", "input.txt", "--frames", "3", "--shot", "0:shift.png"});
  EXPECT_EQ(run.status, 0) << run.output;
  DecodedImage box = title.Shot("shift.png");
  int grey_rows = 0;
  int first = -1;
  for (int y = 0; y < box.height; ++y) {
    if (ShotPixel(box, 60, y) != 0x808080) continue;
    if (first < 0) first = y;
    ++grey_rows;
  }
  EXPECT_EQ(first, 300 - 60);
  EXPECT_EQ(grey_rows, 140);
  EXPECT_EQ(title.CompareShot("shift.png", "startup_shift_box"), "");
}

}  // namespace
