/*
 * Checks the sprite base and part caches behind the character slots. Each picture is a flat colour
 * numbered from 1, so a graph's pixel tells which picture a cache entry holds; Shown gives 0 for
 * an empty slot and 0xDEADBEEF when the entry has no graph left.
 */
#include "stage/layers/sprite_caches.h"

#include <gtest/gtest.h>

#include <string>

#include "../layer_fixture.h"
#include "common/sjis.h"
#include "stage/layers/free_sprites.h"

namespace {

// C0..C49: 2 x 2 pictures, each of its own colour.
class SpriteCachesTest : public LayerTest {
 protected:
  void SetUp() override {
    std::vector<FlatPicture> pictures;
    for (int i = 0; i < 50; ++i) pictures.push_back({Name(i), 2, 2, Colour(i)});
    StartLayers(pictures);
  }
  static std::string Name(int i) { return "C" + std::to_string(i); }
  static uint32_t Colour(int i) { return 0xFF000000u | static_cast<uint32_t>(i + 1); }

  // The picture a slot's base graph shows.
  static uint32_t Shown(int slot) {
    int32_t index = gSpriteSlots[slot].images[0];
    if (index < 0) return 0;
    return GraphPixel(gSpriteCaches.bases[index].graph, 0, 0);
  }
};

TEST_F(SpriteCachesTest, EveryCharacterOfOneFrameKeepsItsOwnPicture) {
  for (int slot = 0; slot < 12; ++slot) PlaceCharacter(slot, Name(slot), 0, 0);
  for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(Shown(slot), Colour(slot)) << slot;
  // Forty slots, filled in reverse, must each keep their own picture within one frame with no
  // report.
  for (int slot = 0; slot < 40; ++slot) PlaceCharacter(slot, Name(49 - slot), 0, 0);
  for (int slot = 0; slot < 40; ++slot) EXPECT_EQ(Shown(slot), Colour(49 - slot)) << slot;
  EXPECT_TRUE(reports.empty());
}

TEST_F(SpriteCachesTest, AFlushedEntryASlotStillNamesIsNotGivenToAnotherPicture) {
  PlaceCharacter(0, Name(0), 0, 0);
  int32_t kept = gSpriteSlots[0].images[0];
  // An empty name flushes the base cache, but slot 0 still holds its old index, so the next load
  // must pick another entry.
  LoadSpriteImage("");
  PlaceCharacter(1, Name(1), 0, 0);
  EXPECT_NE(gSpriteSlots[1].images[0], kept);
  EXPECT_EQ(Shown(0), 0xDEADBEEFu) << "slot 0 shows nothing until it is placed again";
}

TEST_F(SpriteCachesTest, BasesAgeOutAfterTenLookupsAndPartsAfterThirtyNine) {
  // A base survives nine lookups of other names and is dropped at the tenth; a part survives 38
  // and goes at the 39th.
  int base = LoadSpriteImage(Name(0));
  int part = LoadSpritePart(Name(0));
  for (int i = 1; i <= 9; ++i) LoadSpriteImage(Name(i));
  EXPECT_EQ(gSpriteCaches.bases[base].name, Name(0));
  LoadSpriteImage(Name(10));
  EXPECT_NE(gSpriteCaches.bases[base].name, Name(0));
  for (int i = 1; i <= 38; ++i) LoadSpritePart(Name(i));
  EXPECT_EQ(gSpriteCaches.parts[part].name, Name(0));
  LoadSpritePart(Name(39));
  EXPECT_NE(gSpriteCaches.parts[part].name, Name(0));
  EXPECT_TRUE(reports.empty());
}

TEST_F(SpriteCachesTest, CachedPicturesAreHeldPastTheImageCache) {
  int index = LoadSpriteImage(Name(3));
  int image = gSpriteCaches.bases[index].image;
  Load("");
  EXPECT_TRUE(Alive(image));
  // Flushing releases the hold; an empty part name and a missing picture both return -1.
  LoadSpriteImage("");
  EXPECT_FALSE(Alive(image));
  EXPECT_EQ(LoadSpritePart(""), -1);
  EXPECT_EQ(LoadSpriteImage("GONE"), -1);
}

}  // namespace
