#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The one door through which the stage gets decoded pictures by name: up to 50 pictures kept as
// soft images within a memory budget, with the script's tint and negative filters applied as
// they are loaded.

struct ImageCacheEntry {
  std::string name;  // "" when empty; "$$$$$" when a filter was on
  int image = -1;
  int32_t size = 0;  // KB: width x height x 4 >> 10
  int32_t width = 0;
  int32_t height = 0;
};

struct ImageCache {
  static constexpr int kSlots = 50;
  std::array<ImageCacheEntry, kSlots> slots;
  int32_t total = 0;   // KB held
  int32_t count = 0;   // slots from 0 that lookups search (0..49)
  int32_t cursor = 0;  // slot of the next picture, never above count
  // The filter cells at the last flush their change caused.
  int32_t tint = 0;
  int32_t negative = 0;
};

extern ImageCache gImageCache;

// The named picture, filtered, with its size written to width and height (either may be null);
// -1, reported, when no archive holds it. The picture belongs to the cache: it lives until the
// cache lets go of it (a flush, an eviction, a replaced slot) unless a layer holds it
// (stage/cached_image_holds.h); a caller that keeps it otherwise copies it. Names are matched
// exactly, case included. An empty name empties the cache and returns -1.
int LoadImageCached(std::string_view name, int* width, int* height);

// Test hook: when set, it runs in place of emptying the layers' picture caches.
inline std::function<void()> gFlushLayerCachesTestHook;
