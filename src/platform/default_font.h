#pragma once

#include <cstdint>
#include <string_view>

// The library's default font, which the blocking message box writes with before any of the
// engine's own fonts exist: "ＭＳ ゴシック", 16 pixels high until SetFontSize changes it.
// Texts are Shift-JIS.

// The em height in pixels of the texts that follow. 0, or -1 (size kept) for a size below 1.
int SetFontSize(int size);

// The width in pixels the text takes when drawn.
int GetDrawStringWidth(std::string_view text);

// Draws the text onto the back buffer with the top-left of its line at (x, y), antialiased, in
// colour 0xRRGGBB (the top byte is ignored), clipped to the back buffer. Returns 0.
int DrawString(int x, int y, std::string_view text, uint32_t colour);
