/*
 * Fills the twelve labels of gMenuTexts, each in its own code page; SetMenuTitleText later swaps
 * item 7 by the play state, and OpenSystemPopup calls it on every opening.
 */
#include "ui/screens/system_menu_texts.h"

#include "common/sjis.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr int kReplayPlayState = 2;

}  // namespace

void InitSystemMenuTexts() {
  gMenuTexts = {Sjis("窓消"),     Sjis("スキップ"), Sjis("オート"),  Sjis("ログ"),
                Sjis("Ｑセーブ"), Sjis("Ｑロード"), Gbk("游戏结束"), Sjis("タイトルヘ"),
                Gbk("保存"),      Gbk("载入"),      Gbk("设定"),     Sjis("ウィンドウ")};
}

void SetMenuTitleText() {
  const bool replay = gSystemVariables[SysPlayState] == kReplayPlayState;
  gMenuTexts[kMenuTitleItem] = replay ? Gbk("回想结束") : Sjis("タイトルヘ");
}
