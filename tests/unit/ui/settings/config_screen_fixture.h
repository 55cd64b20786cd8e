#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../../sound/sound_test_support.h"
#include "../definitions/system_definitions_fixture.h"
#include "../screens/screen_pixel.h"
#include "common/routing.h"
#include "core/config/config_writer.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/loop/screen_mode.h"
#include "core/startup/initialize_game.h"
#include "platform/back_buffer.h"
#include "platform/registry.h"
#include "sound/sound_channels.h"
#include "ui/save/save_state.h"
#include "ui/settings/config_screen.h"

// An 800 x 600 title whose settings rectangles come from a record made as `zlk make-config`
// makes it: rect i of the record lies in a grid of 40-pixel cells, 20 to a row, at
// (40 (i mod 20) + 5, 40 (i div 20) + 5), 30 x 30, sliders with arrows 6 x 10 in their lower
// corners. Its "_system" (compiled
// as zoltc compiles it) adds the text- and auto-speed buttons 90..99, the voice page button 89 at
// (745, 565) and the voice filter FLT00..FLT03 on the voice page; FLT02 follows entry 1 and FLT03
// follows entry 0, both hidden. The pictures are one colour each: base grey, on red, knob green,
// hover blue, the voice page's base dark and on yellow. Only the system sound SSE01 exists, so
// the ring's position counts its plays. Sound runs on the offline device.
class ConfigScreenTest : public SystemDefinitionsTest {
 protected:
  static constexpr uint32_t kBase = 0x202020;
  static constexpr uint32_t kOn = 0xFF0000;
  static constexpr uint32_t kKnob = 0x00FF00;
  static constexpr uint32_t kHover = 0x0000FF;
  static constexpr uint32_t kVoiceBase = 0x404040;
  static constexpr uint32_t kVoiceOn = 0xFFFF00;
  static constexpr uint32_t kOwnHover = 0x00FFFF;  // "CFG_OM1"

  void SetUp() override {
    SystemDefinitionsTest::SetUp();
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    gSaveFolder = (dir.Path() / "save").string();
    std::filesystem::create_directories(gSaveFolder);
    for (const char* voice : {"CV_TEST", "ALPHA_TEST", "BETA_TEST", "VT"}) {
      dir.Write(std::string("zt_cv/") + voice + ".ogg", LevelSound(1000, 2000));
    }
    for (const char* effect : {"SSE01", "SE_TEST", "LPSE_TEST", "ST", "LT", "BG"}) {
      dir.Write(std::string("zt_se/") + effect + ".ogg", LevelSound(1000, 2000));
    }
    ResizeBackBuffer(800, 600);
    gSetScreenModeTestHook = [this](int mode) {
      modes.push_back(mode);
      gScreenMode = mode;
    };
  }
  void TearDown() override {
    if (gOverlayScreen == kOverlaySettings) CloseConfigScreen(1);
    gSetScreenModeTestHook = {};
    SystemDefinitionsTest::TearDown();
  }

  // The record's rectangles and the title's "_system" with `extra` lines; a volume-set title adds
  // the ten sets, their buttons and the test buttons instead of the ordinary sound controls.
  void LoadTitle(const std::string& extra = "", bool volume_sets = false,
                 const std::string& fields_extra = "") {
    std::string fields =
        "game_name = Test\nregistry_key = ZoltCfg\nregistry_section = Game\n"
        "screen_width = 800\nscreen_height = 600\nscreen_size_preset = 9\n"
        "sound_switch_lit_value = 1\nvoice_prefixes = A\nvoice_prefixes[1] = B\noption_variables = "
        "7, 8, 0, 9\n"
        "slider_arrow_offsets = 0, 20, 24, 20, 6, 10\n"
        "default_right_click = 2\ndefault_window_opacity = 200\n"
        "default_volumes = 11, 12, 13, 14, 15\n"
        "default_sound_global = 1\n";
    fields += "volume_set_mode = " + std::to_string(volume_sets ? 1 : 0) + "\n";
    fields += RectField("settings_rects_0", 0, 32) + RectField("settings_rect_71", 71, 1) +
              RectField("settings_rect_72", 72, 1) + RectField("voice_volume_rects", 32, 16) +
              RectField("option_1_rects", 48, 4) + RectField("option_2_rects", 52, 4) +
              RectField("option_3_rects", 56, 4) + RectField("option_4_rects", 60, 4) +
              RectField("settings_rects_82", 82, 7) + RectField("settings_rects_64", 64, 7) +
              RectField("settings_rects_73", 73, 9) + RectField("settings_rects_228", 228, 2) +
              RectField("settings_rect_230", 230, 1) + RectField("settings_rects_231", 231, 2) +
              RectField("settings_rects_233", 233, 4);
    fields += fields_extra;
    FieldsTextError error;
    auto record = ConfigFromFieldsText(fields, &error);
    ASSERT_TRUE(record) << error.line << ": " << error.message;
    ASSERT_TRUE(DecodeGameConfig(record->data()));
    std::string system =
        "#RULE_ETC\n"
        "TEXT_SPD,3,0,30,30," +
        Place(90) + ",10," + Place(91) + ",20," + Place(92) +
        ",30\n"
        "AUTO_SPD,2,0,30,30," +
        Place(95) + ",40," + Place(96) +
        ",50\n"
        "FILTER_PAGE,745,565,775,595\n"
        "FILTER_BUTTON,30,30,150,0,190,0\nFILTER_VOLUME,100,30,0,0\nFILTER_TEST,30,30,110,0\n"
        "FLT00,ALPHA,100,5,128\nFLT01,BETA,100,45,128\nFLT02,BETA2,-1,1,0\nFLT03,ALPHA2,-1,0,0\n";
    if (volume_sets) {
      system +=
          "VOL_BAR_SIZE,100,30\nVOL_MUTE_SIZE,30,30\nVOL_TEST_SIZE,30,30\n"
          "VOL_SET0,0,5,405,100,125,405,165,405,30,30\n"
          "VOL_SET1,1,5,445,0,125,445\n"
          "VOL_TEST_CV,5,525,VT\nVOL_TEST_SE,45,525,ST\nVOL_TEST_LPSE,85,525,LT\n"
          "VOL_TEST_SYS,125,525\nVOL_TEST_BGCV,165,525,VT\n";
    }
    system += extra;
    Load(system, "", Pictures());
    ASSERT_TRUE(reports.empty()) << reports.front();
    gVoiceArchivePresent[0] = 1;
  }

  // The settings of a fresh title, the screen opened without its transition.
  void Open() {
    OpenConfigScreen(1);
    ASSERT_EQ(gOverlayScreen, kOverlaySettings);
  }

  static std::vector<FlatPicture> Pictures() {
    return {{"sys_cfg1", 800, 600, 0xFF000000 | kBase},
            {"sys_cfg2", 800, 600, 0xFF000000 | kOn},
            {"sys_cfg3", 10, 30, 0xFF000000 | kKnob},
            {"sys_cfg4", 800, 600, 0xFF000000 | kHover},
            {"sys_pv1", 800, 600, 0xFF000000 | kVoiceBase},
            {"sys_pv2", 800, 600, 0xFF000000 | kVoiceOn},
            {"sys_tw", 60, 60, 0xFFFFFFFF},
            {"CFG_OM1", 8, 8, 0xFF000000 | kOwnHover}};
  }

  // The place of record rect i: "x, y" of its corner.
  static int X(int rect) { return rect % 20 * 40 + 5; }
  static int Y(int rect) { return rect / 20 * 40 + 5; }
  static std::string Place(int rect) {
    return std::to_string(X(rect)) + "," + std::to_string(Y(rect));
  }
  static std::string RectField(const char* field, int first, int count) {
    std::string text = std::string(field) + " = ";
    for (int rect = first; rect < first + count; ++rect) {
      text += std::to_string(X(rect)) + ", " + std::to_string(Y(rect)) + ", " +
              std::to_string(X(rect) + 30) + ", " + std::to_string(Y(rect) + 30);
      text += rect + 1 < first + count ? ", " : "\n";
    }
    return text;
  }

  static void MoveTo(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    HoverConfigScreen();
  }
  // A left click in the middle of a rect's top half (clear of slider arrows).
  static void Click(int rect, int buttons = 1) {
    const ConfigRect& r = gConfigRects[static_cast<size_t>(rect)];
    MoveTo((r.left + r.right) / 2, r.top + 5);
    ClickConfigScreen(buttons);
    ReleaseConfigScreen(buttons);
  }
  // System sound 1 plays (the only one that exists) since the last call.
  int ClickSounds() {
    const int played = (gSystemSoundNext - sounds_seen + 4) % 4;
    sounds_seen = gSystemSoundNext;
    return played;
  }
  static bool LitAt(int rect, uint32_t colour = kOn) {
    const ConfigRect& r = gConfigRects[static_cast<size_t>(rect)];
    return ScreenPixelAt(r.left + 2, r.top + 2) == colour;
  }
  static int32_t Registry(const char* name) {
    return RegIniFile(gRegistryKey).ReadInteger(gRegistrySection, name, -1);
  }

  SoundStage sound;
  std::vector<int> modes;
  int sounds_seen = 0;
};
