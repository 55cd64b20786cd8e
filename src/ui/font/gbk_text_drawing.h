#pragma once

#include <string_view>

// A built-in GBK text (common/gbk_texts.h) written into a 32-bit soft image as message text is:
// the message face at its base size in the GB2312 character set, in the message colour (S30)
// with a dark one-pixel outline as alpha, the top-left of its line at (x, y).
void DrawGbkTextToSoftImage(std::string_view text, int x, int y, int image);
