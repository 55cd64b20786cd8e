/*
 * IsBuiltInGbkText matches only whole built-in GBK texts: one extra character at the end,
 * Shift-JIS text or the empty text all give false.
 */
#include "common/gbk_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"

namespace {

TEST(GbkTexts, OnlyTheBuiltInGbkTextsAreGbk) {
  struct Case {
    std::string text;
    bool gbk;
  };
  const Case cases[] = {
      {Gbk("结束游戏吗？"), true},
      {Gbk("返回标题吗？"), true},
      {Gbk("确认读档吗？"), true},
      {Gbk("快速保存成功"), true},
      {Gbk("游戏结束"), true},
      {Gbk("回想结束"), true},
      {Gbk("保存"), true},
      {Gbk("载入"), true},
      {Gbk("设定"), true},
      {Gbk("结束游戏吗？") + "!", false},  // a title's own text, even when it starts alike
      {Sjis("本当に終了しますか？"), false},
      {Sjis("セーブしました"), false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBuiltInGbkText(c.text), c.gbk) << c.text;
}

}  // namespace
