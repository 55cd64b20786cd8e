// Text baked into the pictures with the engine's own glyph layer, so the sample title's pictures
// and its messages share their face.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "canvas.h"
#include "common/sjis.h"
#include "platform/glyph_outline.h"

namespace {

// Only the colour's RGB goes to the font; alpha is applied later through Blend.
TFont GothicFont(int size, Colour c) {
  return TFont{Sjis("ＭＳ ゴシック"), size, c & 0xFFFFFFu, true, FontCharset::kShiftJis};
}

// Calls `glyph` (code, metrics, grey rows) for each character of the text; returns the width.
template <typename Glyph>
int ForEachGlyph(const std::string& utf8, int size, const Glyph& glyph) {
  TFont font = GothicFont(size, 0);
  std::string text = Sjis(utf8);
  int pen = 0;
  std::vector<uint8_t> grey;
  // The text is converted to Shift JIS first, and CharLength steps over double-byte characters so
  // each is read as one code.
  for (size_t at = 0; at < text.size(); at += CharLength(text, at)) {
    GlyphMetrics metrics{};
    uint16_t code = CharCode(text, at);
    // The first call, with a null buffer, returns the size the grey rows need; the second fills
    // them. A glyph error ends the process.
    uint32_t bytes = GetGlyphOutlineA(font, code, &metrics, 0, nullptr);
    if (bytes == kGdiError) {
      std::fprintf(stderr, "demo_pictures: no glyph for %04X\n", code);
      std::exit(1);
    }
    grey.assign(bytes, 0);
    if (bytes != 0) GetGlyphOutlineA(font, code, &metrics, bytes, grey.data());
    glyph(pen, metrics, grey);
    // The pen advances by the cell width even for glyphs with no grey rows, such as spaces.
    pen += metrics.cell_inc_x;
  }
  return pen;
}

}  // namespace

int Canvas::TextWidth(const std::string& utf8, int size) const {
  return ForEachGlyph(utf8, size, [](int, const GlyphMetrics&, const std::vector<uint8_t>&) {});
}

void Canvas::DrawText(int x, int y, const std::string& utf8, int size, Colour c) {
  TextMetrics line{};
  if (!GetTextMetricsA(GothicFont(size, c), &line)) {
    std::fprintf(stderr, "demo_pictures: no font draws the Gothic face\n");
    std::exit(1);
  }
  ForEachGlyph(utf8, size, [&](int pen, const GlyphMetrics& m, const std::vector<uint8_t>& grey) {
    if (grey.empty()) return;
    // Grey rows are padded to a multiple of 4 bytes: a black box 10 pixels wide has a pitch of 12.
    int pitch = static_cast<int>((m.black_box_x + 3) / 4 * 4);
    int left = x + pen + m.origin_x;
    // y is the top of the line; adding the ascent and subtracting origin_y puts the glyph box on
    // the baseline.
    int top = y + line.ascent - m.origin_y;
    for (int row = 0; row < static_cast<int>(m.black_box_y); ++row) {
      for (int col = 0; col < static_cast<int>(m.black_box_x); ++col) {
        // Grey levels run up to 64, so 64 is full coverage and 32 is half.
        Blend(left + col, top + row, c, grey[static_cast<size_t>(row * pitch + col)] / 64.0);
      }
    }
  });
}

void Canvas::DrawTextCentred(int cx, int y, const std::string& utf8, int size, Colour c) {
  // Shifts left by half the summed advance widths, with an odd width losing half a pixel to
  // integer division.
  DrawText(cx - TextWidth(utf8, size) / 2, y, utf8, size, c);
}
