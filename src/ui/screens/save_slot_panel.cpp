/*
 * Reads a slot's description from the head of its save file and splits a title into display lines.
 * ReadSlotDescription takes at most the first 256 bytes, skips two and stops at the first zero
 * byte. TitleLines cuts at each backslash-N mark or, failing that, wraps by a byte count without
 * splitting a character, and stops at kMaxTitleLines lines, dropping the rest.
 */
#include "ui/screens/save_slot_panel.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/sjis.h"
#include "platform/file_services.h"
#include "ui/save/save_state.h"

namespace {

constexpr size_t kHeadBytes = 256;
constexpr size_t kDescriptionStart = 2;

// The bytes of whole characters that fit in `wrap` bytes; at least one character.
size_t WrapLength(std::string_view text, size_t wrap) {
  size_t length = 0;
  while (length < text.size()) {
    const size_t next = length + CharLength(text, length);
    // E.g. wrap 5 with two-byte characters: 2, 4, then 6 exceeds 5, so 4 bytes; a first character
    // longer than wrap is still taken whole.
    if (next > wrap && length > 0) break;
    length = next;
  }
  return length;
}

}  // namespace

std::string ReadSlotDescription(int slot) {
  std::optional<std::vector<uint8_t>> head = ReadOwnFileHead(SaveFilePath(slot), kHeadBytes);
  // A missing file or one with no bytes past the first two gives an empty description.
  if (!head || head->size() <= kDescriptionStart) return {};
  auto begin = head->begin() + kDescriptionStart;
  // Without a zero byte the description runs to the end of the bytes read.
  return {begin, std::find(begin, head->end(), uint8_t{0})};
}

std::vector<std::string> TitleLines(std::string_view title, int wrap) {
  std::vector<std::string> lines;
  std::string_view rest = title;
  while (!rest.empty() && lines.size() < kMaxTitleLines) {
    const size_t mark = FindText(rest, "\\N");
    if (mark != std::string_view::npos) {
      lines.emplace_back(rest.substr(0, mark));
      // The two mark characters are dropped; text right after them starts the next line.
      rest.remove_prefix(mark + 2);
    } else if (wrap > 0 && rest.size() > static_cast<size_t>(wrap)) {
      const size_t length = WrapLength(rest, static_cast<size_t>(wrap));
      lines.emplace_back(rest.substr(0, length));
      rest.remove_prefix(length);
    } else {
      lines.emplace_back(rest);
      rest = {};
    }
  }
  return lines;
}
