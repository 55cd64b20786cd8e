/*
 * Checks a text against nine built-in strings, made once with Gbk into a static table, by exact
 * byte match.
 */
#include "common/gbk_texts.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/sjis.h"

bool IsBuiltInGbkText(std::string_view text) {
  static const std::array<std::string, 9> kTexts = {
      Gbk("结束游戏吗？"), Gbk("返回标题吗？"), Gbk("确认读档吗？"),
      Gbk("快速保存成功"), Gbk("游戏结束"),     Gbk("回想结束"),
      Gbk("保存"),         Gbk("载入"),         Gbk("设定"),
  };
  return std::ranges::find(kTexts, text) != kTexts.end();
}
