/*
 * Reads the "mapctrl" definition into gBattleDefinition. The loader puts the file's lines into
 * script slot 1. FindSection locates a header case-insensitively, and ReadSection hands each
 * non-empty, upper-cased line up to the next ':' header to a reader keyed on field 0. The player
 * section :ORVANE is read first, then the battle defaults are set, then BattleSectionReader reads
 * the named battle's section, capping each table and reporting its overflow once. gFaultLines
 * remembers where the HP, charge and blocker values came from so that Playable can point each
 * refusal at that line.
 */
#include "extras/battle/battle_definition.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/param_text.h"
#include "core/config/screen_extent.h"
#include "extras/battle/battle_state.h"
#include "script/definition_place.h"
#include "script/script_loader.h"
#include "script/script_slots.h"

namespace {

// The gScriptSlots index that both LoadScript and Lines use.
constexpr int kDefinitionSlot = 1;
constexpr int32_t kDefaultStartDelay = 1000;

const std::vector<std::string>& Lines() {
  return gScriptSlots[kDefinitionSlot].strings;
}

// Both sides are upper-cased and the whole line must equal the header, so ":orvane" matches but
// ":ORVANE x" does not. The result is the index of the first body line.
std::optional<size_t> FindSection(const std::string& header) {
  const std::string upper = ToUpperAscii(header);
  for (size_t i = 0; i < Lines().size(); ++i) {
    if (ToUpperAscii(Lines()[i]) == upper) return i + 1;
  }
  return std::nullopt;
}

int32_t Number(const std::string& line, int field) {
  return GetParamNumber(line, field);
}

// A rate in hundredths of a pixel per tick.
int32_t Rate(const std::string& line, int field) {
  // The field's decimal becomes hundredths first, e.g. "2.25" enters HoldToScreen as 225.
  return HoldToScreen(ParseBattleDecimal(GetParam(line, field)), 100);
}

// Four consecutive fields from `first`, each converted to screen units, in the order of
// BattleRect's members.
BattleRect Rect(const std::string& line, int first) {
  return {GetParamOnScreen(line, first), GetParamOnScreen(line, first + 1),
          GetParamOnScreen(line, first + 2), GetParamOnScreen(line, first + 3)};
}

// A rectangle from the fields of its x, y, width and height.
BattleRect Box(const std::string& line, int x, int y, int w, int h) {
  // Width and height are converted on their own and added to the converted corner: x 10 and width
  // 50 give a right edge of 60.
  const int32_t left = GetParamOnScreen(line, x);
  const int32_t top = GetParamOnScreen(line, y);
  return {left, top, left + GetParamOnScreen(line, w), top + GetParamOnScreen(line, h)};
}

// The lines the refusals name: where the value was given, else the header of its section.
struct FaultLines {
  // ReadBattleDefinition resets these each read, pointing the player values at the :ORVANE header
  // and the enemy HP at the battle's header until a line gives them.
  size_t player_hp = kNoDefinitionLine;
  size_t charge_max = kNoDefinitionLine;
  size_t enemy_hp = kNoDefinitionLine;
  size_t blocker = kNoDefinitionLine;
};
FaultLines gFaultLines;

// `text` is Shift-JIS: it may quote the battle's name. Said at line `index` of the file.
void Report(size_t index, const std::string& text, const std::string& gloss) {
  ReportDefinitionFault("mapctrl", index, text, gloss);
}

void ReadPlayerLine(const std::string& line, size_t index) {
  BattleDefinition& d = gBattleDefinition;
  const std::string key = GetParam(line, 0);
  // ReadSection upper-cases the whole line, so keys and every text value read here, image names
  // included, come out upper-case.
  if (key == "HP") {
    d.player_hp_max = Number(line, 1);
    gFaultLines.player_hp = index;
  } else if (key == "CHG_MAX") {
    d.charge_max = Number(line, 1);
    gFaultLines.charge_max = index;
  } else if (key == "BULLET") {
    d.line_x = GetParamOnScreen(line, 1);
    d.spawn_x = GetParamOnScreen(line, 2);
    d.lane0_y = GetParamOnScreen(line, 3);
    d.lane_h = GetParamOnScreen(line, 4);
  } else if (key == "BTN_GD") {
    // Button 0 is the guard, 1..3 are the attacks and 4 is the special.
    d.buttons[0] = Box(line, 1, 2, 3, 4);
  } else if (key == "BTN_ATK") {
    for (int k = 0; k < 3; ++k) {
      // The three attack buttons share y (field 3), width (field 1) and height (field 2); their x
      // values are fields 4, 5 and 6, so k 2 takes field 6.
      d.buttons[static_cast<size_t>(k) + 1] = Box(line, 4 + k, 3, 1, 2);
    }
  } else if (key == "BTN_SP") {
    d.buttons[4] = Box(line, 1, 2, 3, 4);
  } else if (key == "BLOCKER") {
    // The line is kept even for a valid count, because Playable only checks the count once reading
    // is done.
    gFaultLines.blocker = index;
    d.blocker_x = GetParamOnScreen(line, 1);
    d.blocker_y = GetParamOnScreen(line, 2);
    d.blocker_count = Number(line, 3);
    d.blocker_step = GetParamOnScreen(line, 4);
  } else if (key == "BLOCKER_CHARGE") {
    d.recharge = GetParamOnScreen(line, 1);
    d.blocker_speed = GetParamOnScreen(line, 2);
    d.radius = GetParamOnScreen(line, 3);
  } else if (key == "CHG_ERASE") {
    d.erase_charge = Number(line, 1);
  } else if (key == "POW") {
    d.player_power = Number(line, 1);
  } else if (key == "ENEMY_RECT") {
    d.enemy_rect = Rect(line, 1);
  } else if (key == "CHG_RECT") {
    d.charge_rect = Rect(line, 1);
  }
}

// Image and percentage pairs; the list ends after the first percentage of 0.
int32_t ReadStages(const std::string& line, std::array<PortraitStage, kBattleStages>& stages) {
  // Fields come in pairs from 1: image then percent. The pair whose percent is 0 is still counted,
  // so "CHR_L A 50 B 0" gives 2 stages.
  int32_t count = 0;
  while (count < kBattleStages) {
    PortraitStage& stage = stages[static_cast<size_t>(count)];
    stage.image = GetParam(line, 1 + 2 * count);
    stage.percent = Number(line, 2 + 2 * count);
    ++count;
    if (stage.percent == 0) break;
  }
  return count;
}

class BattleSectionReader {
 public:
  void Line(const std::string& line, size_t index) {
    BattleDefinition& d = gBattleDefinition;
    const std::string key = GetParam(line, 0);
    if (key == "BG") {
      d.background = GetParam(line, 1);
    } else if (key == "CHR_L") {
      d.player_stage_count = ReadStages(line, d.player_stages);
    } else if (key == "CHR_R") {
      d.enemy_stage_count = ReadStages(line, d.enemy_stages);
    } else if (key == "BTL_CALL") {
      d.start_animation = GetParam(line, 1);
      d.win_animation = GetParam(line, 2);
      d.lose_animation = GetParam(line, 3);
    } else if (key == "DAM_LVL_EFX") {
      // Stops at the first empty field, leaving the rest as reset; ENEMY_DAM_VOICE below reads
      // every stage's field regardless.
      for (size_t k = 0; k < kBattleStages; ++k) {
        d.damage_effects[k] = GetParam(line, static_cast<int>(k) + 1);
        if (d.damage_effects[k].empty()) break;
      }
    } else if (key == "ENEMY_DAM_VOICE") {
      for (size_t k = 0; k < kBattleStages; ++k) {
        d.enemy_voices[k] = GetParam(line, static_cast<int>(k) + 1);
      }
    } else if (key == "HP") {
      d.enemy_hp_max = Number(line, 1);
      gFaultLines.enemy_hp = index;
    } else if (key == "POW") {
      d.enemy_power = Number(line, 1);
    } else if (key == "NAME") {
      d.name = GetParam(line, 1);
    } else if (key == "NAME2") {
      d.name2 = GetParam(line, 1);
    } else if (key == "PLAYER") {
      d.player_voices = Number(line, 1);
    } else if (key == "CHR_OFS_L") {
      d.player_offset_x = GetParamOnScreen(line, 1);
      d.player_offset_y = GetParamOnScreen(line, 2);
    } else if (key == "CHR_OFS_R") {
      d.enemy_offset_x = GetParamOnScreen(line, 1);
      d.enemy_offset_y = GetParamOnScreen(line, 2);
    } else if (key == "FINISH") {
      d.finish = Number(line, 1);
    } else if (key == "START") {
      d.start_delay = Number(line, 1);
    } else if (key == "LOOP") {
      // Marks the index the next ATK line will take: after 5 ATK lines, the loop starts at entry
      // 5.
      d.loop_entry = d.pattern_count;
    } else if (key == "SP_ATK") {
      ReadSpecial(line, index);
    } else if (key == "ATK") {
      ReadEntry(line, index);
    } else if (key == "BERSERK") {
      ReadPhase(line, index);
    }
  }

 private:
  void ReadSpecial(const std::string& line, size_t index) {
    BattleDefinition& d = gBattleDefinition;
    // Lines past the table are dropped, and the flag keeps the report to one per reader.
    if (d.special_count >= kBattleSpecials) {
      ReportOnce(
          specials_reported_, index, "SP_ATK が4行を超える",
          "more than " + std::to_string(kBattleSpecials) + " SP_ATK lines; the rest are left out");
      return;
    }
    // The post-increment fills the next free slot and counts it in one step.
    d.specials[static_cast<size_t>(d.special_count++)] = {Number(line, 1), Number(line, 2),
                                                          Number(line, 3), Number(line, 4),
                                                          Number(line, 5), GetParam(line, 6)};
  }

  void ReadEntry(const std::string& line, size_t index) {
    BattleDefinition& d = gBattleDefinition;
    if (d.pattern_count >= kBattlePattern) {
      ReportOnce(
          entries_reported_, index, "ATK が300行を超える",
          "more than " + std::to_string(kBattlePattern) + " ATK lines; the rest are left out");
      return;
    }
    // Fields 3, 4 and 7 are decimal rates; the rest are whole numbers.
    d.pattern[static_cast<size_t>(d.pattern_count++)] = {
        Number(line, 1), Number(line, 2), Rate(line, 3), Rate(line, 4),
        Number(line, 5), Number(line, 6), Rate(line, 7)};
  }

  void ReadPhase(const std::string& line, size_t index) {
    BattleDefinition& d = gBattleDefinition;
    if (d.phase_count >= kBattlePhases) {
      ReportOnce(
          phases_reported_, index, "BERSERK が10行を超える",
          "more than " + std::to_string(kBattlePhases) + " BERSERK lines; the rest are left out");
      return;
    }
    const size_t k = static_cast<size_t>(d.phase_count++);
    // The ATK lines after this BERSERK belong to the new phase: after 12 ATK lines phase_first is
    // 12.
    d.phase_first[k] = d.pattern_count;
    d.phase_threshold[k] = Number(line, 1);
    d.phase_animation[k] = GetParam(line, 2);
  }

  // A fresh reader is built for every ReadBattleDefinition, so each kind of overflow is reported
  // once per read.
  static void ReportOnce(bool& reported, size_t index, const std::string& utf8,
                         const std::string& gloss) {
    if (reported) return;
    reported = true;
    Report(index, Sjis(utf8), gloss);
  }

  bool specials_reported_ = false;
  bool entries_reported_ = false;
  bool phases_reported_ = false;
};

// Lines from `first` up to the next section header or the end.
template <typename Read>
void ReadSection(size_t first, Read read) {
  // A line starting with ':' is the next header and ends the section. The index passed on is the
  // file's own line index, which the fault reports use.
  for (size_t i = first; i < Lines().size() && !Lines()[i].starts_with(':'); ++i) {
    if (Lines()[i].empty()) continue;
    read(ToUpperAscii(Lines()[i]), i);
  }
}

// Only battle-section values are set here. It runs after the player section and before the battle
// section, so the battle's own lines override these.
void SetBattleDefaults() {
  BattleDefinition& d = gBattleDefinition;
  d.background = "brt_bg2";
  d.start_animation = "BATTLE_START";
  d.win_animation = "BATTLE_WIN";
  d.lose_animation = "BATTLE_LOSE";
  d.start_delay = kDefaultStartDelay;
}

// Maximums of 0 or less leave the bars, the gauge and the finisher nothing to measure (the
// battle could never end), and the blocker table has room for ten: such a battle is refused,
// each fault reported.
bool Playable(const std::string& name) {
  // Every check runs and reports its own fault; the battle is refused when any one fails.
  const BattleDefinition& d = gBattleDefinition;
  bool playable = true;
  auto refuse = [&playable](bool fault, size_t index, const std::string& text,
                            const std::string& gloss) {
    if (!fault) return;
    Report(index, text, gloss + "; the battle does not start");
    playable = false;
  };
  const FaultLines& at = gFaultLines;
  refuse(d.player_hp_max <= 0, at.player_hp, Sjis(":ORVANE HP が0以下"),
         "the player's HP in :ORVANE is 0 or less");
  refuse(d.charge_max <= 0, at.charge_max, Sjis("CHG_MAX が0以下"), "CHG_MAX is 0 or less");
  // The enemy's header is quoted as it is found, upper-cased with its colon.
  refuse(d.enemy_hp_max <= 0, at.enemy_hp, ":" + ToUpperAscii(name) + Sjis(" HP が0以下"),
         "the enemy's HP in its section is 0 or less");
  refuse(d.blocker_count > kBattleBlockers, at.blocker, Sjis("BLOCKER が10個を超える"),
         "more than " + std::to_string(kBattleBlockers) + " BLOCKER lines");
  return playable;
}

}  // namespace

// The integer part is multiplied by 100. Then at most two fraction digits are added with weights
// 10 and 1, and the loop ends once place reaches 0 or at a non-digit. Trace "-1.25": 100, + 20, +
// 5, giving -125.
int32_t ParseBattleDecimal(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const size_t point = text.find('.');
  // With no point, substr(0, npos) takes the whole text as the integer part.
  uint32_t value = static_cast<uint32_t>(ParseNumber(text.substr(0, point))) * 100u;
  if (point != std::string_view::npos) {
    uint32_t place = 10;
    for (size_t i = point + 1; i < text.size() && place > 0; ++i, place /= 10) {
      if (text[i] < '0' || text[i] > '9') break;
      value += static_cast<uint32_t>(text[i] - '0') * place;
    }
  }
  // The sign is applied in unsigned arithmetic and then cast back.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

bool ReadBattleDefinition(const std::string& name) {
  // A nonzero load result returns before the reset, so the previous gBattleDefinition is left as
  // it was.
  if (LoadScript("mapctrl", kDefinitionSlot) != 0) return false;
  gBattleDefinition = {};
  const std::optional<size_t> player = FindSection(":ORVANE");
  // FindSection returns the body's first line, so the header sits one line above it.
  const size_t player_header = player ? *player - 1 : kNoDefinitionLine;
  gFaultLines = {player_header, player_header, kNoDefinitionLine, kNoDefinitionLine};
  // Without an :ORVANE header, the lines before the first header are read as the player section.
  ReadSection(player.value_or(0), ReadPlayerLine);
  SetBattleDefaults();
  std::optional<size_t> section = FindSection(":" + name);
  if (!section) {
    ReportScriptError(1, name + Sjis("がない"),
                      "no section :" + ToUpperAscii(name) + " in script mapctrl; no battle");
    return false;
  }
  // The enemy HP refusal names the battle's header unless an HP line in the section is found.
  gFaultLines.enemy_hp = *section - 1;
  BattleSectionReader reader;
  ReadSection(*section,
              [&reader](const std::string& line, size_t index) { reader.Line(line, index); });
  BattleDefinition& d = gBattleDefinition;
  // Stores the pattern end after the last phase, so phase_first[phase_count] bounds the last
  // phase's ATK entries.
  d.phase_first[static_cast<size_t>(d.phase_count)] = d.pattern_count;
  // The definition stays filled even when Playable refuses it; only the result says whether to
  // play.
  return Playable(name);
}
