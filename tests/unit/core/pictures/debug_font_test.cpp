/*
 * Tests the debug font: how single-byte and double-byte Shift JIS codes map to atlas slots, that
 * glyph cells are rendered only on first request, and that they take memory only where rendered.
 * It also tests drawing into ARGB soft images: colour masking, clipping, skipping other image
 * kinds, the width limit on text and characters drawn at the message size. The helpers read pixels
 * through GetSoftImagePixels and glyph cells through DebugGlyphCell, one grey byte per pixel.
 */
#include "core/pictures/debug_font.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "core/pictures/glyph_canvas.h"
#include "platform/soft_image.h"

namespace {

// Row y starts at y × width in the image's 32-bit pixels.
uint32_t PixelAt(int image, int x, int y) {
  int width = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, nullptr);
  return pixels[y * width + x];
}

// Counts the non-zero grey bytes of a code's cell.
int InkedPixels(uint16_t code) {
  const uint8_t* cell = DebugGlyphCell(code);
  int count = 0;
  for (int i = 0; i < kDebugGlyphBytes; ++i) count += cell[i] != 0;
  return count;
}

// A column of the image that holds no ink from row 0 to row 15.
bool ColumnBlank(int image, int x) {
  for (int y = 0; y < kDebugGlyphSize; ++y) {
    if (PixelAt(image, x, y) != 0) return false;
  }
  return true;
}

// Checks the 8 columns of one half-width column starting at x.
bool CellBlank(int image, int x) {
  for (int column = 0; column < 8; ++column) {
    if (!ColumnBlank(image, x + column)) return false;
  }
  return true;
}

}  // namespace

TEST(DebugFont, SlotsOfSingleAndDoubleByteCodes) {
  const struct {
    uint16_t code;
    int slot;
  } cases[] = {
      {32, 0},
      {'A', 33},
      {223, 191},
      {0x8140, 192},
      {0x81FC, 380},
      {0x9F40, 192 + 30 * 189},
      {0xE040, 192 + 31 * 189},
      {0xEFFC, 192 + 47 * 189 - 1},
      {31, -1},
      {224, -1},
      {0x813F, -1},
      {0x81FD, -1},
      {0xA040, -1},
      {0xF040, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(DebugGlyphSlot(c.code), c.slot) << std::hex << c.code;
}

TEST(DebugFont, RendersTheCharactersOfItsRangesAndLeavesTheRestBlank) {
  // Before the atlas is built there is no cell at all.
  EXPECT_EQ(DebugGlyphCell('A'), nullptr);
  BuildDebugFontAtlas();
  EXPECT_GT(InkedPixels('A'), 10);
  EXPECT_GT(InkedPixels(CharCode(Sjis("あ"), 0)), 20);
  EXPECT_GT(InkedPixels(CharCode(Sjis("ｱ"), 0)), 5);
  EXPECT_GT(InkedPixels(CharCode(Sjis("漢"), 0)), 20);
  EXPECT_EQ(InkedPixels(' '), 0);
  // These codes have slots in the single-byte range but render blank, as does trail byte 0x7F.
  for (uint16_t code : {127, 140, 160}) EXPECT_EQ(InkedPixels(code), 0) << code;
  EXPECT_EQ(InkedPixels(0x817F), 0);
  EXPECT_EQ(DebugGlyphCell(0xF040), nullptr);
  // Building the atlas leaves the work bitmap's font set to this name.
  EXPECT_EQ(gWorkBitmap->Canvas().font.name, Sjis("ＭＳ ゴシック"));
}

// Building alone renders nothing, and asking for an out-of-range code renders nothing either; only
// a real glyph fills the atlas.
TEST(DebugFont, HoldsNoGlyphCellsUntilTheFirstIsAskedFor) {
  BuildDebugFontAtlas();
  EXPECT_TRUE(gDebugFontAtlas.Empty());
  EXPECT_EQ(DebugGlyphCell(0xF040), nullptr);
  EXPECT_TRUE(gDebugFontAtlas.Empty());
  EXPECT_GT(InkedPixels('A'), 10);
  EXPECT_FALSE(gDebugFontAtlas.Empty());
}

// The cells of the whole atlas take memory only where glyphs were rendered: a few digits drawn
// hold a page or two, not the cells of every double-byte character.
TEST(DebugFont, RenderedGlyphsHoldOnlyTheirCells) {
  // mincore marks each page of the span that is resident with bit 0. The span runs from the page
  // holding slot 0's cell to the end of the last slot's cell. After five single-byte glyphs, at
  // most 3 pages may be resident.
  BuildDebugFontAtlas();
  for (uint16_t code : {'0', '1', '2', '/', '%'}) EXPECT_GT(InkedPixels(code), 0) << code;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<uintptr_t>(DebugGlyphCell(' ')) / page * page;
  const size_t bytes = static_cast<size_t>(DebugGlyphSlot(0xEFFC) + 1) * kDebugGlyphBytes;
  const size_t pages =
      (reinterpret_cast<uintptr_t>(DebugGlyphCell(' ')) + bytes - first + page - 1) / page;
  std::vector<unsigned char> resident(pages);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(first), pages * page, resident.data()), 0);
  EXPECT_LE(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }),
            3);
}

// The fill gives the background pixel 0x04010203. Grey g times 0x01010101 repeats g into all four
// bytes, and masking with 0xFFFFFF00 drops the low byte, so grey 0x80 becomes 0x80808000.
TEST(DebugFont, GlyphGreyIsMaskedByTheColourAndBlankPixelsStay) {
  BuildDebugFontAtlas();
  int image = MakeARGB8ColorSoftImage(40, 40);
  FillSoftImage(image, 1, 2, 3, 4);
  const uint32_t colour = 0xFFFFFF00;
  DrawDebugChar('W', colour, 5, image, 6);
  const uint8_t* cell = DebugGlyphCell('W');
  for (int row = 0; row < kDebugGlyphSize; ++row) {
    for (int column = 0; column < kDebugGlyphSize; ++column) {
      uint32_t grey = cell[row * kDebugGlyphSize + column];
      uint32_t expected = grey != 0 ? (grey * 0x01010101u) & colour : 0x04010203u;
      ASSERT_EQ(PixelAt(image, 5 + column, 6 + row), expected) << column << "," << row;
    }
  }
  // The pixel just left of the cell keeps the background.
  EXPECT_EQ(PixelAt(image, 4, 6), 0x04010203u);
}

// A cell at (4, 4) in an 8 × 8 image inks only the lower right, and one at (−10, −10) reaches in
// at the top left. A palette image is left unchanged, and image -1 is only expected not to fail.
TEST(DebugFont, CellsClipToTheImageAndSkipOtherImages) {
  BuildDebugFontAtlas();
  const uint16_t block = CharCode(Sjis("■"), 0);
  int image = MakeARGB8ColorSoftImage(8, 8);
  DrawDebugChar(block, 0xFFFFFFFF, 4, image, 4);
  EXPECT_NE(PixelAt(image, 7, 7), 0u);
  EXPECT_EQ(PixelAt(image, 3, 3), 0u);
  int corner = MakeARGB8ColorSoftImage(8, 8);
  DrawDebugChar(block, 0xFFFFFFFF, -10, corner, -10);
  EXPECT_NE(PixelAt(corner, 0, 0), 0u);
  EXPECT_EQ(PixelAt(corner, 7, 7), 0u);
  int pal = MakePAL8ColorSoftImage(4, 4);
  DrawDebugChar(block, 0xFFFFFFFF, 0, pal, 0);
  EXPECT_EQ(static_cast<uint8_t*>(GetImageAddressSoftImage(pal))[0], 0);
  DrawDebugChar(block, 0xFFFFFFFF, 0, -1, 0);
}

TEST(DebugFont, TextTakesWidthOverEightLessTwoBytesInHalfColumns) {
  BuildDebugFontAtlas();
  const std::string kanji = Sjis("■");
  int image = MakeARGB8ColorSoftImage(200, 16);
  DrawDebugText("HH" + kanji + "HHHHHHHH", 0, 0, image, 0xFFFFFFFF, 80);
  // 8 bytes: H H ■ H H H H, at columns 0, 1, 2 (two wide), 4, 5, 6, 7.
  for (int column : {0, 1, 4, 5, 6, 7}) EXPECT_FALSE(CellBlank(image, column * 8)) << column;
  EXPECT_FALSE(CellBlank(image, 3 * 8));  // the right half of ■
  for (int column : {8, 9, 10}) EXPECT_TRUE(CellBlank(image, column * 8)) << column;

  // A width of 16 gives 16 / 8 − 2 = 0 bytes, so nothing is drawn.
  int narrow = MakeARGB8ColorSoftImage(64, 16);
  DrawDebugText("HHH", 0, 0, narrow, 0xFFFFFFFF, 16);
  for (int x = 0; x < 64; x += 8) EXPECT_TRUE(CellBlank(narrow, x));
}

TEST(DebugFont, SizedCharactersUseTheMessageSizeInTheirCell) {
  BuildDebugFontAtlas();
  gFontMetrics.base_size = 24;
  int image = MakeARGB8ColorSoftImage(100, 100);
  DrawDebugSizedChar(CharCode(Sjis("■"), 0), 0xFF00FF00, 10, 20, image, 10);
  // The cell is 32 x 40 at (10, 10); the 24-pixel glyph inks only green, inside the cell.
  int inked = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      uint32_t pixel = PixelAt(image, x, y);
      if (pixel == 0) continue;
      ++inked;
      // Colour 0xFF00FF00 keeps only alpha and green, so the other two bytes must stay 0.
      EXPECT_EQ(pixel & 0x00FF00FFu, 0u);
      EXPECT_TRUE(x >= 10 && x < 42 && y >= 10 && y < 50) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 300);

  int text = MakeARGB8ColorSoftImage(100, 40);
  DrawDebugSizedText("." + Sjis("■"), 0, 0, 30, text, 0xFFFFFFFF);
  // "■" is the second character: column 1, at 30 x 1 x 2 / 3 = 20.
  EXPECT_NE(PixelAt(text, 25, 12), 0u);
  // The atlas glyphs still come out in the debug font afterwards.
  EXPECT_EQ(gWorkBitmap->Canvas().font.size, 24);
  EXPECT_LT(InkedPixels(CharCode(Sjis("■"), 0)), kDebugGlyphBytes);
}
