#pragma once

#include <cstdint>
#include <string_view>

// The colour of the first three characters of a text, one channel each (red, green, blue), as
// 0xRRGGBB: "0".."9" give digit x 16, "A".."F" give (10..15) x 16, and any other character, or
// one the text is too short to hold, gives 255.
uint32_t ParseColor3(std::string_view text);
