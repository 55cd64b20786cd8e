#pragma once

#include <string>

// The window menu's item names as the menu holds them: the Chinese labels in GBK, the rest in
// Shift-JIS. The menu's builder and the input poll must name the items with the same bytes.
struct WindowMenuNames {
  std::string end;               // "结束", the submenu of the three below
  std::string end_game;          // "游戏结束"
  std::string end_recollection;  // "回想结束"
  std::string to_title;          // "返回标题"
  std::string save;              // "保存"
  std::string load;              // "载入"
  std::string settings;          // "设定"
  std::string normal_size;       // "標準サイズ"
  std::string maximise;          // "最大化"
};

const WindowMenuNames& WindowMenuItemNames();
