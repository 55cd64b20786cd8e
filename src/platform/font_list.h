#pragma once

#include <string>
#include <vector>

#include "platform/font.h"

// One installed family as the screen's font list shows it.
struct ScreenFont {
  std::string name;  // engine code page
  FontCharset charset;
};

// Every installed scalable family once, sorted by name. A family is named in Japanese where the
// font gives a Japanese name; names with no form in the engine's code page are left out. The
// charset is Shift-JIS for fonts that cover Japanese, GB2312 for those that cover simplified
// Chinese only, else ANSI.
std::vector<ScreenFont> GetScreenFonts();

// The faces offered to the player: names that do not begin with "@", in the Shift-JIS charset,
// holding a lead byte somewhere from their second to their last but one byte.
std::vector<std::string> SelectJapaneseFaces(const std::vector<ScreenFont>& fonts);
