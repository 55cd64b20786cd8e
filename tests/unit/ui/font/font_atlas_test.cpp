/*
 * Tests the code-to-slot mapping of the font atlas and which codes it renders. Single-byte codes
 * 0x20 to 0xDF take slots 0 to 191; a double-byte code takes 192 + (lead - 0x81) x 191 + (trail -
 * 0x40), with trails 0x40 to 0xFE and leads up to 0xFD. The slots past the last code map back to
 * code 0. Of all codes, only 0x20 to 0x7E, 0xA1 and leads 0x81 to 0xF7 with trails other than 0x7F
 * are rendered; the rest stay blank.
 */
#include "ui/font/font_atlas.h"

#include <gtest/gtest.h>

#include "../message_font_fixture.h"
#include "ui/font/font_atlas_file.h"

TEST(FontAtlas, SlotOfACode) {
  const struct {
    uint16_t code;
    int slot;
  } cases[] = {
      {0x20, 0},
      {0xA1, 0x81},
      {0xDF, 191},
      {0x8140, 192},
      {0x817F, 192 + 0x3F},
      {0x81FE, 192 + 190},
      {0x8240, 192 + 191},
      {0xF7FE, 192 + 0x76 * 191 + 190},
      {0xFDFE, 192 + 0x7C * 191 + 190},
      {0x1F, -1},
      {0xE0, -1},
      {0xFE40, -1},
      {0x8130, -1},
      {0x81FF, -1},
      {0x8040, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(FontAtlasSlot(c.code), c.slot);
  }
}

TEST(FontAtlas, EverySlotUpToTheLastCodeBelongsToOneCode) {
  // Every slot from 0 to this one maps to a code that maps back to the same slot.
  int last = FontAtlasSlot(0xFDFE);
  for (int slot = 0; slot <= last; ++slot) {
    ASSERT_EQ(FontAtlasSlot(FontAtlasSlotCode(slot)), slot) << slot;
  }
  for (int slot = last + 1; slot < kFontAtlasSlots; ++slot) {
    ASSERT_EQ(FontAtlasSlotCode(slot), 0) << slot;
  }
  EXPECT_EQ(FontAtlasSlotCode(-1), 0);
  EXPECT_EQ(FontAtlasSlotCode(kFontAtlasSlots), 0);
}

TEST(FontAtlas, RenderedCodes) {
  int rendered = 0;
  for (int slot = 0; slot < kFontAtlasSlots; ++slot) {
    rendered += IsAtlasRenderedCode(FontAtlasSlotCode(slot));
  }
  // 95 printable ASCII codes plus 0xA1 make 96, then 119 leads (0x81 to 0xF7) times 190 trails
  // (0x40 to 0xFE without 0x7F).
  EXPECT_EQ(rendered, 96 + 119 * 190);
  for (uint16_t code : {0x20, 0x7E, 0xA1, 0x8140, 0xF7FE, 0x9F40}) {
    EXPECT_TRUE(IsAtlasRenderedCode(code)) << code;
  }
  for (uint16_t code : {0x7F, 0xA0, 0xA2, 0xDF, 0x817F, 0xF840, 0xFDFE}) {
    EXPECT_FALSE(IsAtlasRenderedCode(code)) << code;
  }
}

using FontAtlasOnDemand = MessageFontTest;

TEST_F(FontAtlasOnDemand, SlotsAreRenderedWhenFirstRead) {
  BuildFontAtlas();
  ASSERT_FALSE(gFontAtlas.Empty());
  EXPECT_FALSE(gFontAtlas.IsStored());
  int slot = FontAtlasSlot(0x82A0);  // あ
  EXPECT_FALSE(gFontAtlas.IsRendered(slot));
  // Before the first read the slot holds nothing, here checked in the middle of its first plane.
  EXPECT_EQ(gFontAtlas.Slot(slot)[PlaneBytes() / 2], 0);
  EXPECT_GT(Inked(SlotOf(0x82A0)), 50);
  // Reading the slot through SlotOf renders it and marks it as rendered.
  EXPECT_TRUE(gFontAtlas.IsRendered(slot));
}

TEST_F(FontAtlasOnDemand, HalfWidthKatakanaStayBlankAndTheIdeographicFullStopShows) {
  BuildFontAtlas();
  EXPECT_GT(Inked(SlotOf(0xA1)), 0);
  for (uint16_t code = 0xA2; code <= 0xDF; ++code) {
    ASSERT_EQ(Inked(SlotOf(code)), 0) << code;
  }
  EXPECT_EQ(Inked(SlotOf(0x817F)), 0);
  EXPECT_EQ(Inked(SlotOf(0xF840)), 0);
}
