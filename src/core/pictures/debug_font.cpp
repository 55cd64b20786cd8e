#include "core/pictures/debug_font.h"

#include <algorithm>
#include <string>

#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "core/config/screen_dpi.h"
#include "core/pictures/glyph_canvas.h"
#include "platform/soft_image.h"

namespace {

constexpr int kSingleByteSlots = 192;  // codes 32..223
constexpr int kTrailsPerLead = 189;    // 0x40..0xFC
constexpr int kLeadCount = 47;         // 0x81..0x9F, 0xE0..0xEF
constexpr int kDebugGlyphSlots = kSingleByteSlots + kLeadCount * kTrailsPerLead;
constexpr int kDebugFontPixels = 12;
constexpr int kHalfColumn = 8;

int LeadIndex(uint8_t lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xEF) return lead - 0xE0 + 31;
  return -1;
}

// Single bytes 32..126 and 161..223, and the double-byte codes of the slots but trail 0x7F; the
// other slots stay blank.
bool IsRenderedCode(uint16_t code) {
  if (code <= 0xFF) return (code >= 32 && code <= 126) || (code >= 161 && code <= 223);
  return (code & 0xFF) != 0x7F;
}

// Writes a grey cell into a 32-bit soft image: each non-zero grey g becomes (g x 0x01010101) AND
// colour; the cell is clipped to the image.
template <typename GreyAt>
void WriteGreyCell(int image, int x, int y, int cell_width, int cell_height, uint32_t colour,
                   GreyAt grey_at) {
  int width = 0;
  int height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return;
  for (int row = std::max(0, -y); row < cell_height && y + row < height; ++row) {
    uint32_t* line = pixels + static_cast<size_t>(y + row) * static_cast<size_t>(width);
    for (int column = std::max(0, -x); column < cell_width && x + column < width; ++column) {
      uint8_t grey = grey_at(column, row);
      if (grey != 0) line[x + column] = (grey * 0x01010101u) & colour;
    }
  }
}

// Walks the characters of a text: calls draw(code, column) and advances the column by 1 for a
// single-byte and 2 for a double-byte character.
template <typename Draw>
void WalkColumns(std::string_view text, Draw draw) {
  int column = 0;
  for (size_t position = 0; position < text.size();) {
    uint16_t code = CharCode(text, position);
    position += CharLength(text, position);
    draw(code, column);
    column += code > 0x813F ? 2 : 1;
  }
}

// Renders one character into its slot on the work bitmap, whose canvas keeps its own font.
void RenderDebugGlyph(uint16_t code, int slot) {
  TCanvas& canvas = gWorkBitmap->Canvas();
  TFont kept_font = canvas.font;
  uint32_t kept_brush = canvas.brush_color;
  canvas.font = gDebugFont;
  canvas.brush_color = 0;
  canvas.FillRect(0, 0, kDebugGlyphSize, kDebugGlyphSize);
  canvas.TextOut(0, 0, CharText(code));
  canvas.font = kept_font;
  canvas.brush_color = kept_brush;
  uint8_t* cell = gDebugFontAtlas.WritableData() + static_cast<size_t>(slot) * kDebugGlyphBytes;
  for (int row = 0; row < kDebugGlyphSize; ++row) {
    const uint8_t* line = gWorkBitmap->ScanLine(row);
    for (int column = 0; column < kDebugGlyphSize; ++column) {
      cell[row * kDebugGlyphSize + column] = line[column * 4];
    }
  }
  gSlotRendered[static_cast<size_t>(slot)] = true;
}

}  // namespace

int DebugGlyphSlot(uint16_t code) {
  if (code >= 32 && code <= 223) return code - 32;
  int lead = LeadIndex(static_cast<uint8_t>(code >> 8));
  int trail = code & 0xFF;
  if (lead < 0 || trail < 0x40 || trail > 0xFC) return -1;
  return kSingleByteSlots + lead * kTrailsPerLead + (trail - 0x40);
}

void BuildDebugFontAtlas() {
  if (!gWorkBitmap) CreateWorkBitmap();
  // The grey cells are made at the first glyph asked for: a run that never writes debug text
  // never holds them.
  gDebugFontAtlas = {};
  gSlotRendered.assign(kDebugGlyphSlots, false);
  gDebugFont.name = Sjis("ＭＳ ゴシック");
  gDebugFont.size = ScaleToScreenDpi(kDebugFontPixels);
  gDebugFont.color = 0xFFFFFF;
  gWorkBitmap->Canvas().font = gDebugFont;
  gWorkBitmap->Canvas().brush_color = 0;
}

const uint8_t* DebugGlyphCell(uint16_t code) {
  int slot = DebugGlyphSlot(code);
  if (slot < 0 || gSlotRendered.empty()) return nullptr;
  if (gDebugFontAtlas.Empty()) {
    gDebugFontAtlas =
        MappedMemory::ReserveZeroed(static_cast<size_t>(kDebugGlyphSlots) * kDebugGlyphBytes);
    if (gDebugFontAtlas.Empty()) return nullptr;
  }
  if (!gSlotRendered[static_cast<size_t>(slot)] && IsRenderedCode(code) && gWorkBitmap) {
    RenderDebugGlyph(code, slot);
  }
  return gDebugFontAtlas.Data() + static_cast<size_t>(slot) * kDebugGlyphBytes;
}

void DrawDebugChar(uint16_t code, uint32_t colour, int x, int image, int y) {
  const uint8_t* cell = DebugGlyphCell(code);
  if (!cell) return;
  WriteGreyCell(image, x, y, kDebugGlyphSize, kDebugGlyphSize, colour,
                [cell](int column, int row) { return cell[row * kDebugGlyphSize + column]; });
}

void DrawDebugText(std::string_view text, int x, int y, int image, uint32_t colour, int width) {
  int limit = width / kHalfColumn - 2;
  if (limit <= 0) return;
  text = text.substr(0, static_cast<size_t>(limit));
  WalkColumns(text, [&](uint16_t code, int column) {
    DrawDebugChar(code, colour, x + kHalfColumn * column, image, y);
  });
}

void DrawDebugSizedChar(uint16_t code, uint32_t colour, int x, int size, int image, int y) {
  if (code < 32 || !gWorkBitmap) return;
  int cell_width = std::min(size + 12, gWorkBitmap->Width());
  int cell_height = std::min(size + 20, gWorkBitmap->Height());
  if (cell_width <= 0 || cell_height <= 0) return;
  TCanvas& canvas = gWorkBitmap->Canvas();
  canvas.font.size = ScaleToScreenDpi(gFontMetrics.base_size);
  canvas.FillRect(0, 0, cell_width, cell_height);
  canvas.TextOut(0, 0, CharText(code));
  TBitmap& bitmap = *gWorkBitmap;
  WriteGreyCell(image, x, y, cell_width, cell_height, colour,
                [&bitmap](int column, int row) { return bitmap.ScanLine(row)[column * 4]; });
}

void DrawDebugSizedText(std::string_view text, int x, int y, int size, int image, uint32_t colour) {
  WalkColumns(text, [&](uint16_t code, int column) {
    DrawDebugSizedChar(code, colour, x + size * column * 2 / 3, size, image, y);
  });
}
