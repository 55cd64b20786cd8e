// Message text is any Shift-JIS bytes a script or a saved page holds, inline tags among them:
// laid out paced or at once, it stays inside the page's tables and the window's cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/game_config.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_line_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/page_glyphs.h"

namespace {

constexpr size_t kMaxText = 4096;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.emplace_back(text.substr(start, end - start));
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

void UseWindow() {
  gSystemVariables[SysCharsPerLine] = 20;
  gSystemVariables[SysTextLines] = 3;
  gSystemVariables[SysCharPitch] = 24;
  gSystemVariables[SysLineHeight] = 30;
  gConfig[CfgQuoteIndent] = 1;
  gTextLine = 0;
  gTextColumn = 0;
  gBigFontMode = 0;
  gSpeedOverride = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), std::min(size, kMaxText));
  UseWindow();
  StartEmptyPage();
  for (const std::string& line : Lines(text)) LayoutLine(line, 0, {});
  UseWindow();
  RelayoutLinesInstant(0xFFFFFF, Lines(text));
  return 0;
}
