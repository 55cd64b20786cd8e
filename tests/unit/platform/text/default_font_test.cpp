/*
 * Checks the built-in text drawing. GetDrawStringWidth measures Shift-JIS strings at the size set
 * by SetFontSize. DrawString inks only its own line of the back buffer, clips at every edge, and
 * ignores the colour's top byte. The last test lays out a two-line box as the blocking message box
 * does, saves it as PNG, decodes it and checks the picture. The font size and back buffer persist
 * between calls, so each drawing test sets both first.
 */
#include "platform/default_font.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/sjis.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "platform/image_file.h"
#include "platform/png_writer.h"

namespace {

// Ink starts as an empty box (left past right), so a blank view reports zero pixels.
struct Ink {
  int pixels = 0;
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  uint8_t brightest = 0;
  bool grey_and_opaque = true;
};

Ink InkOf(const PixelView& view) {
  Ink ink;
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      // Each pixel is four bytes, and rows are pitch bytes apart. Only the first byte decides
      // whether a pixel counts as ink, while grey_and_opaque needs the first three bytes equal and
      // the fourth at 255 everywhere.
      const uint8_t* pixel = view.pixels + y * view.pitch + x * 4;
      ink.grey_and_opaque =
          ink.grey_and_opaque && pixel[0] == pixel[1] && pixel[1] == pixel[2] && pixel[3] == 255;
      if (pixel[0] == 0) continue;
      ++ink.pixels;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
      ink.brightest = std::max(ink.brightest, pixel[0]);
    }
  }
  return ink;
}

}  // namespace

TEST(DefaultFont, WidthFollowsTheFontSize) {
  // Each double-byte character is 16 pixels wide until a size is set. At 24, double-byte
  // characters are 24 wide and single-byte ones 12, so "AB" measures 24.
  EXPECT_EQ(GetDrawStringWidth(Sjis("漢字")), 32);  // 16 pixels until a size is set
  EXPECT_EQ(SetFontSize(24), 0);
  EXPECT_EQ(GetDrawStringWidth(Sjis("漢字")), 48);
  EXPECT_EQ(GetDrawStringWidth("AB"), 24);
  EXPECT_EQ(GetDrawStringWidth(""), 0);
  // Size 0 is refused with -1, and the previous size of 24 stays in force.
  EXPECT_EQ(SetFontSize(0), -1);
  EXPECT_EQ(GetDrawStringWidth(Sjis("漢字")), 48);
}

TEST(DefaultFont, DrawStringInksItsLineOnly) {
  ResizeBackBuffer(200, 100);
  SetFontSize(24);
  EXPECT_EQ(DrawString(10, 20, Sjis("全画面"), 0xFF00FF00), 0);
  Ink green = InkOf(GetBackBufferView());
  EXPECT_FALSE(green.grey_and_opaque);  // the top byte of the colour is ignored, green stays green

  ClearDrawScreen();
  DrawString(10, 20, Sjis("全画面"), 0xFFFFFF);
  Ink ink = InkOf(GetBackBufferView());
  EXPECT_GT(ink.pixels, 100);
  EXPECT_EQ(ink.brightest, 255);
  EXPECT_TRUE(ink.grey_and_opaque);
  EXPECT_GE(ink.left, 10);
  EXPECT_LT(ink.right, 10 + GetDrawStringWidth(Sjis("全画面")));
  EXPECT_GE(ink.top, 20);
  // At size 24 the ink stays within the 32 rows below y.
  EXPECT_LT(ink.bottom, 20 + 32);
}

TEST(DefaultFont, DrawStringClipsAtEveryEdge) {
  ResizeBackBuffer(200, 100);
  SetFontSize(24);
  for (auto [x, y] : {std::pair{-30, -10},
                      {190, 90},
                      {-1000, 40},
                      {40, 1000},
                      {INT_MAX - 5, 0},
                      {0, INT_MAX - 5},
                      {INT_MIN, INT_MIN}}) {
    ClearDrawScreen();
    EXPECT_EQ(DrawString(x, y, Sjis("全画面モード"), 0xFFFFFF), 0);
    // The six full-width characters measure 144 by 32 at size 24, so ink shows exactly when that
    // rectangle overlaps the 200 by 100 buffer. For example, (-30, -10) spans x -30 to 113 and
    // shows. The INT_MAX and INT_MIN positions must draw nothing and still return 0.
    bool visible = x > -144 && x < 200 && y > -32 && y < 100;
    EXPECT_EQ(InkOf(GetBackBufferView()).pixels > 0, visible) << x << "," << y;
  }
}

// Two lines laid out as the blocking message box lays them out (the box 50 pixels wider than the
// widest line on either side), saved for a look at
// build/<preset>/test-output/default_font_text.png.
TEST(DefaultFont, JapaneseLinesRenderIntoAPicture) {
  constexpr int kWidth = 760, kHeight = 240, kLines = 2;
  ResizeBackBuffer(kWidth, kHeight);
  SetFontSize(24);
  const std::string lines[kLines] = {Sjis("全画面モードを解除しました。"),
                                     Sjis("全画面で問題が生じる環境では最大化をご利用ください。")};
  int widest = 0;
  for (const std::string& line : lines) {
    // Every character is double-byte, so the width is half the byte count times 24.
    EXPECT_EQ(GetDrawStringWidth(line), static_cast<int>(line.size()) / 2 * 24);
    widest = std::max(widest, GetDrawStringWidth(line));
  }
  // The box is centred on the widest line with a 50-pixel margin. The 26-character second line
  // measures 624, giving box_left = (760 - 624) / 2 - 50 = 18. The box spans rows 60 to 200, and
  // the lines start at rows 90 and 120.
  int box_left = (kWidth - widest) / 2 - 50;
  DrawBox(box_left, kHeight / 2 - 30 - 15 * kLines, kWidth - box_left,
          kHeight / 2 + 15 * kLines + 50, 0x808080, 1);
  for (int i = 0; i < kLines; ++i) {
    DrawString((kWidth - GetDrawStringWidth(lines[i])) / 2, kHeight / 2 - 15 * kLines + 30 * i,
               lines[i], 0xFFFFFF);
  }
  // ZOLT_BINARY_DIR is the build folder, so the picture lands in its test-output subfolder.
  std::filesystem::path folder = std::filesystem::path(ZOLT_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(folder);
  std::string path = (folder / "default_font_text.png").string();
  ASSERT_TRUE(WritePng(path, GetBackBufferView()));

  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  std::optional<DecodedImage> image = DecodePng(bytes);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, kWidth);
  ASSERT_EQ(image->height, kHeight);
  // Each line: white text, centred, within the width it measured.
  for (int i = 0; i < kLines; ++i) {
    int width = GetDrawStringWidth(lines[i]);
    int white = 0, left = kWidth, right = -1;
    int top = kHeight / 2 - 15 * kLines + 30 * i;
    // Counts pure-white pixels in each line's 30-row band.
    for (int y = top; y < top + 30; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if ((image->pixels[y * kWidth + x] & 0xFFFFFF) != 0xFFFFFF) continue;
        ++white;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    EXPECT_GT(white, 200) << i;
    EXPECT_GE(left, (kWidth - width) / 2) << i;
    EXPECT_LT(right, (kWidth + width) / 2 + 1) << i;
    // The ink starts within 12 pixels of the centred start the measured width gives.
    EXPECT_LT(left - (kWidth - width) / 2, 12) << i;
  }
  // Row 70, two pixels in from the box's left edge, is inside the grey box and above the text.
  // (10, 10) lies outside the box and must stay black.
  EXPECT_EQ(image->pixels[70 * kWidth + box_left + 2] & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(image->pixels[10 * kWidth + 10] & 0xFFFFFF, 0u);
}
