/*
 * Checks the box ShowBlockingMessage draws on an 800 x 600 back buffer. Each test finds the box by
 * walking grey runs along a column and a row from a pixel known to be inside it, then compares the
 * run's start and length with the centred text width plus fixed margins. Frames are compared byte
 * for byte, so two messages that should draw alike must leave identical buffers.
 */
#include "ui/screens/blocking_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/screen_origin.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "platform/back_buffer.h"
#include "platform/default_font.h"
#include "screen_pixel.h"

namespace {

uint32_t PixelAt(int x, int y) {
  return ScreenPixelAt(x, y);
}

constexpr uint32_t kGrey = 0x808080;

// The grey run through (x, y) along a row or a column: its first pixel and its length.
struct GreyLine {
  int start;
  int length;
};

GreyLine GreyRun(int x, int y, bool vertical) {
  PixelView view = GetBackBufferView();
  int limit = vertical ? view.height : view.width;
  int at = vertical ? y : x;
  auto grey = [&](int k) { return vertical ? PixelAt(x, k) == kGrey : PixelAt(k, y) == kGrey; };
  int start = at;
  while (start > 0 && grey(start - 1)) --start;
  int end = at;
  while (end < limit && grey(end)) ++end;
  return {start, end - start};
}

class BlockingMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gScreenWidth = 800;
    gScreenHeight = 600;
    ResizeBackBuffer(800, 600);
  }

  static int Width(const std::string& line) {
    // Widths are measured at size 24, the size the expected box sizes are built on.
    SetFontSize(24);
    return GetDrawStringWidth(line);
  }

  static std::vector<uint8_t> Frame() {
    PixelView view = GetBackBufferView();
    // Copies height times pitch bytes, so padding at the end of each row is compared too.
    return std::vector<uint8_t>(view.pixels,
                                view.pixels + static_cast<size_t>(view.height) * view.pitch);
  }
};

TEST_F(BlockingMessageTest, TwoLineFeedsGiveAThreeLineBox170PixelsHigh) {
  const std::string widest = Sjis("起動に必要なファイルがみつかりません。");
  ShowBlockingMessage(Sjis("一行目\n") + widest + "\nabc");
  const int box_left = (800 - Width(widest)) / 2 - 50;
  GreyLine column = GreyRun(box_left + 2, 300, true);
  // The top is expected at 225 and the height at 170 for three lines.
  EXPECT_EQ(column.start, 300 - 30 - 45);
  EXPECT_EQ(column.length, 170);
  GreyLine row = GreyRun(box_left + 2, column.start + 2, false);
  EXPECT_EQ(row.start, box_left);
  EXPECT_EQ(row.length, Width(widest) + 100);
  // Text is white on the box; the screen around it is cleared to black.
  int white = 0;
  for (int y = column.start; y < column.start + column.length; ++y) {
    for (int x = row.start; x < row.start + row.length; ++x) white += PixelAt(x, y) == 0xFFFFFF;
  }
  EXPECT_GT(white, 100);
  EXPECT_EQ(PixelAt(5, 5), 0u);
}

TEST_F(BlockingMessageTest, TheFifthLineTakesTheRestWithoutItsLineFeeds) {
  ShowBlockingMessage("a\nb\nc\nd\ne\nf\ng");
  std::vector<uint8_t> seven = Frame();
  // Samples 2 pixels inside the left edge, assuming "efg" is the widest line; 230 is the height of
  // five lines.
  GreyLine column = GreyRun(400 - Width("efg") / 2 - 48, 300, true);
  EXPECT_EQ(column.length, 30 + 2 * 75 + 50);
  ShowBlockingMessage("a\nb\nc\nd\nefg");
  EXPECT_EQ(Frame(), seven);
}

TEST_F(BlockingMessageTest, TheBoxSitsOnTheLetterboxedScreen) {
  ResizeBackBuffer(1000, 600);
  gScreenOriginX = 100;
  ShowBlockingMessage("one line");
  const int box_left = 100 + (800 - Width("one line")) / 2 - 50;
  // The row is taken at y 256, one pixel below the box's top at 255, and the box is shifted right
  // by the origin's 100.
  GreyLine row = GreyRun(box_left + 1, 300 - 30 - 15 + 1, false);
  EXPECT_EQ(row.start, box_left);
  EXPECT_EQ(row.length, Width("one line") + 100);
  // The origin is a global, so it is reset for the tests that follow.
  gScreenOriginX = 0;
}

}  // namespace
