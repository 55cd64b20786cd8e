/*
 * Keeps two 40-entry caches of character pictures, one for bases and one for parts. Each lookup
 * first ages every entry no slot names, freeing those whose age reaches 0, and then searches by
 * name. A hit renews the entry's life; a miss overwrites an entry no slot names with a picture
 * from the image cache. Which entries count as used is read from gSpriteSlots at each lookup. The
 * empty name frees the whole cache, used entries included.
 */
#include "stage/layers/sprite_caches.h"

#include <array>

#include "common/script_error.h"
#include "common/sjis.h"
#include "stage/images/image_cache.h"
#include "stage/layers/layer_cache.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_layout.h"

namespace {

constexpr int kBaseLife = 10;
constexpr int kPartLife = 39;

using CacheEntries = std::array<LayerPicture, kSpriteCacheEntries>;
using InUse = std::array<bool, kSpriteCacheEntries>;

bool IsValidIndex(int32_t index) {
  return index >= 0 && index < kSpriteCacheEntries;
}

// Every slot that names a base: the frame draws it now or may after a CHAR, and a cache entry it
// names must not turn into another picture meanwhile.
InUse BasesInUse(int except_slot) {
  InUse used{};
  for (int slot = 0; slot < kSpriteSlots; ++slot) {
    int32_t base = gSpriteSlots[slot].images[0];
    if (slot != except_slot && IsValidIndex(base)) used[base] = true;
  }
  return used;
}

// Parts are drawn only at the standing positions.
InUse PartsInUse() {
  InUse used{};
  for (int slot = 0; slot < kStandingPositions; ++slot) {
    const SpriteSlot& sprite = gSpriteSlots[slot];
    // The loop stops at the smaller of image_count and the array size, so a larger count cannot
    // read past the eight images.
    for (int k = 1; k < sprite.image_count && k < kSpriteSlotImages; ++k) {
      if (IsValidIndex(sprite.images[k])) used[sprite.images[k]] = true;
    }
  }
  return used;
}

void Age(CacheEntries& entries, const InUse& used) {
  for (int i = 0; i < kSpriteCacheEntries; ++i) {
    LayerPicture& entry = entries[i];
    // Used entries and free ones (age 0) do not age: a base loaded with life 10 is freed after ten
    // lookups in which no slot names it.
    if (used[i] || entry.age <= 0) continue;
    if (--entry.age == 0) FreeLayerCacheEntry(entry);
  }
}

int Find(const CacheEntries& entries, const std::string& name) {
  for (int i = 0; i < kSpriteCacheEntries; ++i) {
    // Free entries have empty names and never match, even for a lookup they could otherwise
    // satisfy.
    if (!entries[i].name.empty() && entries[i].name == name) return i;
  }
  return -1;
}

// The first entry of the smallest age that no character uses; -1 when every one is used.
int Victim(const CacheEntries& entries, const InUse& used) {
  int victim = -1;
  for (int i = 0; i < kSpriteCacheEntries; ++i) {
    if (used[i]) continue;
    // The strict comparison keeps the first of equal ages, and free entries have age 0, so ages
    // [3, 0, 5] pick index 1.
    if (victim == -1 || entries[i].age < entries[victim].age) victim = i;
  }
  return victim;
}

void ReportFullCache() {
  ReportScriptError(1, Sjis("エンジンの設計ミス"),
                    "every character picture cache entry is in use; the picture is not loaded");
}

int Store(LayerPicture& entry, const std::string& name, int life) {
  int width = 0, height = 0;
  int image = LoadImageCached(name, &width, &height);
  if (image == -1) return -1;
  FillLayerCacheEntry(entry, name, image, width, height, life);
  return 0;
}

void Empty(CacheEntries& entries) {
  for (LayerPicture& entry : entries) FreeLayerCacheEntry(entry);
}

}  // namespace

int LoadSpriteImage(const std::string& name) {
  return LoadSpriteImageForSlot(name, -1);
}

int LoadSpriteImageForSlot(const std::string& name, int replacing) {
  CacheEntries& entries = gSpriteCaches.bases;
  if (name.empty()) {
    Empty(entries);
    return -1;
  }
  // Aging counts every slot's base, including the replacing one; the victim search below leaves
  // that slot out.
  Age(entries, BasesInUse(-1));
  int hit = Find(entries, name);
  if (hit != -1) {
    // The hit's life is renewed after aging, so a picture asked for on every lookup never expires.
    entries[hit].age = kBaseLife;
    entries[hit].reload_failed = false;
    return hit;
  }
  int victim = Victim(entries, BasesInUse(replacing));
  if (victim == -1) {
    ReportFullCache();
    return -1;
  }
  // A failed load returns before the entry is filled, so the victim keeps its old picture.
  if (Store(entries[victim], name, kBaseLife) == -1) return -1;
  return victim;
}

int LoadSpritePart(const std::string& name) {
  CacheEntries& entries = gSpriteCaches.parts;
  if (name.empty()) {
    Empty(entries);
    return -1;
  }
  InUse used = PartsInUse();
  Age(entries, used);
  int hit = Find(entries, name);
  if (hit != -1) {
    entries[hit].age = kPartLife;
    entries[hit].reload_failed = false;
    return hit;
  }
  // A free entry first; only when none is left an unused live one.
  int candidate = -1;
  // The first free entry no standing slot uses is taken; the search stops there.
  for (int i = 0; i < kSpriteCacheEntries && candidate == -1; ++i) {
    if (entries[i].age == 0 && !used[i]) candidate = i;
  }
  if (candidate == -1) candidate = Victim(entries, used);
  if (candidate == -1) {
    ReportFullCache();
    return -1;
  }
  if (Store(entries[candidate], name, kPartLife) == -1) return -1;
  return candidate;
}
