#pragma once

#include <cstdint>

// The 36 Shift-JIS codes that may not begin a line of message text: closing punctuation, the
// long-vowel and repeat marks and the small kana.
bool IsLineStartForbidden(uint16_t code);
