/*
 * Computes the vertical anchoring and emotion-mark split shared by standing and free characters,
 * and checks slot, position and object numbers. Each range check reports an out-of-range value as
 * a script error with the value and the valid range.
 */
#include "stage/layers/sprite_layout.h"

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "stage/layers/layer_records.h"

std::optional<int32_t> AnchoredTop(int32_t height) {
  switch (gConfig[CfgSpriteAnchorMode]) {
    case 0:
      // Example: screen height 480, offset -20 and height 400 give a top of 60.
      return gScreenHeight + gConfig[CfgSpriteAnchorOffset] - height;
    case 1:
      return 0;
    case 2:
      return gConfig[CfgSpriteAnchorLine] - height * gConfig[CfgSpriteAnchorFactor] / 100;
    default:
      return std::nullopt;
  }
}

MarkedName SplitEmotionMark(const std::string& name) {
  size_t at = FindAsciiByte(name, '@');
  // An at sign at position 0 keeps the whole name with no mark; "A@" gives name "A" and an empty
  // mark.
  if (at == std::string::npos || at == 0) return {name, ""};
  return {name.substr(0, at), name.substr(at + 1)};
}

namespace {

bool InRange(int value, int count, const char* what, const char* english) {
  if (value >= 0 && value < count) return true;
  ReportScriptError(1, Sjis(what) + std::to_string(value),
                    std::string(english) + " run 0.." + std::to_string(count - 1));
  return false;
}

}  // namespace

bool IsSpriteSlot(int slot) {
  return InRange(slot, kSpriteSlots, "キャラクタスロットが範囲外: ", "character slots");
}

bool IsStandingPosition(int position) {
  return InRange(position, kStandingPositions, "立ち位置が範囲外: ", "standing positions");
}

bool IsScriptObject(int object) {
  return InRange(object, ScriptObjectCount, "オブジェクト番号が範囲外: ", "objects");
}
