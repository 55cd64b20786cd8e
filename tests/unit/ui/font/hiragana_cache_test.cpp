/*
 * Builds the font atlas and then the hiragana cache, and checks the results. The cache holds one
 * cell-sized picture per cached character, made from its atlas slot. The grey plane fills the
 * colour channels and the outline plane becomes alpha. A build with argument 0 resets the glyph
 * entries. A rebuild with 1 keeps the soft images, replaces the graphs and leaves the entries
 * alone. After a font change, a rebuild with 2 makes new soft images too.
 */
#include "ui/font/hiragana_cache.h"

#include <gtest/gtest.h>

#include "../message_font_fixture.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/glyph_entries.h"

using HiraganaCacheTest = MessageFontTest;

TEST_F(HiraganaCacheTest, PicturesAreTheAtlasSlotsWithTheOutlineAsAlpha) {
  gGlyphEntries.kind.fill(5);
  gGlyphEntries.soft_image.fill(3);
  gGlyphEntries.graph.fill(4);
  BuildFontAtlas();
  BuildHiraganaCache(0);
  EXPECT_EQ(gGlyphEntries.kind[1999], 0);
  EXPECT_EQ(gGlyphEntries.soft_image[0], -1);
  EXPECT_EQ(gGlyphEntries.graph[1999], -1);
  for (int k = 0; k < kCachedHiraganaCount; ++k) {
    int width = 0;
    int height = 0;
    ASSERT_EQ(GetGraphSize(gHiraganaCache.graphs[static_cast<size_t>(k)], &width, &height), 0);
    EXPECT_EQ(width, gFontMetrics.cell_width);
    EXPECT_EQ(height, gFontMetrics.cell_height);
  }
  std::vector<uint8_t> planes = SlotOf(0x82A0);  // あ, the third
  const uint32_t* pixels = GetSoftImagePixels(gHiraganaCache.soft_images[1], nullptr, nullptr);
  size_t plane = PlaneBytes();
  int inked = 0;
  for (size_t i = 0; i < plane; ++i) {
    // The grey byte goes into all three colour channels (grey x 0x010101) and the matching outline
    // byte goes into the top byte: grey 0x80 with outline 0xFF gives 0xFF808080.
    ASSERT_EQ(pixels[i], planes[i] * 0x010101u | static_cast<uint32_t>(planes[plane + i]) << 24);
    inked += planes[i] != 0;
  }
  // More than 50 inked bytes shows the slot holds a real glyph, not an empty plane.
  EXPECT_GT(inked, 50);
  EXPECT_EQ(HiraganaGraph(0x82A0), gHiraganaCache.graphs[1]);
  // Codes outside the cached range give -1.
  EXPECT_EQ(HiraganaGraph(0x82F2), -1);
  EXPECT_EQ(HiraganaGraph(0x829E), -1);
}

TEST_F(HiraganaCacheTest, DeviceLossRemakesGraphsAndAFontChangeEverything) {
  BuildFontAtlas();
  BuildHiraganaCache(0);
  HiraganaCache before = gHiraganaCache;
  gGlyphEntries.kind[0] = 7;
  BuildHiraganaCache(1);
  EXPECT_EQ(gHiraganaCache.soft_images, before.soft_images);
  EXPECT_NE(gHiraganaCache.graphs[0], before.graphs[0]);
  EXPECT_EQ(GetGraphSize(before.graphs[0], nullptr, nullptr), -1);
  EXPECT_EQ(gGlyphEntries.kind[0], 7);

  UseFont(gFontSettings.name, 30);
  BuildFontAtlas();
  BuildHiraganaCache(2);
  int width = 0;
  int height = 0;
  EXPECT_EQ(GetSoftImageSize(before.soft_images[0], &width, &height), -1);
  ASSERT_EQ(GetSoftImageSize(gHiraganaCache.soft_images[0], &width, &height), 0);
  EXPECT_EQ(width, 42);
  EXPECT_EQ(height, 52);
}
