#include "stage/images/image_cache.h"

#include <algorithm>
#include <string>

#include "core/pictures/expected_pictures.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/image_filters.h"
#include "stage/layers/background_parts.h"
#include "stage/layers/sprite_caches.h"

ImageCache gImageCache;

namespace {

// Filtered pictures are stored under a name no lookup asks for, so each is decoded anew.
constexpr const char* kFilteredName = "$$$$$";
constexpr int kLastSlot = ImageCache::kSlots - 1;

void Flush() {
  ImageCache& cache = gImageCache;
  for (ImageCacheEntry& entry : cache.slots) {
    DropCachedImage(entry.image);
    entry = {};
  }
  cache.total = cache.count = cache.cursor = 0;
}

// The layers' own caches keep pictures filtered by the old values: each empties on the empty name.
void FlushLayerCaches() {
  if (gFlushLayerCachesTestHook) return gFlushLayerCachesTestHook();
  LoadSpritePart("");
  LoadBackgroundPart("");
  LoadSpriteImage("");
}

// A change of either filter cell empties this cache and the layers' caches, whose pictures were
// filtered by the old values.
void FlushOnFilterChange() {
  ImageCache& cache = gImageCache;
  int32_t tint = gSystemVariables[SysImageTint];
  int32_t negative = gSystemVariables[SysNegativeFilter];
  if (tint == cache.tint && negative == cache.negative) return;
  cache.tint = tint;
  cache.negative = negative;
  Flush();
  FlushLayerCaches();
}

const ImageCacheEntry* Find(std::string_view name) {
  const ImageCache& cache = gImageCache;
  for (int slot = 0; slot < cache.count; ++slot) {
    if (cache.slots[slot].name == name) return &cache.slots[slot];
  }
  return nullptr;
}

// Frees searchable slots from the cursor on while the cache holds more than the budget. The
// picture of slot 49 is never a victim: with no searchable slot left it stays, over budget.
void EvictToBudget() {
  ImageCache& cache = gImageCache;
  const int32_t budget = gSettings[SettingLowMemory] != 0 ? 20000 : 40000;
  while (cache.total > budget && cache.count > 0) {
    int victim = cache.cursor < cache.count ? cache.cursor : 0;
    DropCachedImage(cache.slots[victim].image);
    cache.total -= cache.slots[victim].size;
    auto first = cache.slots.begin();
    std::move(first + victim + 1, first + cache.count, first + victim);
    cache.slots[cache.count - 1] = {};
    --cache.count;
    cache.cursor = std::min(cache.cursor, cache.count);
  }
}

// Applies the filters that are on; true when any is, and the picture is then stored unnamed.
bool ApplyFilters(int image) {
  int32_t tint = gSystemVariables[SysImageTint];
  int32_t negative = gSystemVariables[SysNegativeFilter];
  if (tint != 0) TintSoftImage(image, tint);
  if (negative & 1) InvertSoftImage(image);
  return tint != 0 || negative != 0;
}

void Store(std::string name, int image, int width, int height) {
  ImageCache& cache = gImageCache;
  ImageCacheEntry& entry = cache.slots[cache.cursor];
  if (entry.image != -1) {
    DropCachedImage(entry.image);
    cache.total -= entry.size;
  }
  int32_t size = static_cast<int32_t>((int64_t{width} * height * 4) >> 10);
  entry = {std::move(name), image, size, width, height};
  cache.total += size;
  if (cache.cursor < cache.count) {
    ++cache.cursor;
  } else if (cache.cursor < kLastSlot) {
    ++cache.cursor;
    ++cache.count;
  } else {
    cache.cursor = 0;
  }
}

void WriteSize(int* width, int* height, int w, int h) {
  if (width) *width = w;
  if (height) *height = h;
}

}  // namespace

int LoadImageCached(std::string_view name, int* width, int* height) {
  FlushOnFilterChange();
  if (name.empty()) {
    Flush();
    return -1;
  }
  bool tintOnly = gSystemVariables[SysImageTint] != 0 && gSystemVariables[SysNegativeFilter] == 0;
  if (!tintOnly) {
    if (const ImageCacheEntry* hit = Find(name)) {
      WriteSize(width, height, hit->width, hit->height);
      return hit->image;
    }
  }
  EvictToBudget();
  int image = LoadExpectedGraphic(name);
  if (image == -1) return -1;
  int w = 0, h = 0;
  GetSoftImageSize(image, &w, &h);
  Store(ApplyFilters(image) ? kFilteredName : std::string(name), image, w, h);
  WriteSize(width, height, w, h);
  return image;
}
