/*
 * Writes message-font glyphs into soft images. Each glyph's grey and outline planes come either
 * from the font atlas or from RenderGlyph at a given size, and are OR-ed into the image pixels.
 * The text functions walk Shift-JIS text in half columns and stop at a lone lead byte or near the
 * image's right edge. The centred variant first measures the visible width with
 * MeasureVisibleText, then skips tags while drawing, except that a colour tag switches the colour.
 */
#include "ui/font/text_drawing.h"

#include <algorithm>

#include "common/sjis.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/parse_color.h"
#include "ui/font/font_atlas.h"
#include "ui/font/glyph_render.h"

namespace {

constexpr uint16_t kFullWidthSpace = 0x8140;

// For example 'A' (0x41) takes one half column and a double-byte code such as 0x8175 takes two.
int HalfColumns(uint16_t code) {
  return code >= 0x8140 ? 2 : 1;
}

// A lead byte with no trail byte after it: the end of a cut text, not a character.
bool IsLoneLeadByte(std::string_view text, size_t position) {
  return CharLength(text, position) == 1 && IsLeadByte(static_cast<uint8_t>(text[position]));
}

// Rows start at max(0, -y), so a cell reaching above the image drops its hidden rows, and they
// stop at the image bottom; columns are clipped the same way. Because pixels are OR-ed,
// overlapping glyphs only add bits and never clear them.
void OrPlanes(const uint8_t* grey, int cell_width, int cell_height, uint32_t colour, int x,
              int image, int y) {
  int width = 0;
  int height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels || !grey) return;
  const uint8_t* outline = grey + static_cast<size_t>(cell_width) * cell_height;
  // The colour's top byte is dropped so that alpha comes only from the outline plane.
  colour &= 0xFFFFFF;
  for (int row = std::max(0, -y); row < cell_height && y + row < height; ++row) {
    uint32_t* line = pixels + static_cast<size_t>(y + row) * static_cast<size_t>(width);
    size_t cell_row = static_cast<size_t>(row) * cell_width;
    for (int column = std::max(0, -x); column < cell_width && x + column < width; ++column) {
      uint32_t g = grey[cell_row + column];
      uint32_t o = outline[cell_row + column];
      line[x + column] |= ((g * 0x010101u) & colour) + (o << 24);
    }
  }
}

int ImageWidth(int image) {
  int width = 0;
  int height = 0;
  // The -1 makes every right-edge test in the walks fail, so a walk stops after its first
  // character.
  if (GetSoftImageSize(image, &width, &height) != 0) return -1;
  return width;
}

// Walks the characters of a text: draw(code, k) for each, with k in half columns; stops when
// draw returns false.
template <typename Draw>
void WalkText(std::string_view text, Draw draw) {
  int k = 0;
  for (size_t position = 0; position < text.size();) {
    if (IsLoneLeadByte(text, position)) return;
    uint16_t code = CharCode(text, position);
    position += CharLength(text, position);
    // draw is called before k advances, so k is the half column where this character starts.
    if (!draw(code, k)) return;
    k += HalfColumns(code);
  }
}

}  // namespace

void DrawCharToSoftImage(uint16_t code, uint32_t colour, int x, int image, int y) {
  if (code <= 0x20) return;
  int slot = FontAtlasSlot(code);
  if (slot < 0 || !GetSoftImagePixels(image, nullptr, nullptr)) return;
  OrPlanes(FontAtlasPlanes(slot), gFontAtlas.CellWidth(), gFontAtlas.CellHeight(), colour, x, image,
           y);
}

void DrawSizedCharToSoftImage(uint16_t code, uint32_t colour, int x, int size, int image, int y) {
  if (code <= 0x20 || size < 1 || !GetSoftImagePixels(image, nullptr, nullptr)) return;
  // RenderGlyph leaves its result in the sized planes that SizedGlyphPlanes returns, so these two
  // calls must stay in this order with no other rendering between them.
  RenderGlyph(code, size);
  OrPlanes(SizedGlyphPlanes(), SizedGlyphWidth(size), SizedGlyphHeight(size), colour, x, image, y);
}

void DrawTextToSoftImage(std::string_view text, int x, int y, int image, int pitch) {
  uint32_t colour = static_cast<uint32_t>(gSystemVariables[SysTextColours]);
  DrawColoredTextToSoftImage(text, x, y, colour, image, pitch);
}

void DrawColoredTextToSoftImage(std::string_view text, int x, int y, uint32_t colour, int image,
                                int pitch) {
  int width = ImageWidth(image);
  WalkText(text, [&](uint16_t code, int k) {
    DrawCharToSoftImage(code, colour, x + pitch * k / 2, image, y);
    // Goes on only while the next half column starts inside the image. For example, with x 10,
    // pitch 24 and width 58, the walk stops after k 3 because 10 + 24 x 4 / 2 = 58 is not below
    // 58.
    return x + pitch * (k + 1) / 2 < width;
  });
}

void DrawCenteredTextToSoftImage(std::string_view text, int y, int pitch, int image,
                                 uint32_t colour) {
  int width = ImageWidth(image);
  // The measure is in half columns, so times pitch / 2 it gives pixels: 6 at pitch 20 gives 60.
  int half_width = MeasureVisibleText(text) * pitch / 2;
  if (width < 0 || half_width > width) return;
  // For example, width 200 and a text 60 wide give x0 70.
  int x0 = (width - half_width) / 2;
  int k = 0;
  bool in_tag = false;
  for (size_t position = 0; position < text.size();) {
    char byte = text[position];
    // Once inside a tag, every byte is skipped up to and including the closing ']'.
    if (in_tag || byte == '[') {
      if (byte == '[' && !in_tag && position + 1 < text.size() && text[position + 1] == 'C') {
        std::string_view tag = text.substr(position);
        tag = tag.substr(0, tag.find(']'));
        // "[C FF0000]" gives the tag "[C FF0000", and its text from the fourth byte on is parsed
        // as the new colour.
        colour = ParseColor3(tag.substr(std::min<size_t>(3, tag.size())));
      }
      in_tag = byte != ']';
      ++position;
      continue;
    }
    if (IsLoneLeadByte(text, position)) return;
    uint16_t code = CharCode(text, position);
    position += CharLength(text, position);
    DrawCharToSoftImage(code, colour, x0 + k * pitch / 2, image, y);
    // The stop test looks one double-byte character ahead (k + 2) before k advances.
    if (x0 + (k + 2) * pitch / 2 >= width) return;
    k += HalfColumns(code);
  }
}

void DrawSizedTextToSoftImage(std::string_view text, int x, int y, int image, uint32_t colour,
                              int size, int pitch) {
  int width = ImageWidth(image);
  WalkText(text, [&](uint16_t code, int k) {
    // Returning true still lets the walker advance k by two half columns for the space.
    if (code == kFullWidthSpace) return true;
    // For example, size 30 renders the glyphs at 24.
    DrawSizedCharToSoftImage(code, colour, x + pitch * k / 2, size * 4 / 5, image, y);
    return x + pitch * (k + 1) / 2 < width;
  });
}

int MeasureVisibleText(std::string_view text) {
  int count = 0;
  bool in_tag = false;
  for (size_t position = 0; position < text.size();) {
    size_t length = CharLength(text, position);
    char byte = text[position];
    position += length;
    // Double-byte characters count 2 even inside a tag.
    if (length == 2) {
      count += 2;
    } else if (in_tag || byte == '[') {
      // The closing ']' clears in_tag and is not counted itself, so "[C F00]ab" counts 2.
      in_tag = byte != ']';
    } else {
      ++count;
    }
  }
  return count;
}
