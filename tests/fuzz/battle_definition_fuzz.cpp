// "mapctrl" is the title's own file: whatever its lines say, the battle read from it sets up,
// runs its ticks, takes clicks on each of its buttons, the enemy and the field, draws and ends
// without a read outside a table or an arithmetic overflow. The battle played is the first
// section other than the player's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/routing.h"
#include "common/sjis.h"
#include "core/input/input_globals.h"
#include "core/loop/frame_clock.h"
#include "definition_title.h"
#include "extras/battle/battle_drawing.h"
#include "extras/battle/battle_play.h"
#include "extras/battle/battle_setup.h"
#include "extras/battle/battle_state.h"
#include "platform/date_time.h"

namespace {

constexpr int kTicks = 40;
constexpr int kTicksBetweenClicks = 4;

std::string BattleName(const definition_fuzz::Lines& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with(':') && ToUpperAscii(line) != ":ORVANE") return line.substr(1);
  }
  return {};
}

// The centre of each button, of the enemy, of the charge strip and of the first lane's field.
std::vector<std::pair<int32_t, int32_t>> ClickPoints() {
  const BattleDefinition& d = gBattleDefinition;
  auto centre = [](const BattleRect& r) {
    return std::pair<int32_t, int32_t>{r.left + (r.right - r.left) / 2,
                                       r.top + (r.bottom - r.top) / 2};
  };
  std::vector<std::pair<int32_t, int32_t>> points;
  for (const BattleRect& button : d.buttons) points.push_back(centre(button));
  points.push_back(centre(d.enemy_rect));
  points.push_back(centre(d.charge_rect));
  points.push_back({d.line_x + 1, d.lane0_y + 1});
  return points;
}

void Play() {
  const std::vector<std::pair<int32_t, int32_t>> points = ClickPoints();
  size_t next = 0;
  for (int tick = 0; tick < kTicks && gSceneMode == kSceneBattle; ++tick) {
    StepBattle();
    if (tick % kTicksBetweenClicks != 0) continue;
    gMouseX = points[next % points.size()].first;
    gMouseY = points[next % points.size()].second;
    ++next;
    HoverBattleButtons();
    ClickBattle(1);
    if (tick % (2 * kTicksBetweenClicks) == 0) ReleaseBattleCharge();
  }
  if (gSceneMode == kSceneBattle) DrawBattle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const definition_fuzz::DefinitionTitle title(
      {{"BG_HILL", 32, 24}, {"CH_AKI_BATTLE", 16, 24}, {"CH_CROW", 16, 16}}, 320, 240);
  const definition_fuzz::Lines mapctrl = definition_fuzz::SplitFiles(data, size, 1)[0];
  title.Install({{"mapctrl", mapctrl}});
  SeedRandom(1);
  gFramesBehind = 0;
  gSceneMode = kSceneScript;
  StartBattle(BattleName(mapctrl));
  if (gSceneMode != kSceneBattle) return 0;
  Play();
  if (gSceneMode == kSceneBattle) EndBattle();
  return 0;
}
