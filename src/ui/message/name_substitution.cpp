/*
 * Replaces the four player-name placeholders, full-width and ASCII, with the names held in
 * gConfigTexts. It scans by whole characters, so a match can only start at a character boundary.
 */
#include "ui/message/name_substitution.h"

#include <string_view>

#include "common/sjis.h"
#include "core/config/game_config.h"

namespace {

// Every placeholder, at character boundaries from the left, becomes `name`.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& name) {
  for (size_t position = 0; position < text.size();) {
    if (std::string_view(text).substr(position).starts_with(placeholder)) {
      text.replace(position, placeholder.size(), name);
      position += name.size();
    } else {
      position += CharLength(text, position);
    }
  }
}

}  // namespace

std::string SubstituteNames(std::string text) {
  static const std::string kFullWidthDollar = Sjis("＄");
  // Each full-width digit takes two bytes, so digit i starts at byte i*2: for i 2 that is bytes
  // 4..5.
  static const std::string kFullWidthDigits = Sjis("０１２３");
  for (int i = 0; i < 4; ++i) {
    const std::string& name = gConfigTexts[static_cast<size_t>(i)];
    ReplaceAll(text, kFullWidthDollar + kFullWidthDigits.substr(static_cast<size_t>(i) * 2, 2),
               name);
    ReplaceAll(text, "$" + std::to_string(i), name);
  }
  return text;
}
