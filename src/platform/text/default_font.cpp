/*
 * Draws and measures text in one fixed Japanese face, at the size SetFontSize last accepted,
 * drawing into the back buffer's pixels.
 */
#include "platform/default_font.h"

#include "common/sjis.h"
#include "platform/graphics/graph_store.h"
#include "platform/text/text_run.h"

namespace {

constexpr int kDefaultFontSize = 16;

int gFontSize = kDefaultFontSize;

FontRequest DefaultFont() {
  static const std::string face = Sjis("ＭＳ ゴシック");
  return FontRequest{face, gFontSize, false, FontCharset::kShiftJis};
}

}  // namespace

int SetFontSize(int size) {
  // Sizes below one are refused with -1 and leave the current size in place.
  if (size < 1) return -1;
  gFontSize = size;
  return 0;
}

int GetDrawStringWidth(std::string_view text) {
  return MeasureTextRun(text, DefaultFont());
}

int DrawString(int x, int y, std::string_view text, uint32_t colour) {
  PixelSurface& back = BackBufferSurface();
  PixelTarget target{reinterpret_cast<uint8_t*>(back.pixels.data()), back.width, back.height,
                     back.width * 4};
  // Only the low 24 bits of colour reach the text run; the top byte is dropped.
  DrawTextRun(target, x, y, text, DefaultFont(), colour & 0xFFFFFF);
  return 0;
}
