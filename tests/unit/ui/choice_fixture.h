#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/graphics/draw_test_support.h"
#include "../script/interpreter_fixture.h"
#include "../sound/sound_test_support.h"
#include "../stage/image_cache_fixture.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "script/choice_table.h"
#include "script/interpreter.h"
#include "sound/sound_channels.h"
#include "ui/bind_ui_calls.h"
#include "ui/choice/choice_buttons.h"
#include "ui/window/system_parts.h"
#include "ui/window/system_picture.h"

// An 800 x 600 title with the sound stage, whose script archive holds MAIN (run from its start
// in the script scene), the sub-scripts given, and "_MAP" of the given lines; its graphic
// archive holds the pictures, and "sys_sel" and "sys_sel2" are loaded when it has them. The
// screens' calls are the ones the ui binds.
class ChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindUiCalls();
    gScreenWidth = 800;
    gScreenHeight = 600;
    ResizeBackBuffer(800, 600);
    SetScriptErrorHook([this](int, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override { SetScriptErrorHook({}); }

  void Install(const ScriptAssembler& main, const std::vector<FlatPicture>& pictures,
               const std::vector<std::string>& map_lines = {},
               const std::vector<std::pair<std::string, const ScriptAssembler*>>& subs = {}) {
    ScriptAssembler map;
    map.String("#RULE_MAP_OLD");
    for (const std::string& line : map_lines) map.String(Sjis(line));
    std::vector<TableArchiveEntry> scripts = {{"MAIN", main.Build()}, {"_MAP", map.Build()}};
    for (const auto& [name, sub] : subs) scripts.push_back({name, sub->Build()});
    stage_.AddFile("zt_scr.zlk", WriteScriptArchive(scripts, false));
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    stage_.AddFile("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
    ASSERT_EQ(LoadScript("MAIN", 0), 0);
    LoadImagePair(gChoiceButtonImages.normal, "sys_sel", false);
    LoadImagePair(gChoiceButtonImages.hovered, "sys_sel2", false);
    gSceneMode = kSceneScript;
    gSystemVariables[SysEffectWaitPolicy] = 2;
  }

  // Steps until one yields or the scene halts.
  static void RunToYield() {
    for (int steps = 0; steps < 100 && gSceneMode != kSceneHalted; ++steps) {
      if (RunScriptStep(0) == 1) return;
    }
  }

  static void PointAt(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    gUiCalls.HitTestChoices();
  }

  static int SystemSoundsPlayed() {
    int played = 0;
    for (int32_t handle : gSystemSoundRing) played += handle != -1;
    return played;
  }

  bool Reported(const std::string& utf8) const {
    for (const std::string& report : reports) {
      if (report.find(Sjis(utf8)) != std::string::npos) return true;
    }
    return false;
  }

  SoundStage stage_;
  std::vector<std::string> reports;
};
