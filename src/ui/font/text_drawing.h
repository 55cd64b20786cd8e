#pragma once

#include <cstdint>
#include <string_view>

// Message-font text written into 32-bit soft images by every screen: each glyph pixel is OR-ed
// into the image as (grey x 0x010101 AND colour) + (outline << 24), so the text comes out in the
// colour's red, green and blue with the outline as alpha. Texts are walked in half columns k (1
// for a single-byte code, 2 for codes from 0x8140) and drawn at x + pitch x k / 2; a lone lead
// byte at the end draws nothing.

// One atlas glyph with its cell's top-left at (x, y), clipped to the image. Nothing for a bad
// image, codes up to 0x20 and codes outside the atlas.
void DrawCharToSoftImage(uint16_t code, uint32_t colour, int x, int image, int y);
// One glyph rendered at `size` in its (size + 12) x (size + 20) planes. Nothing for codes up to
// 0x20 or a size below 1.
void DrawSizedCharToSoftImage(uint16_t code, uint32_t colour, int x, int size, int image, int y);

// In the message colour (S30); tags are drawn as they stand. The walk stops once the next half
// column would start at the image's right edge.
void DrawTextToSoftImage(std::string_view text, int x, int y, int image, int pitch);
void DrawColoredTextToSoftImage(std::string_view text, int x, int y, uint32_t colour, int image,
                                int pitch);
// Centred in the image as if its tags were absent; "[C RGB]" changes the colour and every other
// tag is left out. Nothing when the text is wider than the image.
void DrawCenteredTextToSoftImage(std::string_view text, int y, int pitch, int image,
                                 uint32_t colour);
// Glyphs rendered at size x 4 / 5; a full-width space only takes its two half columns.
void DrawSizedTextToSoftImage(std::string_view text, int x, int y, int image, uint32_t colour,
                              int size, int pitch);

// The bytes of a text that count for its width: single-byte characters from a "[" to the next
// "]" (both included) do not count; double-byte characters always count 2.
int MeasureVisibleText(std::string_view text);
