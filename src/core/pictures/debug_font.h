#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/mapped_memory.h"

// The debug font: a small 16 x 16 font of single- and double-byte characters with which menus and
// panels write text straight into 32-bit soft images. Each glyph is rendered once, when it is
// first drawn.

inline constexpr int kDebugGlyphSize = 16;
inline constexpr int kDebugGlyphBytes = kDebugGlyphSize * kDebugGlyphSize;

// One grey byte per pixel (0 transparent) for every slot a code can reach, which slots hold their
// glyph yet, and the font they are rendered in: a glyph is rendered the first time it is drawn,
// which gives the same pixels as rendering them all at start-up. The slots are empty until the
// atlas is set up, the cells until a glyph is first asked for; the cells take memory only where a
// glyph was rendered.
inline MappedMemory gDebugFontAtlas;
inline std::vector<bool> gSlotRendered;
inline TFont gDebugFont;

// The atlas slot of a code (a byte, or lead << 8 | trail): single bytes 32..223, and lead bytes
// 0x81..0x9F and 0xE0..0xEF with trail bytes 0x40..0xFC. -1 for any other code.
int DebugGlyphSlot(uint16_t code);

// Sets up the atlas in "ＭＳ ゴシック" (16 pixels, white on black); the work bitmap's canvas keeps
// that font afterwards.
void BuildDebugFontAtlas();
// The 16 x 16 grey bytes of a character, rendered on first use; nullptr before the atlas is set
// up or for a code without a slot.
const uint8_t* DebugGlyphCell(uint16_t code);

// Writes the character's non-zero glyph pixels as (grey x 0x01010101) AND colour into a 32-bit
// soft image, clipped to it; zero pixels leave the image as it was.
void DrawDebugChar(uint16_t code, uint32_t colour, int x, int image, int y);
// At most width / 8 - 2 bytes of the text, 8 pixels per column; a double-byte character takes
// two columns.
void DrawDebugText(std::string_view text, int x, int y, int image, uint32_t colour, int width);

// One character rendered on the work bitmap in its current face at the message font's base size,
// in a cell of (size + 12) x (size + 20), written like DrawDebugChar.
void DrawDebugSizedChar(uint16_t code, uint32_t colour, int x, int size, int image, int y);
// Characters at x + size x column x 2 / 3, columns counted as in DrawDebugText.
void DrawDebugSizedText(std::string_view text, int x, int y, int size, int image, uint32_t colour);
