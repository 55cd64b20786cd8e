#pragma once

#include <string_view>

// The engine's few built-in texts stored as GBK rather than Shift-JIS: four dialog texts
// ("结束游戏吗？", "返回标题吗？", "确认读档吗？", "快速保存成功") and the menu bar's Chinese
// items. Drawn through the Shift-JIS font atlas they would show other characters, so their drawers
// ask for this instead of guessing the code page from the bytes.
bool IsBuiltInGbkText(std::string_view text);
