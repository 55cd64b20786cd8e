// WEB lines as authors write them, compiled by zoltc and opened by the headless platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../stage/command_fixture.h"
#include "../stage/report_log.h"
#include "core/config/registry_settings.h"
#include "core/loop/screen_mode.h"
#include "platform/headless_backend.h"
#include "script/opcodes.h"
#include "temp_dir.h"
#include "tool_run.h"
#include "ui/commands/ui_commands.h"

namespace {

TEST(WebCommand, OpensOnlyWebAddressesAndLeavesFullScreenFirst) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  struct Case {
    const char* line;
    std::vector<std::string> opened;  // after the line
    bool refused;
  };
  const Case cases[] = {
      {"@WEB http://a.example/x", {"http://a.example/x"}, false},
      {"@WEB HTTPS://a.example/y // the shop", {"HTTPS://a.example/y"}, false},
      {"@WEB a.example/page", {"http://a.example/page"}, false},
      {"@WEB javascript:x", {}, true},
      {"@WEB file:///etc/passwd", {}, true},
      {"@WEB ftp://a.example", {}, true},
      {"@WEB ", {}, false},
  };
  std::string source;
  for (const Case& c : cases) source += std::string(c.line) + "\n";
  dir.Write("WEB.S", source);
  dir.Write("_DEF.S", "macros\n");
  // The lines are compiled by zoltc and packed into zt_scr.zlk, then loaded from the working
  // directory as script WEB.
  ToolRun compile = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zoltc", "WEB.S _DEF.S");
  ASSERT_EQ(compile.status, 0) << compile.output;
  ToolRun pack = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", "pack-scripts zt_scr.zlk WEB.CMP");
  ASSERT_EQ(pack.status, 0) << pack.output;
  ASSERT_EQ(LoadArchiveTables(), 0);
  ASSERT_EQ(LoadScript("WEB", 0), 0);
  gSceneMode = kSceneScript;

  SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
  BindUiCommands();
  std::vector<int> modes;
  // The hook records each requested screen mode.
  gSetScreenModeTestHook = [&modes](int mode) { modes.push_back(mode); };
  ReportLog reports;
  std::vector<std::string> opened;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Every line starts in full screen, mode 1, and must ask for window mode 0 once, even when it
    // is refused or empty.
    gScreenMode = 1;
    modes.clear();
    reports.lines.clear();
    // Each step runs one WEB line and yields.
    ExpectYield(StepOnce());
    // OpenedAddresses holds every address opened since the backend was made, so the expected list
    // grows line by line.
    opened.insert(opened.end(), c.opened.begin(), c.opened.end());
    EXPECT_EQ(CurrentHeadlessBackend()->OpenedAddresses(), opened);
    EXPECT_EQ(modes, std::vector<int>{0});
    EXPECT_EQ(reports.lines.size(), c.refused ? 1u : 0u);
  }
  // The hook captures `modes` by reference, so it is cleared before `modes` goes out of scope.
  gSetScreenModeTestHook = {};
}

TEST(WebCommand, InWindowModeTheScreenModeStays) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  ScriptAssembler script;
  // A single web opcode is assembled directly, without zoltc.
  script.Record(kOpWeb, Operands().W(script.String("http://a.example/")));
  InstallScript(script);
  SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
  BindUiCommands();
  int changes = 0;
  gSetScreenModeTestHook = [&changes](int) { ++changes; };
  // Already in window mode, so no mode change may be asked.
  gScreenMode = 0;
  ExpectYield(StepOnce());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(CurrentHeadlessBackend()->OpenedAddresses(),
            std::vector<std::string>{"http://a.example/"});
  gSetScreenModeTestHook = {};
}

}  // namespace
