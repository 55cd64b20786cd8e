/*
 * Finds a code's gaiji picture by walking the characters and counting them against the picture
 * list.
 */
#include "ui/font/gaiji.h"

#include "common/sjis.h"

GaijiList gGaiji;

int GaijiPictureOf(uint16_t code) {
  const std::string& text = gGaiji.characters;
  size_t k = 0;
  for (size_t position = 0; position < text.size(); position += CharLength(text, position), ++k) {
    if (CharCode(text, position) != code) continue;
    // A character beyond the end of the picture list counts as missing.
    return k < gGaiji.pictures.size() ? gGaiji.pictures[k] : -1;
  }
  return -1;
}
