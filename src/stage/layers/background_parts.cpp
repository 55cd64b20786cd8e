/*
 * Caches background-part pictures in the fixed entries of gSpriteCaches.background_parts, using an
 * age countdown. Each non-empty load ages every live entry by one and frees those that reach zero.
 * A hit resets the entry's age to ten, and a miss loads into the entry of lowest age.
 */
#include "stage/layers/background_parts.h"

#include "stage/images/image_cache.h"
#include "stage/layers/layer_cache.h"
#include "stage/layers/layer_records.h"

namespace {

constexpr int kPartLife = 10;

}  // namespace

int LoadBackgroundPart(const std::string& name) {
  auto& entries = gSpriteCaches.background_parts;
  if (name.empty()) {
    for (LayerPicture& entry : entries) FreeLayerCacheEntry(entry);
    return 0;
  }
  for (LayerPicture& entry : entries) {
    // Entries already at age 0 are free and are not aged further.
    if (entry.age > 0 && --entry.age == 0) FreeLayerCacheEntry(entry);
  }
  int victim = 0;
  for (int i = 0; i < kBackgroundPartEntries; ++i) {
    if (!entries[i].name.empty() && entries[i].name == name) {
      entries[i].age = kPartLife;
      entries[i].reload_failed = false;
      return i;
    }
    // The lowest age wins and ties keep the earlier entry. For example, ages {10, 0, 7} choose
    // entry 1.
    if (entries[i].age < entries[victim].age) victim = i;
  }
  int width = 0, height = 0;
  int image = LoadImageCached(name, &width, &height);
  // On a failed load the aging above has already been applied.
  if (image == -1) return -1;
  FillLayerCacheEntry(entries[victim], name, image, width, height, kPartLife);
  return victim;
}
