#pragma once

#include <cstdint>

// Message glyphs as 32-bit soft images: white grey levels as colour and the soft outline as
// alpha, so drawing can tint them. -1 when the image cannot be made.

// A glyph-cell picture of the code's atlas slot; blank for a code the atlas does not hold.
int MakeAtlasGlyphImage(uint16_t code);
// A (size + 12) x (size + 20) picture of the code rendered at that size; blank for a size below 1.
int MakeSizedGlyphImage(uint16_t code, int size);
