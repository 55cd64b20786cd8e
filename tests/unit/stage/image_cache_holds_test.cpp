/*
 * Tests holds on cached images. Each HoldCachedImage adds a hold and each ReleaseCachedImage
 * removes one. A held picture that leaves the cache by a flush, an eviction or a filter change
 * lives until its last release and is then deleted. A picture released while still in the cache
 * stays owned by the cache. SetUp archives seven 1280 x 720 pictures, and only "a" has a distinct
 * colour.
 */
#include "stage/images/cached_image_holds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image_cache_fixture.h"
#include "platform/soft_image.h"
#include "stage/images/image_cache.h"

namespace {

class ImageCacheHoldsTest : public ImageCacheTest {
 protected:
  void SetUp() override {
    // Seven pictures of 3600 KB each; in low-memory mode the seventh load evicts slot 0.
    Start({{"a", 1280, 720, 0xFF102030u},
           {"b", 1280, 720, 0xFF000000u},
           {"c", 1280, 720, 0xFF000000u},
           {"d", 1280, 720, 0xFF000000u},
           {"e", 1280, 720, 0xFF000000u},
           {"f", 1280, 720, 0xFF000000u},
           {"g", 1280, 720, 0xFF000000u}});
  }
};

TEST_F(ImageCacheHoldsTest, AHeldPictureOutlivesTheCacheUntilItsLastRelease) {
  struct Leaving {
    const char* how;
    std::function<void()> leave;
  };
  const Leaving ways[] = {
      {"flush", [] { Load(""); }},
      {"eviction",
       [] {
         // After "a", loading b to g makes seven loads, so the last one evicts "a" from slot 0.
         gSettings[SettingLowMemory] = 1;
         for (const char* name : {"b", "c", "d", "e", "f", "g"}) Load(name);
       }},
      {"filter change", [] { SetFilters(0, 2); }},
  };
  for (const Leaving& way : ways) {
    SCOPED_TRACE(way.how);
    // Each way starts from an empty, unfiltered cache in normal memory mode.
    Load("");
    SetFilters(0, 0);
    gSettings[SettingLowMemory] = 0;
    int held = Load("a");
    HoldCachedImage(held);
    HoldCachedImage(held);
    way.leave();
    // The picture that left is decoded again under a new handle.
    int later = Load("a");
    EXPECT_NE(later, held) << "a picture that left is not found again";
    EXPECT_EQ(FirstPixel(held), 0xFF102030u);
    ReleaseCachedImage(held);
    EXPECT_TRUE(Alive(held)) << "one hold is left";
    ReleaseCachedImage(held);
    EXPECT_FALSE(Alive(held));
    // A release after the image has been deleted must do nothing.
    ReleaseCachedImage(held);  // once more: nothing
  }
}

TEST_F(ImageCacheHoldsTest, AReleasedPictureStillInTheCacheStaysTheCaches) {
  int image = Load("a");
  HoldCachedImage(image);
  ReleaseCachedImage(image);
  EXPECT_TRUE(Alive(image));
  // Still cached, so the same handle comes back.
  EXPECT_EQ(Load("a"), image);
  Load("");
  EXPECT_FALSE(Alive(image)) << "no longer held, so the flush deletes it";
}

TEST_F(ImageCacheHoldsTest, ReleasingAPictureThatTheLibraryClearedIsHarmless) {
  int image = Load("a");
  HoldCachedImage(image);
  Load("");
  // Clears the whole image library behind the cache's back; the later release must not touch the
  // image made afterwards.
  InitSoftImage();
  ReleaseCachedImage(image);
  int fresh = MakeARGB8ColorSoftImage(2, 2);
  EXPECT_TRUE(Alive(fresh));
  // Calls with -1 do nothing.
  HoldCachedImage(-1);
  ReleaseCachedImage(-1);
  DropCachedImage(-1);
  EXPECT_TRUE(Alive(fresh));
}

}  // namespace
