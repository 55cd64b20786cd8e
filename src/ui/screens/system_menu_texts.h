#pragma once

#include <array>
#include <string>

// The labels of the right-click popup (0..5) and of the full-screen menu bar (6..11), in the
// engine's code pages: the bar's Chinese labels in GBK, the rest in Shift-JIS.
inline constexpr int kMenuTextCount = 12;
inline constexpr int kMenuTitleItem = 7;  // "タイトルヘ", or "回想结束" during a replay
using MenuTextTable = std::array<std::string, kMenuTextCount>;
inline MenuTextTable gMenuTexts;

void InitSystemMenuTexts();
// Item 7 by the play state S1: "回想结束" during a replay, else "タイトルヘ".
void SetMenuTitleText();
