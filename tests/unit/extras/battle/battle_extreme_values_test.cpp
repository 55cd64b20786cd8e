// Every field of "mapctrl" at the ends of 32 bits: the battle is read, played (bullets, blockers,
// clicks, specials, the finisher, drawing) and ended without a signed overflow, and what the
// screen shows is held to what a screen can show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "core/config/screen_extent.h"

namespace {

// Lines of the player section (`player`) or of the battle's own section, "E" standing for the
// extreme value; each replaces the first line of its key there, or is added after the section.
struct ExtremeLine {
  bool player;
  std::string text;
};

const ExtremeLine kLines[] = {
    {true, "HP,E"},
    {true, "CHG_MAX,E"},
    {true, "BULLET,E,E,E,E"},
    {true, "BTN_GD,E,E,E,E"},
    {true, "BTN_ATK,E,E,E,E,E,E"},
    {true, "BTN_SP,E,E,E,E"},
    {true, "BLOCKER,E,E,E,E"},
    {true, "BLOCKER,E,E,3,E"},
    {true, "BLOCKER_CHARGE,E,E,E,E,E"},
    {true, "CHG_ERASE,E"},
    {true, "POW,E"},
    {true, "ENEMY_RECT,E,E,E,E"},
    {true, "CHG_RECT,E,E,E,E"},
    {false, "CHR_L,P_A,E,P_B,E"},
    {false, "CHR_R,E_A,E,E_B,E"},
    {false, "HP,E"},
    {false, "POW,E"},
    {false, "PLAYER,E"},
    {false, "CHR_OFS_L,E,E"},
    {false, "CHR_OFS_R,E,E"},
    {false, "FINISH,E"},
    {false, "START,E"},
    {false, "SP_ATK,E,E,E,E,E,"},
    {false, "ATK,E,E,E,E,E,E,E"},
    {false, "ATK,0,E,E,E,2,3,E"},
    {false, "ATK,0,1,E,E,1,1,E"},
    {false, "BERSERK,E,"},
};

// A pattern that keeps bullets of every movement kind coming, a second phase and a blocker that
// recharges quickly.
const std::vector<std::string> kPattern = {"ATK,0,1,40,1.5,2,0,0.5", "ATK,16,3,30,-2,1,1,0",
                                           "ATK,16,5,30,0,1,3,4", "BERSERK,150,",
                                           "ATK,0,6,50,0,1,2,0"};

std::string Key(const std::string& line) {
  return line.substr(0, line.find(','));
}

std::vector<std::string> WithExtreme(const ExtremeLine& extreme, const std::string& value) {
  std::string text = extreme.text;
  for (size_t at = text.find('E', text.find(',')); at != std::string::npos;
       at = text.find('E', at + value.size())) {
    text.replace(at, 1, value);
  }
  std::vector<std::string> lines = TestBattle(kPattern);
  const size_t battle = kPlayerSection.size();
  const size_t first = extreme.player ? 1 : battle + 1;
  const size_t end = extreme.player ? battle : lines.size();
  for (size_t i = first; i < end; ++i) {
    if (Key(lines[i]) != Key(text)) continue;
    lines[i] = text;
    return lines;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), text);
  return lines;
}

bool Held(int64_t value, int64_t limit = kScreenExtent) {
  return std::llabs(value) <= limit;
}

void ExpectHeld(const BattleDefinition& d) {
  for (int32_t v : {d.line_x, d.spawn_x, d.lane0_y, d.lane_h, d.blocker_x, d.blocker_y,
                    d.blocker_step, d.recharge, d.blocker_speed, d.radius, d.player_offset_x,
                    d.player_offset_y, d.enemy_offset_x, d.enemy_offset_y}) {
    EXPECT_TRUE(Held(v)) << v;
  }
  for (const BattleRect& r : d.buttons) {
    EXPECT_TRUE(Held(r.left) && Held(r.top) && Held(r.right, 2 * kScreenExtent) &&
                Held(r.bottom, 2 * kScreenExtent));
  }
  for (const BattleRect& r : {d.enemy_rect, d.charge_rect}) {
    EXPECT_TRUE(Held(r.left) && Held(r.top) && Held(r.right) && Held(r.bottom));
  }
  for (int i = 0; i < d.pattern_count; ++i) {
    const PatternEntry& e = d.pattern[static_cast<size_t>(i)];
    for (int32_t rate : {e.speed, e.vy, e.accel}) {
      EXPECT_TRUE(Held(rate, int64_t{kScreenExtent} * 100)) << rate;
    }
  }
}

class BattleExtremeTest : public BattleTest {
 protected:
  // Clicks on the field, the enemy and the charge strip, then on every button with the charge
  // full; ticks and frames between them.
  void PlayAWhile() {
    const BattleDefinition& d = gBattleDefinition;
    for (int round = 0; round < 3; ++round) {
      ClickAt(500, 320);
      ClickAt(800, 100);
      ClickAt(30, 300);
      ReleaseBattleCharge();
      Steps(12);
      DrawBattle();
      ExpectBulletsHeld();
    }
    for (int button = 0; button < kBattleButtons && gSceneMode == kSceneBattle; ++button) {
      Play().charge = d.charge_max;
      Steps(1);
      const BattleRect& at = d.buttons[static_cast<size_t>(button)];
      ClickAt(at.left, at.top);
      Steps(6);
      DrawBattle();
    }
    for (int frame = 0; frame < 3 && gSceneMode == kSceneBattle; ++frame) DrawBattle();
    if (gSceneMode == kSceneBattle) EndBattle();
  }

  static void ExpectBulletsHeld() {
    for (const Bullet& b : Play().bullets) {
      constexpr int64_t kHundredths = int64_t{kScreenExtent} * 100;
      EXPECT_TRUE(Held(b.xh, kHundredths) && Held(b.yh, kHundredths) && Held(b.speed, kHundredths));
    }
  }
};

TEST_F(BattleExtremeTest, EveryFieldAtTheEndsOf32BitsPlaysAndIsHeldToTheScreen) {
  const std::vector<FlatPicture> pictures = {{"P_A", 200, 400, 0xFF00FF00u},
                                             {"E_A", 200, 400, 0xFFFF0000u},
                                             {"BULLET1", 64, 64, 0xFFF0F0F0u},
                                             {"BULLET2", 64, 64, 0xFFF08020u},
                                             {"ef_201_01", 80, 80, 0xFF40F080u},
                                             {"ef_211_01", 192, 192, 0xFFC04040u},
                                             {"ef_250_01", 64, 64, 0xFF8080F0u},
                                             {"ef_260_01", 64, 64, 0xFF80F080u},
                                             {"BTN_GDA", 100, 60, 0xFF4060C0u},
                                             {"BTN1A", 100, 60, 0xFF4060C0u},
                                             {"btl_frame_dmg_r", 200, 768, 0x80FF0000u}};
  for (const char* value : {"2147483647", "-2147483648"}) {
    for (const ExtremeLine& extreme : kLines) {
      SCOPED_TRACE(extreme.text + " with " + value);
      Install(WithExtreme(extreme, value), pictures);
      StartBattle("TEST");
      // A maximum of 0 or less and more than ten blockers are refused.
      if (gSceneMode != kSceneBattle) continue;
      ExpectHeld(gBattleDefinition);
      PlayAWhile();
      EXPECT_EQ(gSceneMode, kSceneScript);
    }
  }
}

}  // namespace
