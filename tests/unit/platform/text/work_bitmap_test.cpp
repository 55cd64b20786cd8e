/*
 * Exercises the work bitmap's canvas: FillRect fills with the brush colour, clipped to the bitmap,
 * and TextOut draws a string in the canvas font's face, size and colour. InkOf scans the four-byte
 * pixels after each drawing. DebugCanvas sets the canvas up the way the debug font does before
 * TextOut is called.
 */
#include "platform/work_bitmap.h"

#include <gtest/gtest.h>

#include "common/sjis.h"

namespace {

struct Ink {
  int pixels = 0;
  int right = -1;   // last inked column
  int bottom = -1;  // last inked row
  uint8_t brightest = 0;
  bool grey = true;  // every pixel has equal blue, green and red
};

// Counts a pixel as inked only when its first byte is non-zero, so a colour shows only if its low
// byte is set; grey is checked over every pixel, inked or not.
Ink InkOf(TBitmap& bitmap) {
  Ink ink;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint8_t* pixel = row + x * 4;
      ink.grey = ink.grey && pixel[0] == pixel[1] && pixel[1] == pixel[2];
      if (pixel[0] == 0) continue;
      ++ink.pixels;
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
      ink.brightest = std::max(ink.brightest, pixel[0]);
    }
  }
  return ink;
}

// The debug font's set-up: white "ＭＳ ゴシック" on black at 12 points (16 pixels).
TBitmap& DebugCanvas(TBitmap& bitmap) {
  bitmap.Canvas().font.name = Sjis("ＭＳ ゴシック");
  bitmap.Canvas().font.size = 12;
  bitmap.Canvas().font.color = 0xFFFFFF;
  bitmap.Canvas().brush_color = 0x000000;
  bitmap.Canvas().FillRect(0, 0, 16, 16);
  return bitmap;
}

}  // namespace

TEST(WorkBitmap, StartsBlackAndFillsWithTheBrushClipped) {
  TBitmap bitmap(256, 256);
  EXPECT_EQ(bitmap.Width(), 256);
  EXPECT_EQ(bitmap.Height(), 256);
  EXPECT_EQ(InkOf(bitmap).pixels, 0);
  bitmap.Canvas().brush_color = 0x102030;
  // The rectangle's right and bottom are exclusive, so it clips to columns 250..255 of rows 0 and
  // 1, and column 249 and row 2 stay black. The brush 0x102030 lands as the bytes 0x30, 0x20,
  // 0x10, with the fourth byte left at 0.
  bitmap.Canvas().FillRect(250, -5, 300, 2);
  EXPECT_EQ(bitmap.ScanLine(0)[255 * 4 + 0], 0x30);
  EXPECT_EQ(bitmap.ScanLine(0)[255 * 4 + 1], 0x20);
  EXPECT_EQ(bitmap.ScanLine(1)[250 * 4 + 2], 0x10);
  EXPECT_EQ(bitmap.ScanLine(1)[250 * 4 + 3], 0);
  EXPECT_EQ(bitmap.ScanLine(1)[249 * 4], 0);
  EXPECT_EQ(bitmap.ScanLine(2)[250 * 4], 0);
}

TEST(WorkBitmap, TextOutDrawsAGlyphInsideItsCell) {
  for (const char* character : {"漢", "A"}) {
    TBitmap bitmap(256, 256);
    DebugCanvas(bitmap).Canvas().TextOut(0, 0, Sjis(character));
    Ink ink = InkOf(bitmap);
    EXPECT_GT(ink.pixels, 10) << character;
    EXPECT_EQ(ink.brightest, 255) << character;
    EXPECT_TRUE(ink.grey) << character;
    // The 16-pixel font's glyphs stay within the debug font's 16 × 16 cell.
    EXPECT_LT(ink.right, 16) << character;
    EXPECT_LT(ink.bottom, 16) << character;
  }
}

TEST(WorkBitmap, TextOutTintsWithTheFontColourAndKeepsTheFourthByte) {
  TBitmap bitmap(64, 64);
  bitmap.Canvas().brush_color = 0x000000;
  bitmap.Canvas().font.name = Sjis("ＭＳ 明朝");
  bitmap.Canvas().font.size = 24;
  bitmap.Canvas().font.color = 0xFF0000;
  // Red 0xFF0000 lands only in each pixel's third byte, and the loop below requires the first,
  // second and fourth bytes to stay zero.
  bitmap.Canvas().TextOut(0, 0, Sjis("漢字"));
  int red = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint8_t* pixel = bitmap.ScanLine(y) + x * 4;
      EXPECT_EQ(pixel[0], 0);
      EXPECT_EQ(pixel[1], 0);
      EXPECT_EQ(pixel[3], 0);
      red += pixel[2] != 0;
    }
  }
  EXPECT_GT(red, 50);
}

TEST(WorkBitmap, TextOutClipsAtEveryEdge) {
  for (auto [x, y] : {std::pair{-8, -8}, {250, 250}, {-1000, 0}, {0, 1000}, {2147483000, 0}}) {
    TBitmap bitmap(256, 256);
    DebugCanvas(bitmap).Canvas().TextOut(x, y, Sjis("漢字かな"));
    Ink ink = InkOf(bitmap);
    // "漢字かな" is four 16-pixel cells, 64 wide and 16 high, so ink shows only when that box overlaps
    // the 256 × 256 bitmap; an x near the int maximum must draw nothing.
    bool visible = x > -64 && x < 256 && y > -16 && y < 256;
    EXPECT_EQ(ink.pixels > 0, visible) << x << "," << y;
  }
}
