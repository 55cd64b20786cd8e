/*
 * Caches a white, cell-sized picture and a graph for each hiragana from kFirstCachedHiragana,
 * built directly from the code's font atlas slot. The mode passed to BuildHiraganaCache chooses a
 * first build, a graph-only rebuild from the kept soft images, or a rebuild of both. HiraganaGraph
 * returns -1 outside the cached range, and both arrays hold -1 until a build.
 */
#include "ui/hiragana_cache.h"

#include "platform/graph.h"
#include "platform/soft_image.h"
#include "ui/font_atlas.h"
#include "ui/glyph_entries.h"

HiraganaCache gHiraganaCache = [] {
  HiraganaCache cache;
  cache.soft_images.fill(-1);
  cache.graphs.fill(-1);
  return cache;
}();

namespace {

// A cell-sized picture of the slot: white glyph grey as colour, the outline as alpha.
int MakeHiraganaImage(uint16_t code) {
  int width = gFontAtlas.CellWidth();
  int height = gFontAtlas.CellHeight();
  const uint8_t* grey = FontAtlasPlanes(FontAtlasSlot(code));
  int image = MakeARGB8ColorSoftImage(width, height);
  uint32_t* pixels = GetSoftImagePixels(image, nullptr, nullptr);
  // Without atlas planes or pixels the image is returned unfilled, and the cache still keeps it.
  if (!grey || !pixels) return image;
  const uint8_t* outline = grey + static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
    // Grey is copied into red, green and blue with the outline as alpha: grey 0x80 with outline
    // 0xFF gives 0xFF808080.
    pixels[i] = grey[i] * 0x010101u | static_cast<uint32_t>(outline[i]) << 24;
  }
  return image;
}

}  // namespace

void BuildHiraganaCache(int mode) {
  if (mode == 0) ResetGlyphEntryPictures();
  for (int k = 0; k < kCachedHiraganaCount; ++k) {
    int& image = gHiraganaCache.soft_images[static_cast<size_t>(k)];
    int& graph = gHiraganaCache.graphs[static_cast<size_t>(k)];
    if (mode >= 1) DeleteGraph(graph);
    if (mode == 2) DeleteSoftImage(image);
    if (mode == 0 || mode == 2)
      image = MakeHiraganaImage(static_cast<uint16_t>(kFirstCachedHiragana + k));
    // The graph is made again in every mode; in mode 1 it comes from the kept soft image.
    graph = CreateGraphFromSoftImage(image);
  }
}

int HiraganaGraph(uint16_t code) {
  int k = code - kFirstCachedHiragana;
  if (k < 0 || k >= kCachedHiraganaCount) return -1;
  return gHiraganaCache.graphs[static_cast<size_t>(k)];
}
