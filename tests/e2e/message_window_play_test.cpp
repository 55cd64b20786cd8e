// The message window's quick buttons used with the mouse as a player would: the hover picture,
// hiding the window and bringing it back, auto and skip through three pages, and the panic
// picture with and without its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "message_title.h"

namespace {

using Title = MessageTitle;

// Three pages shown at once ([S 255]), told apart by the colour of their text.
constexpr const char* kPages =
    "@BG BG01,0\n"
    ">＄０\n"
    "[S 255][C F00]一ページ目。\n"
    "[S 255][C 0F0]二ページ目。\n"
    "[S 255][C 00F]三ページ目。\n"
    "@END\n";
constexpr uint32_t kPanicColour = 0xC8B496;

// The page whose text colour shows in the window's text area: 1 red, 2 green, 3 blue, 0 none.
int PageShown(const DecodedImage& shot) {
  int counts[4] = {};
  for (int y = Title::kWindowY + 24; y < Title::kWindowY + 110; ++y) {
    for (int x = Title::kWindowX + 20; x < Title::kWindowX + 580; ++x) {
      uint32_t p = ShotPixel(shot, x, y);
      int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      if (r > 200 && g < 60 && b < 60) ++counts[1];
      if (g > 200 && r < 60 && b < 60) ++counts[2];
      if (b > 200 && r < 60 && g < 60) ++counts[3];
    }
  }
  int shown = 0;
  for (int page = 1; page <= 3; ++page) {
    if (counts[page] > 20) shown = shown == 0 ? page : -1;
  }
  return shown;
}

// The colour in the middle of quick button n.
uint32_t ButtonColour(const DecodedImage& shot, int n) {
  return ShotPixel(shot, Title::ButtonX(n) + Title::kButtonWidth / 2,
                   Title::ButtonY(n) + Title::kButtonHeight / 2);
}

std::string Click(int frame, int n) {
  return std::to_string(frame) + " click left " +
         std::to_string(Title::ButtonX(n) + Title::kButtonWidth / 2) + " " +
         std::to_string(Title::ButtonY(n) + Title::kButtonHeight / 2) + "\n";
}

// The largest difference of one channel between two colours.
int ChannelDistance(uint32_t a, uint32_t b) {
  int distance = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    distance = std::max(distance, std::abs(static_cast<int>(a >> shift & 0xFF) -
                                           static_cast<int>(b >> shift & 0xFF)));
  }
  return distance;
}

bool AllBackground(const DecodedImage& shot) {
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (ShotPixel(shot, x, y) != Title::kBackground) return false;
    }
  }
  return true;
}

// A 640 x 480 24-bit BMP of one colour (0xRRGGBB).
void WriteFlatBmp(const std::filesystem::path& path, uint32_t rgb) {
  constexpr int kWidth = 640, kHeight = 480;
  constexpr uint32_t kPixelBytes = kWidth * kHeight * 3;
  std::vector<uint8_t> bmp = {'B', 'M'};
  auto put = [&bmp](uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) bmp.push_back(static_cast<uint8_t>(value >> (8 * k)));
  };
  put(54 + kPixelBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(kWidth, 4);
  put(kHeight, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(kPixelBytes, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (uint32_t i = 0; i < kWidth * kHeight; ++i) put(rgb, 3);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
}

std::vector<std::string> PlayArgs(int frames, const std::vector<int>& shots) {
  std::vector<std::string> args = {"--headless", "--input", "input.txt", "--frames",
                                   std::to_string(frames)};
  for (int frame : shots) {
    args.insert(args.end(),
                {"--shot", std::to_string(frame) + ":f" + std::to_string(frame) + ".png"});
  }
  return args;
}

DecodedImage Frame(Title& title, int frame) {
  return title->Shot("f" + std::to_string(frame) + ".png");
}

// A line of the input acts in the frame after it. Hover over skip; hide with button 2 (1000 ms:
// 1000 / 60 = 16 frames of fade, 11..26); a click anywhere shows it again (500 ms: 8 frames,
// 41..48), the quick buttons hit-tested again once it is shown; then the panic picture until a
// click.
TEST(MessageWindowPlay, HoverHidePanic) {
  Title title;
  title.SetScript(kPages);
  WriteFlatBmp(title->Folder() / "PANIC.BMP", kPanicColour);
  title->WriteInput("5 move " + std::to_string(Title::ButtonX(1) + 5) + " " +
                    std::to_string(Title::ButtonY(1) + 5) + "\n" + Click(10, 2) +
                    "40 click left 300 200\n" + Click(60, 16) + "80 click left 300 200\n");
  ProcessRun run = title->Play(PlayArgs(90, {5, 6, 25, 26, 47, 48, 49, 61, 80, 82}));
  ASSERT_EQ(run.status, 0) << run.output;

  const DecodedImage page = Frame(title, 5);
  EXPECT_EQ(PageShown(page), 1);
  EXPECT_EQ(ButtonColour(page, 1), Title::kButtonNormal);
  const DecodedImage hover = Frame(title, 6);
  EXPECT_EQ(ButtonColour(hover, 1), Title::kButtonHover);
  EXPECT_EQ(ButtonColour(hover, 2), Title::kButtonNormal);
  EXPECT_EQ(title->CompareShot("f6.png", "message_window_hover"), "");

  EXPECT_FALSE(AllBackground(Frame(title, 25))) << "the fade's 15th frame";
  EXPECT_TRUE(AllBackground(Frame(title, 26))) << "hidden after 16 frames";
  // A pixel of the window's inside: its last fade frame draws the window at 0xFFFF x 200 >> 16,
  // one below the opacity 200 it has after the fade.
  const int x = Title::kWindowX + 10, y = Title::kWindowY + 10;
  EXPECT_GT(ChannelDistance(ShotPixel(Frame(title, 47), x, y), ShotPixel(page, x, y)), 1);
  EXPECT_EQ(ChannelDistance(ShotPixel(Frame(title, 48), x, y), ShotPixel(page, x, y)), 1);
  EXPECT_TRUE(SameShot(Frame(title, 49), page)) << "the page as it was";

  const DecodedImage panic = Frame(title, 61);
  EXPECT_EQ(ShotPixel(panic, 0, 0), kPanicColour);
  EXPECT_EQ(ShotPixel(panic, 320, 400), kPanicColour) << "the panic picture stands alone";
  EXPECT_TRUE(SameShot(Frame(title, 80), panic));
  EXPECT_TRUE(SameShot(Frame(title, 82), page)) << "a click ends the panic screen";
}

// Auto speed 128 from the record: v = 255 - 128, auto factor f = v / 16 + 1 = 8. The click on
// auto while page 1 waits starts a wait of (10 / 15 + 5) x (f + 1) = 45 frames; page 2, 26 bytes
// (27 with the cursor past its end), waits (27 / 15 + 5) x 9 = 54 frames once shown. No other
// input reaches the title.
TEST(MessageWindowPlay, AutoAdvancesByTheAutoWait) {
  Title title;
  title.SetScript(kPages);
  title->WriteInput(Click(10, 4));
  ProcessRun run = title->Play(PlayArgs(115, {11, 55, 56, 57, 110, 111, 112}));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PageShown(Frame(title, 11)), 1);
  EXPECT_EQ(PageShown(Frame(title, 55)), 1) << "the 45th frame of the wait";
  EXPECT_EQ(PageShown(Frame(title, 56)), 0) << "page 1 cleared";
  EXPECT_EQ(PageShown(Frame(title, 57)), 2);
  EXPECT_EQ(PageShown(Frame(title, 110)), 2) << "the 54th frame of page 2";
  EXPECT_EQ(PageShown(Frame(title, 111)), 0);
  EXPECT_EQ(PageShown(Frame(title, 112)), 3);
}

// Skip setting 2 (the record's default here) skips unread pages: one page a frame from the click.
// With setting 0 the skip button is off on an unread line: the press is an ordinary click that
// ends page 1, and nothing skips.
TEST(MessageWindowPlay, SkipByTheSkipSetting) {
  Title title;
  title.SetScript(kPages);
  title->WriteInput(Click(10, 1));
  ProcessRun run = title->Play(PlayArgs(20, {10, 11, 12, 13}));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PageShown(Frame(title, 10)), 1);
  EXPECT_EQ(PageShown(Frame(title, 11)), 1) << "the click's frame";
  EXPECT_EQ(PageShown(Frame(title, 12)), 2);
  EXPECT_EQ(PageShown(Frame(title, 13)), 3);

  Title unread_only({.skip_mode = 0});
  unread_only.SetScript(kPages);
  unread_only->WriteInput(Click(10, 1));
  run = unread_only->Play(PlayArgs(40, {30}));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PageShown(unread_only->Shot("f30.png")), 2);
}

TEST(MessageWindowPlay, PanicWithoutItsPictureKeepsThePage) {
  Title title;
  title.SetScript(kPages);
  title->WriteInput(Click(10, 16));
  ProcessRun run = title->Play(PlayArgs(20, {12}));
  ASSERT_EQ(run.status, 0) << run.output;
  const DecodedImage after = Frame(title, 12);
  EXPECT_EQ(PageShown(after), 1);
  EXPECT_EQ(ButtonColour(after, 16), Title::kButtonHover) << "the pointer still rests on it";
  EXPECT_EQ(ShotPixel(after, 5, 5), Title::kBackground);
}

}  // namespace
