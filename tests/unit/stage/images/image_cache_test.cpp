/*
 * Tests LoadImageCached: repeated names, case-sensitive names, the tint and negative filters,
 * flushes on filter changes, emptying by the empty name, missing pictures, the fifty slots with
 * replacement at a cursor, and the low-memory budget. A filtered picture is stored under "$$$$$",
 * which no load matches, so it is decoded anew each time. Pictures come from the fixture's
 * archive.
 */
#include "stage/images/image_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../image_cache_fixture.h"
#include "common/sjis.h"
#include "platform/soft_image.h"

namespace {

std::string Numbered(const char* prefix, int i) {
  // Two-digit suffix: i = 7 gives "107", which becomes "07", so the name is "p07"; this works for
  // i below 100.
  return prefix + std::to_string(100 + i).substr(1);
}

std::vector<FlatPicture> SmallPictures(int count) {
  std::vector<FlatPicture> pictures;
  for (int i = 0; i < count; ++i) {
    // Each picture's blue byte is its index, so no two pictures are alike.
    pictures.push_back({Numbered("p", i), 2, 2, 0xFF000000u | static_cast<uint32_t>(i)});
  }
  return pictures;
}

// 1280 x 720: 3600 KB each.
std::vector<FlatPicture> WidePictures(int count) {
  std::vector<FlatPicture> pictures;
  // 1280 x 720 x 4 bytes = 3,686,400, which is 3600 KB.
  for (int i = 0; i < count; ++i) pictures.push_back({Numbered("w", i), 1280, 720, 0xFF202020u});
  return pictures;
}

TEST_F(ImageCacheTest, ANameAskedTwiceIsDecodedOnce) {
  Start({{"bg01", 3, 2, 0xFF112233u}});
  int width = 0, height = 0;
  int first = LoadImageCached("bg01", &width, &height);
  ASSERT_NE(first, -1);
  int width2 = 0, height2 = 0;
  EXPECT_EQ(LoadImageCached("bg01", &width2, &height2), first);  // a new decode has a new handle
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(width2, 3);
  EXPECT_EQ(height2, 2);
  EXPECT_EQ(gImageCache.count, 1);
  EXPECT_EQ(FirstPixel(first), 0xFF112233u);
}

TEST_F(ImageCacheTest, NamesDifferingInCaseAreTwoEntries) {
  Start({{"bg01", 2, 2, 0xFF112233u}});
  int lower = Load("bg01"), upper = Load("BG01");
  EXPECT_NE(lower, upper);
  EXPECT_EQ(Load("bg01"), lower);
  EXPECT_EQ(Load("BG01"), upper);
  // Slots fill in load order.
  EXPECT_EQ(gImageCache.slots[0].name, "bg01");
  EXPECT_EQ(gImageCache.slots[1].name, "BG01");
  EXPECT_EQ(gImageCache.count, 2);
}

TEST_F(ImageCacheTest, FiltersChangePixelsAndLeaveThePictureUnnamed) {
  struct Case {
    int32_t tint, negative;
    uint32_t pixel, expected;
  };
  // The tint's top byte picks the mode. Mode 0 greys the pixel (30, 60 and 90 give 60) and then
  // scales each channel as (grey x tint byte) >> 8. Mode 1 scales each channel directly: 0x10 x
  // 0x80 >> 8 = 8. Negative 1 and 3 invert the three colour bytes and keep alpha, after the tint,
  // so FE becomes 01.
  const Case cases[] = {
      {0x00FF8040, 0, 0x4D5A3C1Eu, 0x4D3B1E0Fu},  // grey 60 tinted: blue 15, green 30, red 59
      {0x01FFFFFF, 0, 0x80FFFFFFu, 0x80FEFEFEu},  // (255 x 255) >> 8
      {0x01804020, 0, 0xFF102030u, 0xFF080806u},
      {0x02FF8040, 0, 0x4D5A3C1Eu, 0x4D5A3C1Eu},  // modes 2..7 leave the pixels
      {0x07FF8040, 0, 0x4D5A3C1Eu, 0x4D5A3C1Eu},
      {0, 1, 0x4D5A3C1Eu, 0x4DA5C3E1u},
      {0, 2, 0x4D5A3C1Eu, 0x4D5A3C1Eu},  // not inverted, still unnamed
      {0, 3, 0x4D5A3C1Eu, 0x4DA5C3E1u},
      {0x01FFFFFF, 1, 0x80FFFFFFu, 0x80010101u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tint << " " << c.negative);
    Start({{"pic", 1, 1, c.pixel}});
    SetFilters(c.tint, c.negative);
    int first = Load("pic");
    EXPECT_EQ(FirstPixel(first), c.expected);
    EXPECT_EQ(gImageCache.slots[0].name, "$$$$$");
    int second = Load("pic");
    EXPECT_NE(second, first) << "a filtered picture is decoded anew";
    EXPECT_EQ(FirstPixel(second), c.expected);
    SetFilters(0, 0);
  }
}

TEST_F(ImageCacheTest, EveryFilterChangeFlushesThisCacheAndTheLayerCachesInOrder) {
  Start({{"pic", 1, 1, 0xFF000000u}});
  const std::vector<std::string> layerFlushes = {"sprite part ''", "background part ''",
                                                 "sprite base ''"};
  struct Step {
    int32_t tint, negative;
    bool flushed;
  };
  // A flush happens whenever the tint or the negative value differs from the pair the cache last
  // saw, including negative 2, which changes no pixel. Repeating the same pair does nothing, and
  // the first step matches Start.
  const Step steps[] = {{0, 0, false},         {0x00FF8040, 0, true}, {0x00FF8040, 0, false},
                        {0x01FF8040, 0, true}, {0, 0, true},          {0, 2, true},
                        {0, 2, false},         {0x00FF8040, 2, true}, {0, 0, true}};
  int kept = Load("pic");
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << step.tint << " " << step.negative);
    flushes.clear();
    SetFilters(step.tint, step.negative);
    int image = Load("pic");
    EXPECT_EQ(flushes, step.flushed ? layerFlushes : std::vector<std::string>{});
    // The previous handle survives exactly when no flush happened.
    EXPECT_EQ(Alive(kept), !step.flushed);
    EXPECT_EQ(gImageCache.tint, step.tint);
    EXPECT_EQ(gImageCache.negative, step.negative);
    if (step.flushed) {
      EXPECT_EQ(gImageCache.count, 1);
    }
    kept = image;
  }
}

TEST_F(ImageCacheTest, AnEmptyNameEmptiesTheCache) {
  Start(SmallPictures(3));
  std::vector<int> images = {Load("p00"), Load("p01"), Load("p02")};
  // The empty name returns -1, deletes every image, resets the counters and blanks every slot.
  EXPECT_EQ(LoadImageCached("", nullptr, nullptr), -1);
  for (int image : images) EXPECT_FALSE(Alive(image));
  EXPECT_EQ(gImageCache.count, 0);
  EXPECT_EQ(gImageCache.cursor, 0);
  EXPECT_EQ(gImageCache.total, 0);
  for (const ImageCacheEntry& entry : gImageCache.slots) {
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(entry.image, -1);
  }
  EXPECT_TRUE(flushes.empty()) << "no filter changed";
}

TEST_F(ImageCacheTest, AMissingPictureIsReportedAndChangesNothing) {
  Start(SmallPictures(1));
  int kept = Load("p00");
  int width = 7, height = 8;
  EXPECT_EQ(LoadImageCached("nothere", &width, &height), -1);
  // Reported once, with kind 1; the cache keeps its picture.
  EXPECT_EQ(reports, std::vector<std::string>{"1 GRA:nothere" + Sjis(" がない")});
  EXPECT_EQ(gImageCache.count, 1);
  EXPECT_EQ(Load("p00"), kept);
}

TEST_F(ImageCacheTest, TheFiftiethPictureGoesToTheLastSlotAndTheFiftyFirstReplacesTheFirst) {
  Start(SmallPictures(52));
  std::vector<int> images;
  // Fifty loads: the last goes to slot 49, yet the count stays 49 and the cursor 0.
  for (int i = 0; i < 50; ++i) images.push_back(Load(Numbered("p", i)));
  EXPECT_EQ(gImageCache.slots[49].name, "p49");
  EXPECT_EQ(gImageCache.slots[49].image, images[49]);
  EXPECT_EQ(gImageCache.count, 49);
  EXPECT_EQ(gImageCache.cursor, 0);
  EXPECT_EQ(Load("p48"), images[48]);

  // The next miss replaces the slot at the cursor, deletes its image and moves the cursor on.
  int fiftyFirst = Load("p50");
  EXPECT_EQ(gImageCache.slots[0].image, fiftyFirst);
  EXPECT_FALSE(Alive(images[0]));
  EXPECT_EQ(gImageCache.cursor, 1);

  int again = Load("p49");  // slot 49 is never searched
  EXPECT_NE(again, images[49]);
  EXPECT_EQ(gImageCache.slots[1].image, again);
  // The picture in slot 49 is not found, so it is decoded into the cursor's slot while its old
  // image stays alive in slot 49.
  EXPECT_TRUE(Alive(images[49]));
  EXPECT_EQ(gImageCache.count, 49);
}

TEST_F(ImageCacheTest, TheBudgetEvictsAtTheCursorBeforeAMissIsLoaded) {
  struct Case {
    int lowMemory;
    int evictedAtMiss;  // 0: none among the seven
  };
  // Six pictures hold 21600 KB, over the small budget, so the seventh miss evicts; slot 0 is the
  // victim as the cursor stands at the count.
  for (const Case& c : {Case{1, 7}, Case{0, 0}}) {
    SCOPED_TRACE(c.lowMemory);
    Start(WidePictures(7));
    gSettings[SettingLowMemory] = c.lowMemory;
    std::vector<int> images;
    for (int i = 0; i < 7; ++i) {
      images.push_back(Load(Numbered("w", i)));
      // In low-memory mode the first picture dies on the seventh load (i = 6); in normal mode it
      // never dies.
      EXPECT_EQ(Alive(images[0]), c.evictedAtMiss == 0 || i + 1 < c.evictedAtMiss) << i;
    }
    EXPECT_EQ(gImageCache.slots[0].size, 3600);
    if (c.evictedAtMiss) {
      EXPECT_EQ(gImageCache.count, 6);
      EXPECT_EQ(gImageCache.total, 21600);
      // Eviction shifts the later entries down, so w01 moves to slot 0 and slot 6 is left empty;
      // the total is 6 x 3600 = 21600.
      EXPECT_EQ(gImageCache.slots[0].name, "w01");
      EXPECT_EQ(gImageCache.slots[5].image, images[6]);
      EXPECT_EQ(gImageCache.slots[6].image, -1);
    } else {
      EXPECT_EQ(gImageCache.count, 7);
      // 7 x 3600 = 25200, with nothing evicted in normal mode.
      EXPECT_EQ(gImageCache.total, 25200);
    }
    EXPECT_EQ(gImageCache.cursor, gImageCache.count);
  }
}

TEST_F(ImageCacheTest, APictureOverTheBudgetInTheLastSlotStaysWhenNothingElseCanBeEvicted) {
  std::vector<FlatPicture> pictures = SmallPictures(50);
  // 2600 x 2000 x 4 = 20,800,000 bytes, which truncates to 20312 KB.
  pictures.push_back({"huge", 2600, 2000, 0xFF404040u});  // 20312 KB
  Start(pictures);
  gSettings[SettingLowMemory] = 1;
  for (int i = 0; i < 49; ++i) Load(Numbered("p", i));
  int huge = Load("huge");
  ASSERT_EQ(gImageCache.slots[49].image, huge);
  ASSERT_EQ(gImageCache.total, 20312);

  // Over the budget, the 2 x 2 pictures are evicted, each counted as 0 KB, so the total stays
  // 20312. The huge picture in the last slot is not reached and stays, and the new load goes into
  // slot 0 with a count of 1.
  int next = Load("p49");
  EXPECT_NE(next, -1);
  EXPECT_TRUE(Alive(huge));
  EXPECT_EQ(gImageCache.slots[49].image, huge);
  EXPECT_EQ(gImageCache.slots[0].image, next);
  EXPECT_EQ(gImageCache.count, 1);
  EXPECT_EQ(gImageCache.cursor, 1);
  EXPECT_EQ(gImageCache.total, 20312);
}

}  // namespace
