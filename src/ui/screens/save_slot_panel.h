#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text of a slot panel: the description kept at the head of a slot file ("YYYY/MM/DD
// hh:mm:ss", a line feed, then the scene title) and the title cut into lines.

inline constexpr int kMaxTitleLines = 10;

// The NUL-terminated text from byte 2 of the file's first 256 bytes; empty without a file.
std::string ReadSlotDescription(int slot);
// At most ten lines of a title: each ends before a "\N" (dropped) that starts a character, else,
// when `wrap` is not 0, at the last character boundary within `wrap` bytes.
std::vector<std::string> TitleLines(std::string_view title, int wrap);
