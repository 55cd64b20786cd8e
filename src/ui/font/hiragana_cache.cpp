/*
 * Keeps one soft image and one graph for each cached hiragana code, made from the atlas glyph
 * images. BuildHiraganaCache fills or refreshes both arrays, and HiraganaGraph looks a graph up by
 * code. Both arrays hold -1 until the first build.
 */
#include "ui/font/hiragana_cache.h"

#include "platform/graph.h"
#include "platform/soft_image.h"
#include "ui/font/glyph_entries.h"
#include "ui/font/glyph_images.h"

HiraganaCache gHiraganaCache = [] {
  HiraganaCache cache;
  cache.soft_images.fill(-1);
  cache.graphs.fill(-1);
  return cache;
}();

void BuildHiraganaCache(int mode) {
  if (mode == 0) ResetGlyphEntryPictures();
  for (int k = 0; k < kCachedHiraganaCount; ++k) {
    int& image = gHiraganaCache.soft_images[static_cast<size_t>(k)];
    int& graph = gHiraganaCache.graphs[static_cast<size_t>(k)];
    if (mode >= 1) DeleteGraph(graph);
    if (mode == 2) DeleteSoftImage(image);
    // In mode 1 the kept soft image is reused, and only the graph below is made again from it.
    if (mode == 0 || mode == 2)
      image = MakeAtlasGlyphImage(static_cast<uint16_t>(kFirstCachedHiragana + k));
    graph = CreateGraphFromSoftImage(image);
  }
}

int HiraganaGraph(uint16_t code) {
  int k = code - kFirstCachedHiragana;
  if (k < 0 || k >= kCachedHiraganaCount) return -1;
  return gHiraganaCache.graphs[static_cast<size_t>(k)];
}
