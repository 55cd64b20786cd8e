/*
 * Builds the window-menu item names once, on the first call, and returns the same stored bytes to
 * every caller.
 */
#include "common/window_menu_names.h"

#include "common/sjis.h"

const WindowMenuNames& WindowMenuItemNames() {
  static const WindowMenuNames names = {
      Gbk("结束"), Gbk("游戏结束"), Gbk("回想结束"),    Gbk("返回标题"), Gbk("保存"),
      Gbk("载入"), Gbk("设定"),     Sjis("標準サイズ"), Sjis("最大化"),
  };
  return names;
}
