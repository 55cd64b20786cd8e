#pragma once

#include <cstdint>
#include <string>

// Character sets a font is asked for; the engine's texts are Shift-JIS, a few are GBK.
enum class FontCharset : uint8_t {
  kAnsi = 0,
  kShiftJis = 128,  // code page 932
  kGb2312 = 134,    // code page 936
};

// The font of a canvas, as the component library describes it.
struct TFont {
  std::string name;    // face name in the engine's code page, kept as given
  int size = 12;       // points at the screen's pixels per inch
  uint32_t color = 0;  // 0xRRGGBB
  bool bold = false;
  FontCharset charset = FontCharset::kShiftJis;
};

enum DeviceCap { LOGPIXELSX };

// The screen's logical pixels per inch: always 96 here.
int GetDeviceCaps(DeviceCap cap);

// The em height in pixels of a size in points: round(size × 96 / 72). 0 for sizes below 1.
int FontEmPixels(int points);
