/*
 * Paints glyphs from the font atlas into ARGB soft images and checks the results. The areas
 * covered are a byte counter that skips bracketed tags, single-character drawing with tint and
 * clipping, and left-to-right text that stops at the image edge. Centred text with an optional
 * colour tag and scaled text are covered too. Helpers read pixels back and find inked columns. The
 * fixture builds the atlas before each test so every draw has slots to read.
 */
#include "ui/font/text_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "../message_font_fixture.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/glyph_render.h"

namespace {

// Copies all width x height pixels so two images can be compared with ==.
std::vector<uint32_t> Pixels(int image) {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height);
}

// The leftmost and rightmost inked columns of an image, -1 when blank.
std::pair<int, int> InkedColumns(int image) {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  std::pair<int, int> columns{-1, -1};
  // Scanning column by column means the first inked pixel found gives the leftmost column and the
  // last one the rightmost.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (pixels[y * width + x] == 0) continue;
      if (columns.first < 0) columns.first = x;
      columns.second = x;
    }
  }
  return columns;
}

bool Blank(int image) {
  return InkedColumns(image).first < 0;
}

class TextDrawingTest : public MessageFontTest {
 protected:
  void SetUp() override {
    MessageFontTest::SetUp();
    BuildFontAtlas();
  }
  int NewImage(int width, int height) { return MakeARGB8ColorSoftImage(width, height); }
};

}  // namespace

TEST(MeasureVisibleText, CountsBytesOutsideTags) {
  // Brackets hide single-byte characters only. A double-byte character counts 2 even inside a tag,
  // an unclosed '[' hides everything after it, and a ']' with no opener is counted as text.
  const struct {
    std::string text;
    int count;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {Sjis("赤い"), 4},
      {"[C F00]" + Sjis("赤"), 2},
      {"a[xyz]b", 2},
      {"[" + Sjis("赤") + "]", 2},  // double-byte characters count even inside a tag
      {"a[open", 1},
      {"]a", 2},
      {"a\x82", 2},  // a lone lead byte is a byte of the text
  };
  for (const auto& c : cases) EXPECT_EQ(MeasureVisibleText(c.text), c.count) << c.text;
}

TEST_F(TextDrawingTest, CharacterPixelsAreTheTintedGreyWithTheOutlineAsAlpha) {
  int image = NewImage(60, 60);
  DrawCharToSoftImage(0x8ABF, 0xFF00FF80, 5, image, 7);
  std::vector<uint8_t> planes = SlotOf(0x8ABF);
  std::vector<uint32_t> pixels = Pixels(image);
  int width = gFontMetrics.cell_width;
  for (int row = 0; row < gFontMetrics.cell_height; ++row) {
    for (int column = 0; column < width; ++column) {
      uint32_t grey = planes[static_cast<size_t>(row * width + column)];
      uint32_t outline = planes[PlaneBytes() + static_cast<size_t>(row * width + column)];
      // The tint is a bitwise AND on the grey repeated in each channel, and the outline gives
      // alpha. Grey 0xC0 with tint 0x00FF80 gives 0x00C080. The cell's top-left lands at (5, 7) of
      // the 60-wide image.
      ASSERT_EQ(pixels[static_cast<size_t>((row + 7) * 60 + column + 5)],
                ((grey * 0x010101u) & 0x00FF80u) + (outline << 24));
    }
  }
  // The origin lies outside the cell drawn at (5, 7), so it stays zero.
  EXPECT_EQ(pixels[0], 0u);
}

TEST_F(TextDrawingTest, CharactersAreClippedAndBadCallsDrawNothing) {
  int image = NewImage(20, 20);
  // Both calls put the cell partly or wholly outside the 20 x 20 image, so drawing must clip
  // instead of failing. Only the expectation that some ink appears is checked.
  DrawCharToSoftImage(0x8ABF, 0xFFFFFFFF, -10, image, -30);
  DrawCharToSoftImage(0x8ABF, 0xFFFFFFFF, 15, image, 15);
  EXPECT_FALSE(Blank(image));
  int blank = NewImage(20, 20);
  // A space, code 0xFE40, a size of 0 and a lone lead byte given to either text routine all leave
  // the image blank.
  DrawCharToSoftImage(0x20, 0xFFFFFFFF, 0, blank, 0);
  DrawCharToSoftImage(0xFE40, 0xFFFFFFFF, 0, blank, 0);
  DrawSizedCharToSoftImage(0x8ABF, 0xFFFFFFFF, 0, 0, blank, 0);
  DrawColoredTextToSoftImage("\x8A", 0, 0, 0xFFFFFFFF, blank, 24);
  DrawSizedTextToSoftImage("\x8A", 0, 0, blank, 0xFFFFFFFF, 24, 24);
  EXPECT_TRUE(Blank(blank));
  // Image handles -1 and 12345 name no image. Nothing is checked here beyond the calls returning.
  DrawCharToSoftImage(0x8ABF, 0xFFFFFFFF, 0, -1, 0);
  DrawTextToSoftImage(Sjis("漢"), 0, 0, 12345, 24);
}

TEST_F(TextDrawingTest, TextStopsOnceTheNextColumnReachesTheEdge) {
  gSystemVariables[SysTextColours] = static_cast<int32_t>(0xFF00FF00);
  int image = NewImage(100, 50);
  // Half columns of 12 pixels: "A" at 0, 12, ..., the one at 84 is the last (96 + 12 >= 100).
  DrawTextToSoftImage("AAAAAAAAAAAA", 0, 0, image, 24);
  int single = NewImage(100, 50);
  DrawColoredTextToSoftImage("A", 84, 0, 0xFF00FF00, single, 24);
  std::pair<int, int> columns = InkedColumns(image);
  // The rightmost ink matches a lone "A" drawn at 84, which shows the run stopped exactly there.
  EXPECT_EQ(columns.second, InkedColumns(single).second);
  // The colour came from SysTextColours, which has green only, so no pixel may carry red or blue
  // bits.
  for (uint32_t pixel : Pixels(image)) ASSERT_EQ(pixel & 0xFF00FF, 0u);
}

TEST_F(TextDrawingTest, CentredTextTakesItsColourTagAndIgnoresItsWidth) {
  int tagged = NewImage(200, 50);
  // The tag's colour 0xF00000 replaces the white that was passed in. Centring counts only the
  // glyph: one 24-wide character in 200 pixels starts at (200 - 24) / 2 = 88, the same as drawing
  // it plain.
  DrawCenteredTextToSoftImage("[C F00]" + Sjis("赤"), 3, 24, tagged, 0xFFFFFFFF);
  int plain = NewImage(200, 50);
  DrawColoredTextToSoftImage(Sjis("赤"), (200 - 24) / 2, 3, 0xF00000, plain, 24);
  EXPECT_FALSE(Blank(tagged));
  EXPECT_EQ(Pixels(tagged), Pixels(plain));
  int untagged = NewImage(200, 50);
  DrawCenteredTextToSoftImage(Sjis("赤"), 3, 24, untagged, 0xF00000);
  EXPECT_EQ(Pixels(untagged), Pixels(plain));
}

TEST_F(TextDrawingTest, CentredTextReadsNoColourPastAShortTag) {
  int image = NewImage(200, 50);
  // A one-digit tag sets red to 0xF0 and leaves green and blue at 0xFF, which gives 0xF0FFFF. The
  // half-width "A" is 12 wide, so it is centred at 94.
  DrawCenteredTextToSoftImage("[C F]A", 0, 24, image, 0xFF000000);
  int expected = NewImage(200, 50);
  DrawColoredTextToSoftImage("A", (200 - 12) / 2, 0, 0xF0FFFF, expected, 24);
  EXPECT_EQ(Pixels(image), Pixels(expected));
  int wide = NewImage(20, 50);
  // Two 24-wide characters need 48 pixels, more than the 20-wide image, so nothing is drawn at
  // all.
  DrawCenteredTextToSoftImage(Sjis("赤赤"), 0, 24, wide, 0xFFFFFFFF);
  EXPECT_TRUE(Blank(wide));
}

TEST_F(TextDrawingTest, SizedTextRendersEachGlyphAtFourFifthsAndSkipsFullWidthSpaces) {
  int image = NewImage(200, 60);
  // Each double-byte character advances 30 pixels and the full-width space draws nothing. The
  // second character therefore lands at 60, and each glyph is drawn at 30 x 4 / 5 = 24.
  DrawSizedTextToSoftImage(Sjis("漢　漢"), 0, 0, image, 0xFFFFFFFF, 30, 30);
  int expected = NewImage(200, 60);
  DrawSizedCharToSoftImage(0x8ABF, 0xFFFFFFFF, 0, 24, expected, 0);
  DrawSizedCharToSoftImage(0x8ABF, 0xFFFFFFFF, 60, 24, expected, 0);
  EXPECT_EQ(Pixels(image), Pixels(expected));
  EXPECT_FALSE(Blank(image));
}
