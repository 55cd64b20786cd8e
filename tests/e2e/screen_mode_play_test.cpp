// The screen modes played headless on a 1920 x 1080 desktop: the W key maximises a 4:3 title into
// a 16:9 borderless window with black bars and back, where the pointer at the top edge drops the
// menu bar in, and a title stored in full screen starts in the 16:9 display mode and stays stored
// so.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/sjis.h"
#include "e2e_title.h"
#include "platform/image_file.h"

namespace {

constexpr uint32_t kBackground = 0x204080;

std::string ScreenTitleFields(int preset) {
  std::string fields = E2eTitle::DefaultFields();
  fields.replace(fields.find("screen_size_preset = 1"), 22,
                 "screen_size_preset = " + std::to_string(preset));
  return fields + "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n";
}

void WriteScene(E2eTitle& title, int width, int height) {
  title.AddFlatPicture("BASE", width, height, kBackground);
  title.AddFlatPicture("CHA", 100, 300, 0xE02020);
  title.PackPictures();
  title.AddSource("_start", "@BG BASE,0\n@SPR CHA,0\n一頁目。\n二頁目。\n");
  title.PackScripts();
}

std::string Registry(const E2eTitle& title) {
  std::ifstream file(title.Work() / "config/zolt/registry.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(ScreenModePlay, TheWKeyMaximisesWithBarsAndReturns) {
  E2eTitle title;
  title.WriteConfig(ScreenTitleFields(1));
  WriteScene(title, 800, 600);
  // The pointer stays off the top edge, where the menu bar would drop in.
  title.WriteInput("20 move 400 300\n30 key W\n45 click left 60 300\n60 key W\n");
  ProcessRun run = title.Play({"--headless", "--input", "input.txt", "--frames", "80", "--shot",
                               "25:window.png", "--shot", "40:maximised.png", "--shot",
                               "55:clicked.png", "--shot", "75:back.png"});
  ASSERT_EQ(run.status, 0) << run.output;

  DecodedImage window = title.Shot("window.png");
  DecodedImage maximised = title.Shot("maximised.png");
  ASSERT_EQ(window.width, 800);
  ASSERT_EQ(maximised.width, 1067);
  ASSERT_EQ(maximised.height, 600);
  EXPECT_EQ(title.CompareShot("maximised.png", "screen_mode_maximised"), "");
  for (int x : {0, 132, 933, 1066}) EXPECT_EQ(ShotPixel(maximised, x, 300), 0u) << x;
  for (int y : {0, 200, 599}) {
    for (int x = 0; x < 800; x += 7) {
      ASSERT_EQ(ShotPixel(maximised, 133 + x, y), ShotPixel(window, x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(Differences(title.Shot("clicked.png"), maximised), 0)
      << "a click in a bar does nothing";
  EXPECT_EQ(Differences(title.Shot("back.png"), window), 0);
  EXPECT_NE(Registry(title).find("CFG_SCR=0"), std::string::npos);
}

// The bar's sixth item, "ウィンドウ", lies from 600 to 720 pixels into the game screen.
TEST(ScreenModePlay, MaximisedTheTopEdgeDropsTheMenuBarWhoseWindowItemReturnsToAWindow) {
  E2eTitle title;
  title.WriteConfig(ScreenTitleFields(1));
  WriteScene(title, 800, 600);
  title.WriteInput(
      "20 move 400 300\n30 key W\n45 move 400 5\n55 move 783 10\n65 click left 783 10\n");
  ProcessRun run = title.Play({"--headless", "--input", "input.txt", "--frames", "100", "--shot",
                               "25:window.png", "--shot", "40:maximised.png", "--shot",
                               "50:bar.png", "--shot", "60:hovered.png", "--shot", "95:back.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  DecodedImage maximised = title.Shot("maximised.png");
  DecodedImage bar = title.Shot("bar.png");
  ASSERT_EQ(bar.width, 1067);
  EXPECT_EQ(title.CompareShot("bar.png", "screen_mode_menu_bar"), "");
  for (int x : {0, 132, 933}) EXPECT_EQ(ShotPixel(bar, x, 10), 0u) << "the bars stay black";
  for (int x = 133; x < 933; x += 5) {
    ASSERT_EQ(ShotPixel(bar, x, 30), ShotPixel(maximised, x, 30)) << "below the bar: " << x;
  }
  EXPECT_GT(Differences(bar, maximised), 800 * 10) << "the bar covers the top 24 rows";
  EXPECT_EQ(ShotPixel(title.Shot("hovered.png"), 133 + 660, 2), 0x3030C0u)
      << "the window item hovered";
  DecodedImage back = title.Shot("back.png");
  ASSERT_EQ(back.width, 800);
  EXPECT_EQ(Differences(back, title.Shot("window.png")), 0);
  EXPECT_NE(Registry(title).find("CFG_SCR=0"), std::string::npos);
}

TEST(ScreenModePlay, AStoredFullScreenStartsThereAndStaysStored) {
  E2eTitle title;
  title.WriteConfig(ScreenTitleFields(2));
  WriteScene(title, 1024, 768);
  title.SetRegistry("Software\\ZoltE2e\\Title", "CFG_SCR=1\n");
  title.WriteInput("1 move 600 400\n");  // off the top edge, where the menu bar would drop in
  ProcessRun run =
      title.Play({"--headless", "--input", "input.txt", "--frames", "30", "--shot", "25:full.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  DecodedImage full = title.Shot("full.png");
  ASSERT_EQ(full.width, 1366);
  ASSERT_EQ(full.height, 768);
  for (int x : {0, 170, 171 + 1024, 1365}) EXPECT_EQ(ShotPixel(full, x, 10), 0u) << x;
  EXPECT_EQ(ShotPixel(full, 171, 10), kBackground);
  EXPECT_EQ(ShotPixel(full, 171 + 1023, 10), kBackground);
  EXPECT_NE(Registry(title).find("CFG_SCR=1"), std::string::npos);
}

// The player's face chosen in the font picker lacks simplified Chinese (IPAゴシック has none):
// the bar still shows all six labels, each item cell holding its text over the bar's grey.
TEST(ScreenModePlay, TheMenuBarShowsEveryLabelWhateverFaceThePlayerChose) {
  E2eTitle title;
  title.WriteConfig(ScreenTitleFields(2));
  WriteScene(title, 1024, 768);
  title.SetRegistry("Software\\ZoltE2e\\Title",
                    "CFG_SCR=1\nFONT_NAME=" + Sjis("IPAゴシック") + "\n");
  title.WriteInput("20 move 600 5\n");
  ProcessRun run =
      title.Play({"--headless", "--input", "input.txt", "--frames", "30", "--shot", "28:bar.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  DecodedImage bar = title.Shot("bar.png");
  ASSERT_EQ(bar.width, 1366);
  for (int item = 0; item < 6; ++item) {
    int ink = 0;
    for (int y = 4; y < 22; ++y) {
      for (int x = 16; x < 106; ++x) ink += ShotPixel(bar, 171 + 120 * item + x, y) != 0xC0C0C0u;
    }
    EXPECT_GT(ink, 30) << "item " << item + 1;
  }
}

}  // namespace
