/*
 * Tests the character layer. ShowSprites lays out the first gSpriteCount names of gCharacterNames
 * from the layout cells and the anchor settings, PlaceCharacter and its companions place one slot
 * freely and set gSpriteCount to -1, and ResolveSpriteSet and ReloadCharacters rebuild slots after
 * a cache flush. A name starting with '#' is a composite from gSpriteDefs, a base line then up to
 * six part lines, and an '@' suffix goes to SetManpu, which the fixture records as mark@slot. The
 * screen is 48 high and picture A is 10 x 20.
 */
#include <gtest/gtest.h>

#include <string>

#include "../layer_fixture.h"
#include "common/sjis.h"
#include "stage/layers/composite_definitions.h"
#include "stage/layers/free_sprites.h"
#include "stage/layers/sprite_layout.h"
#include "stage/layers/standing_sprites.h"
#include "stage/transitions/screen_transition.h"

namespace {

// A: 10 x 20 picture. #C: A with the offset (2, 3). #SIX: A and seven part lines.
class SpriteLayoutTest : public LayerTest {
 protected:
  void SetUp() override {
    std::vector<FlatPicture> pictures = {{"A", 10, 20, 0xFF0000FFu}};
    for (int i = 1; i <= 7; ++i) pictures.push_back({"P" + std::to_string(i), 2, 2, 0xFF00FF00u});
    StartLayers(pictures);
    // #C is A moved by (2, 3); #SIX has seven part lines, P6 offset by (6, 7); the base of #LOST,
    // GONE, is no picture.
    gSpriteDefs = {"#C", "A,2,3", "#SIX",   "A",  "P1,1,1", "P2,2,2",  "P3",
                   "P4", "P5",    "P6,6,7", "P7", "#LOST",  "GONE,1,1"};
    // Mode 1 anchors at the top; the factor, line and offset feed the other modes traced below.
    gConfig[CfgSpriteAnchorMode] = 1;
    gConfig[CfgSpriteAnchorFactor] = 50;
    gConfig[CfgSpriteAnchorLine] = 40;
    gConfig[CfgSpriteAnchorOffset] = 6;
  }

  static void Spr(std::initializer_list<const char*> names) {
    int k = 0;
    for (const char* name : names) gCharacterNames[k++] = name;
    gSpriteCount = static_cast<int32_t>(names.size());
    ShowSprites(-1);
  }
};

TEST_F(SpriteLayoutTest, StandingPositionsReadTheLayoutCellsOfTheirCount) {
  for (int j = 0; j < 15; ++j) {
    gSystemVariables[SysSpriteLayoutX + j] = 100 + 10 * j;
    gSystemVariables[SysSpriteLayoutY + j] = 1000 + j;
  }
  // Counts 1 to 5 use separate runs of the 15 cells starting at 0, 1, 3, 6 and 10: with three
  // sprites the second reads cell 4, giving x 140.
  const int starts[] = {0, 0, 1, 3, 6, 10};
  for (int n = 1; n <= 5; ++n) {
    for (const char* name : {"A", "#C"}) {
      for (int i = 0; i < n; ++i) gCharacterNames[i] = name;
      gSpriteCount = n;
      ShowSprites(-1);
      for (int i = 0; i < n; ++i) {
        int32_t x = 100 + 10 * (starts[n] + i), y = 1000 + starts[n] + i;
        bool composite = name[0] == '#';
        const SpriteSlot& slot = gSpriteSlots[i];
        // left_x centres the 10-wide picture at x - 5, plus the composite's dx; in mode 1 a lone
        // picture sits at top 0, while a composite adds its dy 3 to the y cell.
        EXPECT_EQ(slot.left_x, x - 5 + (composite ? 2 : 0)) << n << name << i;
        EXPECT_EQ(slot.top_y, composite ? y + 3 : 0) << "single pictures ignore the y cell";
        EXPECT_EQ(slot.image_count, 1);
      }
    }
  }
}

TEST_F(SpriteLayoutTest, AnchoringModesPlaceCompositesAndPictures) {
  gSystemVariables[SysSpriteLayoutX] = 100;
  gSystemVariables[SysSpriteLayoutY] = 5;
  struct Case {
    int mode;
    int32_t picture_top;    // the base y alone
    int32_t composite_top;  // y cell + base y + dy
  };
  // Screen height 48, picture height 20: bottom 48 + 6 - 20, top 0, line 40 - 20 x 50 / 100.
  const Case cases[] = {{0, 34, 42}, {1, 0, 8}, {2, 30, 38}, {7, 30, 5}};
  for (const Case& c : cases) {
    gConfig[CfgSpriteAnchorMode] = c.mode;
    Spr({"A"});
    EXPECT_EQ(gSpriteSlots[0].top_y, c.picture_top) << c.mode;
    // centre_y is the top plus half of the 20-pixel height.
    EXPECT_EQ(gSpriteSlots[0].centre_y, c.picture_top + 10);
    Spr({"#C"});
    EXPECT_EQ(gSpriteSlots[0].top_y, c.composite_top) << c.mode;
  }
}

TEST_F(SpriteLayoutTest, ACompositeTakesSixPartsAtTheirOffsets) {
  Spr({"#SIX"});
  const SpriteSlot& slot = gSpriteSlots[0];
  EXPECT_EQ(slot.image_count, 7) << "a seventh part line is not read";
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(gSpriteCaches.parts[slot.images[k]].name, "P" + std::to_string(k));
  }
  EXPECT_EQ(gSpriteCaches.parts[slot.images[6]].offset_x, 6);
  EXPECT_EQ(gSpriteCaches.parts[slot.images[6]].offset_y, 7);
  // P3 has no offset, so both offsets read as 0.
  EXPECT_EQ(gSpriteCaches.parts[slot.images[3]].offset_x, 0);
}

// A layer's offset is a place: held to what a screen can show.
TEST(CompositeLayer, OffsetsAreHeldToWhatAScreenCanShow) {
  // Offsets are clamped to -32767..32767, so even INT32_MIN ends at -32767.
  const CompositeLayer layer = ParseCompositeLayer("P1,2147483647,-2147483648");
  EXPECT_EQ(layer.file, "P1");
  EXPECT_EQ(layer.x, 32767);
  EXPECT_EQ(layer.y, -32767);
}

TEST_F(SpriteLayoutTest, EmotionMarksFollowTheFirstAtSignOfTheName) {
  struct Case {
    std::string name, picture, mark;
  };
  const Case cases[] = {{"A@SWEAT", "A", "SWEAT"},
                        {"@X", "@X", ""},
                        {"B", "B", ""},
                        {"\x83\x40X", "\x83\x40X", ""},
                        {"\x83\x40@Y", "\x83\x40", "Y"}};
  for (const Case& c : cases) {
    MarkedName marked = SplitEmotionMark(c.name);
    EXPECT_EQ(marked.name, c.picture);
    EXPECT_EQ(marked.mark, c.mark);
  }
  // Lower-case names and marks are accepted and the mark is upper-cased; an empty name still
  // clears its slot's mark and shows no image.
  Spr({"a@sweat", ""});
  EXPECT_EQ(manpus(), (std::vector<std::string>{"SWEAT@0", "@1"}));
  EXPECT_EQ(gSpriteSlots[1].image_count, 0);
}

TEST_F(SpriteLayoutTest, AMissingPictureKeepsThePositionsPictureAndSymbol) {
  Spr({"A@SWEAT"});
  manpus().clear();
  // Each failing name still lays out the slot, resetting alpha to 255; across the three, the mark
  // is emptied once and the slot ends with no image.
  for (const char* name : {"GONE@X", "#NONE", "#LOST"}) {
    gSpriteSlots[0].alpha = 7;
    Spr({name});
    EXPECT_EQ(gSpriteSlots[0].alpha, 255) << "the layout values change";
  }
  EXPECT_EQ(manpus(), (std::vector<std::string>{"@0"})) << "only a missing base empties it";
  EXPECT_EQ(gSpriteSlots[0].image_count, 0);
  EXPECT_TRUE(Reported(Sjis("GRA:#NONE がない")));
}

TEST_F(SpriteLayoutTest, StandingAlphaAndMotionStartFromTheBaseAlpha) {
  // Slot 1's motion alpha starts from its base alpha cell as 200 << 8, and its motion x is reset.
  gSystemVariables[SysSpriteAlpha + 1] = 200;
  gSystemVariables[SysSpriteMotionX + 1] = 77;
  Spr({"A", "A"});
  EXPECT_EQ(gSystemVariables[SysSpriteMotionAlpha + 1], 200 << 8);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX + 1], 0);
}

TEST_F(SpriteLayoutTest, ACharacterChangeHoldsTheScriptAsSuch) {
  gCharacterNames[0] = "A";
  gSpriteCount = 1;
  ShowSprites(2);
  // Transition 2 leaves gEffectRunning at 3; EndTransition closes it so later tests start idle.
  EXPECT_EQ(gEffectRunning, 3);
  EndTransition();
}

TEST_F(SpriteLayoutTest, FreePlacementAndMoves) {
  // Mode 0 anchors at the bottom: top 48 + 6 - 20 + y 4 = 38, left 50 - 5 = 45, centre (50, 48).
  gConfig[CfgSpriteAnchorMode] = 0;
  gSystemVariables[SysSpriteMotionX + 7] = 11;
  PlaceCharacter(7, "A", 50, 4);
  const SpriteSlot& slot = gSpriteSlots[7];
  EXPECT_EQ(gSpriteCount, -1);
  EXPECT_EQ(gCharacterNames[7], "A");
  EXPECT_EQ(gSystemVariables[SysSpriteLayoutX + 7], 50);
  EXPECT_EQ(gSystemVariables[SysSpriteLayoutY + 7], 4);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX + 7], 11) << "no motion cells above slot 4";
  struct Expect {
    int32_t left, top, centre_x, centre_y;
  };
  auto check = [&](Expect e) {
    EXPECT_EQ(slot.left_x, e.left);
    EXPECT_EQ(slot.top_y, e.top);
    EXPECT_EQ(slot.centre_x, e.centre_x);
    EXPECT_EQ(slot.centre_y, e.centre_y);
  };
  check({45, 38, 50, 48});  // base y 48 + 6 - 20 = 34
  // The move shifts the slot to x 60 and top 34 + 1 = 35 without touching the layout cells.
  SetSpritePosition(7, 60, 1);
  check({55, 35, 60, 45});
  EXPECT_EQ(gSystemVariables[SysSpriteLayoutX + 7], 50) << "a load restores the CHAR place";
  SetCharacterAlpha(7, 128);
  SetCharacterScale(7, 150);
  EXPECT_EQ(slot.alpha, 128);
  EXPECT_EQ(slot.scale, 150);
  PlaceCharacter(7, "GONE", 0, 0);
  EXPECT_EQ(slot.alpha, 128) << "a picture that cannot be loaded changes nothing";
  gSystemVariables[SysSpriteMotionX + 2] = 5;
  // Slot 2 has motion cells, so free placement resets its motion x.
  PlaceCharacter(2, "A", 30, 0);
  EXPECT_EQ(gSystemVariables[SysSpriteMotionX + 2], 0);
}

TEST_F(SpriteLayoutTest, DeletingCharactersEmptiesTheirSlots) {
  PlaceCharacter(3, "A", 10, 0);
  PlaceCharacter(4, "A", 10, 0);
  SetCharacterAlpha(3, 9);
  // An out-of-range slot is reported with its number.
  DeleteCharacter(40);
  EXPECT_TRUE(Reported("40"));
  DeleteCharacter(3);
  EXPECT_EQ(gSpriteSlots[3].images[0], -1);
  EXPECT_EQ(gSpriteSlots[3].alpha, 255) << "slot files hold no alpha to restore";
  EXPECT_EQ(gCharacterNames[3], "");
  EXPECT_EQ(gCharacterNames[4], "A");
  // 255 removes every character, zeroes the count and empties the base cache.
  DeleteCharacter(255);
  EXPECT_EQ(gSpriteCount, 0);
  EXPECT_EQ(gSpriteSlots[4].images[0], -1);
  for (const LayerPicture& entry : gSpriteCaches.bases) EXPECT_EQ(entry.name, "");
}

TEST_F(SpriteLayoutTest, SlotsPositionsAndObjectsOutOfRangeAreReported) {
  // Slots 40, -2, 41 and 200 are each reported once, and the count stays 0.
  PlaceCharacter(40, "A", 0, 0);
  SetSpritePosition(-2, 0, 0);
  SetCharacterAlpha(41, 0);
  SetCharacterScale(200, 0);
  EXPECT_EQ(reports.size(), 4u);
  EXPECT_EQ(gSpriteCount, 0);
}

TEST_F(SpriteLayoutTest, ReloadingPlacesNamedSlotsAtTheirCells) {
  gCharacterNames[5] = "A";
  gSystemVariables[SysSpriteLayoutX + 5] = 20;
  // Slot 6 has a stale image but no name, so reloading clears it; slot 5 is placed at its cell, 20
  // - 5 = 15.
  gSpriteSlots[6].images[0] = 3;
  ReloadCharacters();
  EXPECT_EQ(gSpriteSlots[5].left_x, 15);
  EXPECT_EQ(gSpriteSlots[6].images[0], -1);
  EXPECT_EQ(gSpriteCount, -1);
}

TEST_F(SpriteLayoutTest, ResolvingAfterAFlushKeepsPlacesAlphasAndScales) {
  Spr({"#SIX"});
  // Both caches are flushed after the standing slot is moved by hand; resolving reloads its seven
  // pictures by name but keeps the position.
  gSpriteSlots[0].left_x = 99;
  LoadSpriteImage("");
  LoadSpritePart("");
  ResolveSpriteSet();
  const SpriteSlot& standing = gSpriteSlots[0];
  EXPECT_EQ(standing.left_x, 99);
  EXPECT_EQ(standing.image_count, 7);
  EXPECT_EQ(gSpriteCaches.bases[standing.images[0]].name, "A");
  EXPECT_EQ(gSpriteCaches.parts[standing.images[6]].name, "P6");

  // For a free slot, alpha, scale and the SetSpritePosition place (20 - 5 = 15) survive a flush as
  // well.
  PlaceCharacter(9, "A", 50, 0);
  SetCharacterAlpha(9, 128);
  SetCharacterScale(9, 150);
  SetSpritePosition(9, 20, 0);
  LoadSpriteImage("");
  ResolveSpriteSet();
  const SpriteSlot& free = gSpriteSlots[9];
  EXPECT_EQ(gSpriteCaches.bases[free.images[0]].name, "A");
  EXPECT_EQ(free.alpha, 128);
  EXPECT_EQ(free.scale, 150);
  EXPECT_EQ(free.left_x, 15);
}

TEST_F(SpriteLayoutTest, TheRebuildsLayoutLeavesTheSymbolsAsTheyAre) {
  Spr({"A@SWEAT", "B"});
  manpus().clear();
  gSpriteSlots[1].alpha = 7;
  // Laying out again resets alpha but makes no SetManpu call.
  RestoreSpriteLayout();
  EXPECT_TRUE(manpus().empty());
  EXPECT_EQ(gSpriteSlots[1].alpha, 255) << "the positions are laid out again";
}

TEST_F(SpriteLayoutTest, ClearingRemovesTheShownSymbolsAndEmptiesTheCaches) {
  Spr({"A", "#SIX"});
  manpus().clear();
  // Transition 0 grants a step; both shown marks are cleared and every part entry loses its graph.
  ClearSprites(0);
  EXPECT_EQ(manpus(), (std::vector<std::string>{"@0", "@1"}));
  EXPECT_EQ(gSpriteCount, 0);
  EXPECT_EQ(gStepAgain, 1);
  for (const LayerPicture& entry : gSpriteCaches.parts) EXPECT_EQ(entry.graph, -1);
}

}  // namespace
