#include "core/startup/initialize_game.h"

#include <cstdio>
#include <utility>

#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_file_layer.h"
#include "core/archive/archive_tables.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/config/sprite_sets.h"
#include "core/extras_calls.h"
#include "core/loop/frame_clock.h"
#include "core/loop/frame_loop.h"
#include "core/loop/frame_timing.h"
#include "core/loop/screen_mode.h"
#include "core/pictures/debug_font.h"
#include "core/pictures/debug_panes.h"
#include "core/pictures/glyph_canvas.h"
#include "core/stage_calls.h"
#include "core/startup/message_font_setup.h"
#include "core/startup/new_game.h"
#include "core/startup/sound_device.h"
#include "core/startup/startup_log.h"
#include "core/ui_calls.h"
#include "platform/date_time.h"
#include "platform/draw.h"
#include "platform/file_services.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/registry.h"
#include "platform/temporary_files.h"
#include "platform/title_paths.h"
#include "platform/window.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr const char* kMakerKey = "Pellwick";
constexpr const char* kMakerSection = "ZOLT";
constexpr const char* kFontSetFile = "_FONTSET.ZLK";
constexpr const char* kFontSetHashesFile = "_FONTSET.SUM";

int32_t SeedFromClock() {
  DateData now{};
  GetDateTime(&now);
  return now.Day * 86400 + now.Hour * 3600 + now.Min * 60 + now.Sec;
}

// Reads the log switches; the error and sequence logs exist only while theirs is on.
bool ReadLogSwitches() {
  int32_t game_switch = RegIniFile(gRegistryKey).ReadInteger(gRegistrySection, "INIT_LOG", 0);
  RegIniFile maker(kMakerKey);
  int32_t init_switch = maker.ReadInteger(kMakerSection, "ZT_LOG_INIT", 0);
  if (maker.ReadInteger(kMakerSection, "ZT_LOG_ERR", 0) != 0) gErrorLogLines.emplace();
  if (maker.ReadInteger(kMakerSection, "ZT_LOG_SEQ", 0) != 0) gSequenceLogLines.emplace();
  return game_switch != 0 || init_switch != 0;
}

// A killed run leaves the temporary it was writing; the font atlas's is some 90 MB a run.
void RemoveOrphanedTemporariesOfReplacedFiles() {
  RemoveOrphanedTemporariesOf(HostWritePath(kFontSetFile));
  RemoveOrphanedTemporariesOf(HostWritePath(kFontSetHashesFile));
  RemoveOrphanedTemporariesOf(RegistryFilePath().string());
}

void CreateSaveFolder() {
  gCurrentDir = GetCurrentDir();
  gSaveFolder = gCurrentDir + "\\save";
  if (!DirectoryExists("save")) CreateDir("save");
  gUiCalls.TidySaveFolder();
}

// The system data file gives the settings it holds; the auto and text speeds it does not give
// are left at -1 for the system definitions' defaults, and the movie type stays the registry's.
void LoadSystemData() {
  gSettings[SettingAutoSpeed] = -1;
  gSettings[SettingTextSpeed] = -1;
  int32_t movie_type = gSettings[SettingMovieType];
  gUiCalls.LoadGame(0);
  gSystemDataLoaded = true;
  gSettings[SettingMovieType] = movie_type;
}

bool ShiftHeld() {
  return CheckHitKey(kKeyLeftShift) != 0 || CheckHitKey(kKeyRightShift) != 0;
}

// With a Shift key held the stored screen mode goes back to a window, which a player whose full
// screen does not work can then use.
void ResetScreenModeAndQuit() {
  gScreenMode = kWindowMode;
  RegIniFile(gRegistryKey).WriteInteger(gRegistrySection, "CFG_SCR", 0);
  gUiCalls.ShowBlockingMessage(
      Sjis("全画面モードを解除しました。\n全画面で問題が生じる環境では最大化をご利用ください。"));
  gQuitRequested = 1;
}

void ApplyStoredScreenMode() {
  if (gScreenMode == kWindowMode) return;
  int32_t mode = gScreenMode;
  gScreenMode = kWindowMode;
  SetScreenMode(mode);
}

// The box says what a window user can pass on: the engine's message and, below it, the file.
void FailStartup(const std::string& message, const std::string& cause) {
  gStartupFailure = message;
  gStartupFailureCause = cause;
  gUiCalls.ShowBlockingMessage(message + "\n" + cause);
  gQuitRequested = 1;
}

void ApplySpeedDefaults() {
  if (gSettings[SettingAutoSpeed] == -1) gSettings[SettingAutoSpeed] = gConfig[CfgDefaultAutoSpeed];
  if (gSettings[SettingTextSpeed] == -1) gSettings[SettingTextSpeed] = gConfig[CfgDefaultTextSpeed];
}

void LoadMessageFontAtlas() {
  if (!FontSetFileMatches(kFontSetFile) || !gUiCalls.LoadFontAtlas(kFontSetFile)) {
    gUiCalls.BuildFontAtlas();
  }
  gUiCalls.BuildHiraganaCache(0);
}

// Why "_start" did not load: a damaged script archive, a damaged entry, or no entry at all.
std::string StartScriptProblem() {
  for (const ArchiveTable& archive : gScriptArchives) {
    if (!archive.damage.empty()) return archive.file_name + ": " + archive.damage;
  }
  for (const ArchiveTable& archive : gScriptArchives) {
    if (archive.Find("_START") >= 0) return "_start in " + archive.file_name + " is damaged";
  }
  return "no script archive holds _start";
}

// A rule file of composite pictures; a title without one has no sets (and nothing is missing).
void ExpandSetsFrom(const char* name, int mode) {
  if (ScriptExists(name) && LoadScript(name, 1) == 0) {
    ExpandSpriteSetDefinitions(gScriptSlots[1].strings, mode);
  }
}

}  // namespace

int InitializeGame() {
  gRandomSeed = SeedFromClock();
  SeedRandom(static_cast<uint32_t>(gRandomSeed));
  StartupLog log(ReadLogSwitches());
  log.Log("初期化開始");
  if (DxLib_Init() == -1) return 1;
  StartArchiveFileLayer();
  log.Log("DXLIB初期化成功");
  MeasureRefreshRate();
  SetDrawMode(DX_DRAWMODE_BILINEAR);
  RemoveOrphanedTemporariesOfReplacedFiles();
  CreateSaveFolder();

  log.Log("共通データ読み込み開始");
  LoadSystemData();
  if (ShiftHeld()) {
    ResetScreenModeAndQuit();
    return 1;
  }
  log.Log("スクリーンモード変更");
  ApplyStoredScreenMode();
  log.Log("DXサウンド初期化開始");
  bool sound_ready = StartSoundDevice();
  gStageCalls.InitSound();
  if (!sound_ready) log.Log("DXサウンド初期化失敗");

  log.Log("FAT読み込み開始");
  // Damaged archives are said on stderr below in every run; reported as well, twice to authors.
  ScriptReportHook hook = ExchangeScriptReportHook({});
  int tables = LoadArchiveTables();
  ExchangeScriptReportHook(std::move(hook));
  if (tables != 0) {
    FailStartup(Sjis("スクリプトアーカイブ zt_scr.zlk がみつかりません。"),
                "zt_scr.zlk is missing from the title folder");
    return 1;
  }
  for (const std::string& line : DamagedArchives())
    std::fprintf(stderr, "zolt: %s\n", line.c_str());
  log.Log("FAT読み込み終了");
  SeedRandom(static_cast<uint32_t>(gRandomSeed));
  log.Log("バッファ作成開始");
  gUiCalls.LoadSystemDefinitions();
  ApplySpeedDefaults();

  log.Log("初期スクリプト");
  // A missing "_start" is said with the start-up failure.
  if (!ScriptExists("_start") || LoadScript("_start", 0) != 0) {
    FailStartup(Sjis("起動に必要なファイルがみつかりません。"), StartScriptProblem());
    return 1;
  }
  log.Log("フォント1");
  CreateWorkBitmap();
  log.Log("ウィンドウ関係");
  gUiCalls.LoadSystemParts();
  PrepareMessageFont();
  log.Log("フォント2");
  LoadMessageFontAtlas();
  log.Log("鑑賞データ");
  gExtrasCalls.BuildCgList();

  gStageCalls.LoadImageCached("");
  gStageCalls.RebuildGraphics(0);
  gSceneMode = kSceneScript;
  ResetGameVariables();
  log.Log("フォント3");
  BuildDebugFontAtlas();
  log.Log("タイトル初期化");
  gExtrasCalls.RunTitleInitHook();

  gSpriteDefs.clear();
  gBackgroundDefs.clear();
  log.Log(" _SPRSET");
  ExpandSetsFrom("_sprset", kSpriteSetSprites);
  log.Log(" _BGSET");
  ExpandSetsFrom("_bgset", kSpriteSetBackgrounds);
  log.Log("初期化完了");
  return 0;
}
