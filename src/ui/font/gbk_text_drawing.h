#pragma once

#include <cstdint>
#include <string_view>

// A built-in GBK text (common/gbk_texts.h) written into a 32-bit soft image as message text is:
// the message face at its base size in the GB2312 character set, in the message colour (S30)
// with a dark one-pixel outline as alpha, the top-left of its line at (x, y).
void DrawGbkTextToSoftImage(std::string_view text, int x, int y, int image);

inline constexpr int kGbkMenuTextPixels = 16;
// The same text for a menu, written as the debug font writes its characters: 16-pixel glyphs whose
// non-zero pixels become (grey x 0x01010101) AND colour, only within [x, x + max_width).
void DrawGbkMenuText(std::string_view text, int x, int y, int image, uint32_t colour,
                     int max_width);
