#pragma once

#include <cstdint>

#include "platform/font.h"

// Rasterising single characters of the message font into grey and outline planes: the atlas
// cells and glyphs at other sizes (big font, ruby, menus).

inline constexpr uint32_t kGlyphOutlineBufferSize = 65536;

// The message face (FONT_NAME, bold when FONT_BOLD) in white, sized for glyphs `pixels` high.
TFont MessageFont(int pixels);

// Rasterises one character in the message face (FONT_NAME, FONT_BOLD). Size 0 fills the code's
// slot of an on-demand atlas (a stored atlas is read-only and holds it already) at the base size;
// any other size fills the sized planes at that size. A character the font cannot outline comes
// out blank. The work bitmap's canvas keeps its font.
void RenderGlyph(uint16_t code, int size);

// The planes of the last RenderGlyph with a size: (size + 12) x (size + 20) grey bytes, rows
// top-down, followed by as many outline bytes.
const uint8_t* SizedGlyphPlanes();
inline int SizedGlyphWidth(int size) {
  return size + 12;
}
inline int SizedGlyphHeight(int size) {
  return size + 20;
}

// Renders the atlas cell of a code (cell width x height grey bytes, then as many outline bytes)
// into `planes`, which need not be the atlas's own memory; codes the atlas leaves blank give zeros.
void RenderAtlasCell(uint16_t code, uint8_t* planes);

// A grey level of the rasteriser (0..64) as a plane value: 0 stays 0, 64 and more give 255,
// the rest four times the level.
uint8_t PlaneGrey(int level);

// The heart picture's blue channel read as a 64 x 64 picture at box pixel (column, row) of a
// box_width x box_height box, mixed from three neighbours; pixels past the picture read 0.
int SampleHeart(int column, int row, int box_width, int box_height);

// One smoothing pass: every pixel off the border gets scale x the 3 x 3 weighted sum (corners
// half, edges one, centre two) >> 11, 255 from 0x80000 on. Border pixels are not written.
void BlurGlyphPlane(const uint8_t* source, uint8_t* destination, int width, int scale, int height);
