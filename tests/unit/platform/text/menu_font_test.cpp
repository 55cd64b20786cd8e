#include "platform/text/menu_font.h"

#include <gtest/gtest.h>

// A character no face has renders as the missing glyph; the menu's labels must not.
TEST(MenuFont, JapaneseAndSimplifiedChineseLabelsAreDrawn) {
  MenuFont font(16);
  ASSERT_TRUE(font.Loaded());
  TextBitmap missing = font.Render("\xF4\x8F\xBF\xBD");  // U+10FFFD, private use
  for (const char* character : {"終", "了", "结", "戏", "载", "设", "题"}) {
    TextBitmap drawn = font.Render(character);
    EXPECT_GT(drawn.width, 0) << character;
    EXPECT_NE(drawn.coverage, missing.coverage) << character;
  }
}
