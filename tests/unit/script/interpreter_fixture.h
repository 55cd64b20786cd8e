#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/routing.h"
#include "common/script_error.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/extras_calls.h"
#include "core/loop/script_mode.h"
#include "core/stage_calls.h"
#include "core/startup/new_game.h"
#include "core/ui_calls.h"
#include "script/call_stack.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/variables.h"
#include "script_assembler.h"
#include "temp_dir.h"

// The trace the scripts under test leave: Mark(k) appends the digit k to D0.
inline constexpr uint16_t kTrace = kVarDFirst;
inline constexpr uint8_t kEq = 0xF5;

inline void Mark(ScriptAssembler& script, int digit) {
  script.Assign(Join(
      {VarToken(kTrace), {kEq}, VarToken(kTrace), {0xF0}, NumToken(10), {0xEE}, NumToken(digit)}));
}

inline int32_t Trace() {
  return gVarD[0];
}

// The outward calls the interpreter made, in order.
inline std::vector<std::string>& OutwardCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Runs scripts built with the assembler from a title folder of their own, recording reports and
// outward calls.
class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    SetScriptErrorHook([this](int, std::string_view text) { reports.emplace_back(text); });
    OutwardCalls().clear();
    UiCalls& ui = gUiCalls;
    ui.StartChoice.Bind([] { OutwardCalls().push_back("StartChoice"); });
    ui.StartClickMap.Bind(
        [](const std::string& name) { OutwardCalls().push_back("StartClickMap " + name); });
    gRestoreScreenStateTestHook = [](int mode) {
      OutwardCalls().push_back("RestoreScreenState " + std::to_string(mode));
    };
    gStageCalls.RebuildGraphics.Bind(
        [](int mode) { OutwardCalls().push_back("RebuildGraphics " + std::to_string(mode)); });
    gResetSpritePositionsTestHook = [] { OutwardCalls().push_back("ResetSpritePositions"); };
    gExtrasCalls.ReturnToView.Bind([] { OutwardCalls().push_back("ReturnToView"); });
    ui.ClearSaveThumbnail.Bind([] { OutwardCalls().push_back("ClearSaveThumbnail"); });
    ui.ClearPendingNamePlate.Bind([] { OutwardCalls().push_back("ClearPendingNamePlate"); });
    gSceneMode = 1;
  }
  void TearDown() override {
    SetScriptErrorHook({});
    gRestoreScreenStateTestHook = {};
    gResetSpritePositionsTestHook = {};
  }

  // Packs the scripts as the title's script archive and starts the first one in slot 0.
  void Install(const std::vector<std::pair<std::string, const ScriptAssembler*>>& scripts) {
    std::vector<TableArchiveEntry> entries;
    for (const auto& [name, script] : scripts) entries.push_back({name, script->Build()});
    dir.Write("zt_scr.zlk", WriteScriptArchive(entries, false));
    ASSERT_EQ(LoadArchiveTables(), 0);
    ASSERT_EQ(LoadScript(scripts.front().first, 0), 0);
  }
  void Install(const ScriptAssembler& main) { Install({{"MAIN", &main}}); }

  // Runs slot 0's script again from its start with a clear trace, for tables of cases.
  void Restart() {
    gScriptSlots[0].pc = 0;
    gVarD[0] = 0;
    gSceneMode = 1;
    gBlockNest = 0;
    gIfSkip = 0;
    gStopStepping = 0;
    gCallDepth = 0;
    reports.clear();
    OutwardCalls().clear();
  }

  // Steps until one returns 1; returns how many steps ran.
  int RunToYield(int limit = 1000) {
    for (int steps = 1; steps <= limit; ++steps) {
      if (RunScriptStep(0) == 1) return steps;
    }
    ADD_FAILURE() << "the script never yielded";
    return limit;
  }

  // Steps until the scene halts (the END at depth 0 that closes every script here).
  void RunToHalt(int limit = 1000) {
    for (int steps = 0; steps < limit && gSceneMode != 0; ++steps) RunScriptStep(0);
    EXPECT_EQ(gSceneMode, 0) << "the script never halted";
  }

  bool Reported(const std::string& text) const {
    for (const std::string& report : reports) {
      if (report.find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
  std::vector<std::string> reports;
};
