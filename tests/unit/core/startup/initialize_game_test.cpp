/*
 * Tests InitializeGame on a headless backend. It checks the order in which start-up calls into the
 * UI, stage and extras hooks, the lines written to the start-up log, the globals and settings left
 * behind, and the early stop when a Shift key is held. RecordStartupCalls replaces each hook with
 * one that appends its name and arguments to Recorded(), so a test compares the whole sequence at
 * once. Start must follow SetUp, because it reads the config record from the title folder SetUp
 * made current. Only after Start may InitializeGame be called.
 */
#include "core/startup/initialize_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/routing.h"
#include "common/screen_origin.h"
#include "common/sjis.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/config_writer.h"
#include "core/config/game_config.h"
#include "core/config/library_settings.h"
#include "core/config/registry_settings.h"
#include "core/extras_calls.h"
#include "core/loop/frame_clock.h"
#include "core/loop/screen_mode.h"
#include "core/stage_calls.h"
#include "core/startup/sound_device.h"
#include "core/ui_calls.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/key_codes.h"
#include "platform/registry.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "script_assembler.h"
#include "temp_dir.h"

namespace {

using Calls = std::vector<std::string>;

// A function-local static, so the captureless hook lambdas can append to it. RecordStartupCalls
// clears it.
Calls& Recorded() {
  static Calls calls;
  return calls;
}

void Record(const std::string& call) {
  Recorded().push_back(call);
}

// Every call that start-up makes into the subsystems above the core, recorded in order from now.
void RecordStartupCalls() {
  Recorded().clear();
  gUiCalls.LoadGame.Bind([](int slot) {
    // The suffix shows whether the save folder already exists when slot 0 loads. This pins folder
    // creation before the load.
    Record("LoadGame " + std::to_string(slot) +
           (std::filesystem::is_directory("save") ? " (save folder made)" : ""));
  });
  gUiCalls.ShowBlockingMessage.Bind(
      [](const std::string& text) { Record("ShowBlockingMessage " + text); });
  gStageCalls.InitSound.Bind([] { Record("InitSound"); });
  gUiCalls.LoadSystemDefinitions.Bind([] { Record("LoadSystemDefinitions"); });
  gUiCalls.LoadSystemParts.Bind([] { Record("LoadSystemParts"); });
  gUiCalls.LoadFontAtlas.Bind([](const std::string&) {
    Record("LoadFontAtlas");
    return true;
  });
  gUiCalls.BuildFontAtlas.Bind([] { Record("BuildFontAtlas"); });
  gUiCalls.BuildHiraganaCache.Bind(
      [](int mode) { Record("BuildHiraganaCache " + std::to_string(mode)); });
  gExtrasCalls.BuildCgList.Bind([] { Record("BuildCgList"); });
  gStageCalls.LoadImageCached.Bind([](const std::string& name) {
    Record("LoadImageCached '" + name + "'");
    return -1;
  });
  gStageCalls.RebuildGraphics.Bind([](int mode) {
    // Records the scene mode with the graphics mode, so the test can see the rebuild runs while
    // gSceneMode is still 0 even though start-up ends with it at 1.
    Record("RebuildGraphics " + std::to_string(mode) + " scene " + std::to_string(gSceneMode));
  });
  gExtrasCalls.RunTitleInitHook.Bind([] { Record("RunTitleInitHook"); });
  gUiCalls.ClearBacklog.Bind([] { Record("ClearBacklog"); });
  // The screen-mode hook is a plain assignment rather than a Bind call, and it is set afresh for
  // each test here.
  gSetScreenModeTestHook = [](int mode) { Record("SetScreenMode " + std::to_string(mode)); };
}

// A title whose "_start" ends at once, read as the executable reads it, on a headless library
// whose scripted input may hold a Shift key from the start.
class InitializeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (dir_.Path() / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
    ConfigWriter config;
    ASSERT_TRUE(config.Set("screen_size_preset", {1}));
    ASSERT_TRUE(config.SetText("registry_key", "Test"));
    ASSERT_TRUE(config.SetText("registry_section", "Game"));
    // The record's speeds, 40 for auto and 70 for text, are the defaults. The ordering test
    // overrides only the auto speed, through LoadGame.
    ASSERT_TRUE(config.Set("default_auto_speed", {40}));
    ASSERT_TRUE(config.Set("default_text_speed", {70}));
    dir_.Write("title/_CONFIG.ZLK", config.Record());
    ScriptAssembler start;
    start.End();
    dir_.Write("title/zt_scr.zlk", WriteScriptArchive({{"_start", start.Build()}}, false));
    RegIniFile maker("Pellwick");
    maker.WriteInteger("ZOLT", "ZT_LOG_INIT", 1);
    // A stored screen mode of 1 under the registry_key and registry_section given above. The full
    // run applies it as "SetScreenMode 1", and a held Shift rewrites it to 0.
    RegIniFile("Test").WriteInteger("Game", "CFG_SCR", 1);
    std::filesystem::current_path(dir_.Path() / "title");
    // The null device kind means start-up opens no real audio output.
    gSoundDeviceConfig.kind = AudioDeviceKind::kNull;
    RecordStartupCalls();
  }

  // Events given here are scripted into the headless backend from its first frame. This is how
  // ShiftHeldTest holds a Shift key throughout start-up.
  void Start(std::vector<ScriptedEvent> input = {}) {
    HeadlessOptions options;
    options.input = std::move(input);
    SetBackend(std::make_unique<HeadlessBackend>(std::move(options)));
    // An ASSERT failure inside this void helper leaves only Start, not the calling test. The
    // caller's later checks still run.
    ASSERT_EQ(LoadGameConfig(""), kGameConfigRead);
    ASSERT_TRUE(ApplyLibrarySettings());
  }

  std::vector<std::string> StartupLogLines() const {
    // The log is Shift-JIS text with CRLF line ends. Reading in binary keeps the CR bytes, so the
    // split below can find "\r\n".
    std::ifstream in(dir_.Path() / "title" / "起動ログ.txt", std::ios::binary);
    std::string text = SjisToUtf8(std::string(std::istreambuf_iterator<char>(in), {})).value();
    std::vector<std::string> lines;
    // Only lines ended by CRLF are kept. A last line without one is dropped.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  TempDir dir_;
};

}  // namespace

TEST_F(InitializeGameTest, DisplayIsTheGameScreenInAWindow) {
  Start();
  // A positive width shows the preset gave a screen size. A display equal to the screen means the
  // game shows unscaled in a window.
  EXPECT_GT(gScreenWidth, 0);
  EXPECT_EQ(gDisplayWidth, gScreenWidth);
  EXPECT_EQ(gDisplayHeight, gScreenHeight);
}

TEST_F(InitializeGameTest, StepsRunInTheirOrderAndTheLogHoldsEachOne) {
  // The system data file gives the auto speed; the text speed it lacks comes from the record.
  gUiCalls.LoadGame.Bind([](int slot) {
    Record("LoadGame " + std::to_string(slot) +
           (std::filesystem::is_directory("save") ? " (save folder made)" : ""));
    // Stands in for a value read from the system data file. It must survive the rest of start-up.
    gSettings[SettingAutoSpeed] = 5;
  });
  Start();
  // A result of 0 means start-up ran to the end. The Shift case below returns 1.
  EXPECT_EQ(InitializeGame(), 0);
  // Loading comes first, with the save folder already made, then the stored screen mode, sound and
  // the rest. The title hook runs last, after the backlog is cleared.
  EXPECT_EQ(Recorded(), (Calls{
                            "LoadGame 0 (save folder made)",
                            "SetScreenMode 1",
                            "InitSound",
                            "LoadSystemDefinitions",
                            "LoadSystemParts",
                            "BuildFontAtlas",
                            "BuildHiraganaCache 0",
                            "BuildCgList",
                            "LoadImageCached ''",
                            "RebuildGraphics 0 scene 0",
                            "ClearBacklog",
                            "RunTitleInitHook",
                        }));
  // One line per step in the same order. The two lines that begin with a space are written after
  // the title-init line.
  EXPECT_EQ(StartupLogLines(),
            (std::vector<std::string>{
                "初期化開始", "DXLIB初期化成功", "共通データ読み込み開始", "スクリーンモード変更",
                "DXサウンド初期化開始", "FAT読み込み開始", "FAT読み込み終了", "バッファ作成開始",
                "初期スクリプト", "フォント1", "ウィンドウ関係", "フォント2", "鑑賞データ",
                "フォント3", "タイトル初期化", " _SPRSET", " _BGSET", "初期化完了"}));
  // The scene mode becomes 1 only after the graphics rebuild that recorded scene 0.
  EXPECT_EQ(gSceneMode, 1);
  EXPECT_EQ(gQuitRequested, 0);
  EXPECT_EQ(gSettings[SettingAutoSpeed], 5);
  EXPECT_EQ(gSettings[SettingTextSpeed], 70);
  // The save folder is the current directory joined with a backslash, whatever the host's
  // separator.
  EXPECT_EQ(gSaveFolder, gCurrentDir + "\\save");
}

// Each Shift key in a process of its own: the library starts once per run.
class ShiftHeldTest : public InitializeGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShiftHeldTest, GoesBackToAWindowAndEndsAfterItsMessage) {
  ScriptedEvent shift;
  shift.kind = ScriptedEvent::Kind::kKey;
  shift.down = true;
  // For a key event, amount carries the key code, here either Shift key.
  shift.amount = GetParam();
  Start({shift});
  // Start-up stops early with 1 and asks to quit.
  EXPECT_EQ(InitializeGame(), 1);
  EXPECT_EQ(gQuitRequested, 1);
  EXPECT_EQ(gScreenMode, 0);
  // The 1 written in SetUp is now 0, so the next run starts in a window.
  EXPECT_EQ(RegIniFile("Test").ReadInteger("Game", "CFG_SCR", -1), 0);
  // Only the load and the message happen. No screen mode, sound or later step runs.
  EXPECT_EQ(Recorded(),
            (Calls{"LoadGame 0 (save folder made)",
                   "ShowBlockingMessage " +
                       Sjis("全画面モードを解除しました。\n全画面で問題が生じる環境では最大化を"
                            "ご利用ください。")}));
  // The log ends at the line that precedes the screen-mode line in a full run.
  EXPECT_EQ(StartupLogLines().back(), "共通データ読み込み開始");
}

INSTANTIATE_TEST_SUITE_P(EitherShiftKey, ShiftHeldTest,
                         ::testing::Values(kKeyLeftShift, kKeyRightShift));
