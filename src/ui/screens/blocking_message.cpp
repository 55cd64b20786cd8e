/*
 * Shows a message in the library's default font at size 24: the text is split into lines, each is
 * measured, a grey box is sized around the widest line and the block of lines, and the lines are
 * centred in the game screen's middle. The frame is presented and the call blocks until WaitKey
 * returns.
 */
#include "ui/screens/blocking_message.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/screen_origin.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "platform/default_font.h"
#include "platform/draw.h"
#include "platform/window.h"

namespace {

constexpr int kFontSize = 24;
constexpr int kMaxLines = 5;
constexpr int kLineHeight = 30;
constexpr int kMargin = 50;  // either side of the widest line
constexpr uint32_t kBoxColour = 0xFF808080;
constexpr uint32_t kTextColour = 0xFFFFFF;

// At most five lines; the fifth takes the rest of the text, whose line feeds show nothing.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (static_cast<int>(lines.size()) < kMaxLines - 1) {
    size_t feed = FindAsciiByte(text, '\n', start);
    if (feed == std::string_view::npos) break;
    lines.emplace_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  std::string rest(text.substr(start));
  std::erase(rest, '\n');
  // The rest is always pushed, even when empty, so `lines` never ends up empty and the max_element
  // below always has an element.
  lines.push_back(rest);
  return lines;
}

}  // namespace

void ShowBlockingMessage(const std::string& text) {
  ClearDrawScreen();
  SetFontSize(kFontSize);
  const std::vector<std::string> lines = SplitLines(text);
  const int n = static_cast<int>(lines.size());
  std::vector<int> widths;
  for (const std::string& line : lines) widths.push_back(GetDrawStringWidth(line));
  const int widest = *std::max_element(widths.begin(), widths.end());
  const int w = gScreenWidth;
  const int h = gScreenHeight;
  const int left = gScreenOriginX + (w - widest) / 2 - kMargin;
  // The box reaches 30 pixels above the first line and 50 below the block's middle past the last,
  // as the lines start at h/2 - 15n and step 30. For two lines it spans h/2 - 60 to h/2 + 80, with
  // the lines at h/2 - 30 and h/2.
  DrawBox(left, gScreenOriginY + h / 2 - 30 - 15 * n, left + widest + 2 * kMargin,
          gScreenOriginY + h / 2 + 15 * n + 50, kBoxColour, 1);
  for (int i = 0; i < n; ++i) {
    DrawString(gScreenOriginX + (w - widths[static_cast<size_t>(i)]) / 2,
               gScreenOriginY + h / 2 - 15 * n + kLineHeight * i, lines[static_cast<size_t>(i)],
               kTextColour);
  }
  ScreenFlip();
  WaitKey();
}
