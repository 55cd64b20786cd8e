#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../platform/graphics/draw_test_support.h"
#include "../../sound/sound_test_support.h"
#include "../../stage/image_cache_fixture.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "core/loop/frame_clock.h"
#include "extras/battle/battle_drawing.h"
#include "extras/battle/battle_play.h"
#include "extras/battle/battle_setup.h"
#include "extras/battle/battle_state.h"
#include "extras/bind_extras_calls.h"
#include "script/compiler/compiled_script_writer.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/manpu/manpu_definition.h"

// The player section of every test battle: lanes from y 200 every 60 pixels, the player line at
// x 100, bullets coming in at x 900; three blockers catching within 40 pixels.
inline const std::vector<std::string> kPlayerSection = {
    ":ORVANE",
    "HP,100",
    "CHG_MAX,100",
    "BULLET,100,900,200,60",
    "BTN_GD,20,650,100,60",
    "BTN_ATK,100,60,650,140,260,380",
    "BTN_SP,500,650,100,60",
    "BLOCKER,60,700,3,40",
    "BLOCKER_CHARGE,64,16,40,0,0",
    "CHG_ERASE,10",
    "POW,5",
    "ENEMY_RECT,700,20,1000,190",
    "CHG_RECT,0,200,60,600",
};

// A battle section "TEST" with the lines given after a common head: portraits, HP 200, POW 10,
// three specials and a finisher usable below 20 % of the enemy's HP; the enemy is attacked
// above the lanes.
inline std::vector<std::string> TestBattle(const std::vector<std::string>& lines) {
  std::vector<std::string> all = kPlayerSection;
  for (const char* line :
       {":TEST", "BG,BG", "CHR_L,P_A,70,P_B,30,P_C,0", "CHR_R,E_A,50,E_B,0", "HP,200", "POW,10",
        "NAME,ENEMY", "NAME2,HERO", "DAM_LVL_EFX,HURT1,HURT2", "SP_ATK,1,30,30,20,10,",
        "SP_ATK,2,40,40,15,20,", "SP_ATK,6,50,50,25,5,", "SP_ATK,10,100,100,20,5,"}) {
    all.push_back(line);
  }
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

// A 1024 x 768 title with the sound stage whose script archive holds "mapctrl" of the lines
// (and any more definition files), and whose graphic archive holds the pictures (flat ones and
// entries already encoded); reports and the
// emotion symbols asked for by name are recorded; the extras' calls are bound (the symbols do not
// run unless the hook is cleared).
class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindExtrasCalls();
    gScreenWidth = 1024;
    gScreenHeight = 768;
    ResizeBackBuffer(1024, 768);
    gConfig = {};
    gSystemVariables[SysSpriteLayoutX] = 512;
    SetScriptErrorHook([this](int, std::string_view text) { reports.emplace_back(text); });
    gSetManpuTestHook = [this](const std::string& name, int slot, int) {
      if (!name.empty()) symbols.push_back(name + "@" + std::to_string(slot));
    };
    gSceneMode = kSceneScript;
  }
  void TearDown() override {
    SetScriptErrorHook({});
    gSetManpuTestHook = nullptr;
  }

  void Install(const std::vector<std::string>& mapctrl, const std::vector<FlatPicture>& pictures,
               const std::vector<std::pair<std::string, std::vector<std::string>>>& more = {},
               std::vector<TableArchiveEntry> entries = {}) {
    std::vector<TableArchiveEntry> scripts = {{"mapctrl", Definition(mapctrl)}};
    for (const auto& [name, lines] : more) scripts.push_back({name, Definition(lines)});
    stage_.AddFile("zt_scr.zlk", WriteScriptArchive(scripts, false));
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    stage_.AddFile("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
  }
  // The test battle with the lines after its head, started.
  void Start(const std::vector<std::string>& lines, const std::vector<FlatPicture>& pictures = {}) {
    Install(TestBattle(lines), pictures);
    StartBattle("test");
    ASSERT_EQ(gSceneMode, kSceneBattle);
  }
  void AddSound(const std::string& name, int ms = 1000) {
    stage_.AddEffect(0, name + ".ogg", 1000, ms);
  }

  static std::vector<uint8_t> Definition(const std::vector<std::string>& lines) {
    CompiledScriptParts definition;
    definition.code = {0};
    for (const std::string& line : lines) definition.strings.push_back(Sjis(line));
    return WriteCompiledScript(definition);
  }

  static BattlePlay& Play() { return gBattlePlay; }
  static Bullet& BulletAt(int i) { return gBattlePlay.bullets[static_cast<size_t>(i)]; }
  static Blocker& BlockerAt(int i) { return gBattlePlay.blockers[static_cast<size_t>(i)]; }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) StepBattle();
  }
  static void ClickAt(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    ClickBattle(1);
  }
  // A flying bullet in slot i at (x, y) moving left by `speed` hundredths a tick.
  static Bullet& Flying(int i, int x, int y, int hits, int speed = 500, int kind = 0) {
    Bullet& b = BulletAt(i);
    b = {};
    b.state = kBulletFlying;
    b.x = x;
    b.y = y;
    b.xh = x * 100;
    b.yh = y * 100;
    b.hits = hits;
    b.speed = speed;
    b.kind = kind;
    return b;
  }
  static void Place(int i, int state, int x, int y) {
    Blocker& k = BlockerAt(i);
    k = {};
    k.state = state;
    k.x = x;
    k.y = y;
  }

  bool Reported(const std::string& utf8) const {
    for (const std::string& report : reports) {
      if (report.find(Sjis(utf8)) != std::string::npos) return true;
    }
    return false;
  }

  SoundStage stage_;
  std::vector<std::string> reports;
  std::vector<std::string> symbols;
};
