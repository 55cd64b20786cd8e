#pragma once

#include <array>
#include <cstdint>

// The hiragana ぁ..ん (0x829F..0x82F1) as ready pictures of the glyph cell, made from their atlas
// slots, which message glyphs of those codes share instead of pictures of their own.

inline constexpr uint16_t kFirstCachedHiragana = 0x829F;
inline constexpr int kCachedHiraganaCount = 83;

struct HiraganaCache {
  std::array<int, kCachedHiraganaCount> soft_images;
  std::array<int, kCachedHiraganaCount> graphs;
};
extern HiraganaCache gHiraganaCache;

// Mode 0 (start-up): resets the glyph list's pictures, then makes each soft image and graph.
// Mode 1 (after a device loss): makes the graphs again from the kept soft images.
// Mode 2 (after a font change): makes soft images and graphs again from the atlas.
void BuildHiraganaCache(int mode);

// The graph of a cached hiragana code, -1 for any other code or before the cache is built.
int HiraganaGraph(uint16_t code);
