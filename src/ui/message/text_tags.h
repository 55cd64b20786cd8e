#pragma once

#include <string_view>

// The inline tags of message text: what stood between "[" and "]". Events become entries of the
// page, the rest change the layout state. Unknown tags are ignored.
void ParseTextTag(std::string_view text);

// Ruby glyphs (the text of a "[~...]" tag) over the current column, taking no columns: every
// ruby byte moves 5 pixels right.
void AddRubyText(std::string_view text);
