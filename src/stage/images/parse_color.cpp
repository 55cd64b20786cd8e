/*
 * Reads three characters from the text, one channel each, shifting the colour left 8 bits before
 * adding the next.
 */
#include "stage/images/parse_color.h"

#include "common/sjis.h"

namespace {

uint32_t ChannelOfDigit(std::string_view character) {
  if (character.size() != 1) return 255;
  char digit = character[0];
  // Lowercase letters give 255, and "F" gives only 240.
  if (digit >= '0' && digit <= '9') return static_cast<uint32_t>(digit - '0') * 16;
  if (digit >= 'A' && digit <= 'F') return static_cast<uint32_t>(digit - 'A' + 10) * 16;
  return 255;
}

}  // namespace

uint32_t ParseColor3(std::string_view text) {
  uint32_t colour = 0;
  size_t position = 0;
  for (int channel = 0; channel < 3; ++channel) {
    // A character longer than one byte gives 255 and still fills just one channel.
    size_t length = CharLength(text, position);
    colour = colour << 8 | ChannelOfDigit(text.substr(position, length));
    position += length;
  }
  return colour;
}
