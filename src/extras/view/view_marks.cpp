/*
 * Finds and strips the direction and effect marks in gallery names, comparing them as converted by
 * Sjis.
 */
#include "extras/view/view_marks.h"

#include <array>

#include "common/sjis.h"

namespace {

// The order must follow ViewMark, because HasViewMark indexes this array by the enum value. The
// texts are converted once, on first use.
const std::array<std::string, 7>& MarkTexts() {
  static const std::array<std::string, 7> texts = {Sjis("↑"), Sjis("↓"), Sjis("→"), Sjis("←"),
                                                   Sjis("○"), Sjis("◎"), Sjis("□")};
  return texts;
}

}  // namespace

bool HasViewMark(std::string_view name, ViewMark mark) {
  return FindText(name, MarkTexts()[static_cast<size_t>(mark)]) != std::string_view::npos;
}

// Removes one occurrence of each mark, so a name with two ↑ keeps the second.
std::string RemoveViewMarks(std::string_view name) {
  std::string result(name);
  for (const std::string& mark : MarkTexts()) {
    size_t at = FindText(result, mark);
    if (at != std::string::npos) result.erase(at, mark.size());
  }
  return result;
}
