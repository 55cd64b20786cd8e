#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../sound/sound_test_support.h"
#include "../../stage/image_cache_fixture.h"
#include "common/confirm_kinds.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/input/input_globals.h"
#include "core/startup/initialize_game.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "screen_pixel.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "ui/font/font_atlas.h"
#include "ui/save/save_state.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"

// An 800 x 600 title with the sound stage and a 400 x 200 white panel, so that a drawn panel's
// red channel is its draw alpha. The buttons are 60 x 30: yes green, no red, OK blue, each a
// darker shade when hovered. With the layout cells at 0 the panel sits at (200, 200), yes at
// (270, 354) and no at (470, 354). The message font is "ＭＳ ゴシック" at 24 pixels; the registry
// lives in the stage's folder.
class ConfirmDialogTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kPanel = 0xFFFFFF;
  static constexpr uint32_t kYes = 0x00FF00;
  static constexpr uint32_t kYesHovered = 0x00C000;
  static constexpr uint32_t kNo = 0xFF0000;
  static constexpr uint32_t kNoHovered = 0xC00000;
  static constexpr uint32_t kOk = 0x0000FF;
  static constexpr uint32_t kOkHovered = 0x0000C0;

  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (stage_.Path() / "config").c_str(), 1);
    InstallPictures(DefaultPictures());
    gScreenWidth = 800;
    gScreenHeight = 600;
    ResizeBackBuffer(800, 600);
    gFontSettings = {};
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    gFontMetrics.base_size = 24;
    gFontMetrics.cell_width = 36;
    gFontMetrics.cell_height = 46;
    gFontAtlas.UseOnDemand(36, 46);
    gConfig[CfgCharPitch] = 24;
    gSystemVariables[SysMessageColour] = static_cast<int32_t>(0xFFFFFFFFu);
    gRegistryKey = "DialogTest";
    gRegistrySection = "Main";
  }
  void TearDown() override {
    if (gConfirmKind != kDialogNone) CloseConfirmDialog();
    gFontAtlas.Free();
  }

  static std::vector<FlatPicture> DefaultPictures() {
    return {{"sys_panel", 400, 200, 0xFF000000 | kPanel},
            {"sys_panel_y1", 60, 30, 0xFF000000 | kYes},
            {"sys_panel_y2", 60, 30, 0xFF000000 | kYesHovered},
            {"sys_panel_n1", 60, 30, 0xFF000000 | kNo},
            {"sys_panel_n2", 60, 30, 0xFF000000 | kNoHovered},
            {"sys_panel_o1", 60, 30, 0xFF000000 | kOk},
            {"sys_panel_o2", 60, 30, 0xFF000000 | kOkHovered}};
  }

  void InstallPictures(const std::vector<FlatPicture>& pictures) {
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    stage_.AddFile("zt_scr.zlk", WriteScriptArchive({}, false));
    stage_.AddFile("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
  }

  // Slot 1's file on the save screen's first page, its panel hovered; the file's path.
  std::filesystem::path HoverSavedSlot() {
    gSaveFolder = (stage_.Path() / "save").string();
    std::filesystem::create_directories(stage_.Path() / "save");
    const std::filesystem::path file = stage_.Path() / "save" / "save01.sav";
    std::ofstream(file) << "saved";
    gSlotsPerPage = 10;
    gSaveScreenPage = 0;
    gSlotExists[0] = 1;
    gSaveScreen.item = kFirstPanelItem;
    return file;
  }

  // One frame of the dialog on a cleared screen.
  static void DrawFrame() {
    ClearDrawScreen();
    DrawConfirmDialog();
  }

  static uint32_t PixelAt(int x, int y) { return ScreenPixelAt(x, y); }

  // The panel's height on the screen through a column near its left edge.
  static int PanelHeight() {
    int height = 0;
    for (int y = 0; y < 600; ++y) height += PixelAt(205, y) == kPanel;
    return height;
  }

  static void MoveTo(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    HoverConfirmDialog();
  }
  static void ClickAt(int x, int y, int buttons = 1) {
    gMouseX = x;
    gMouseY = y;
    ClickConfirmDialog(buttons);
  }

  // Draws frames until the growth has ended.
  static void Grow() {
    for (int frame = 0; frame < 8; ++frame) DrawFrame();
  }

  static int SystemSoundsPlayed() {
    int played = 0;
    for (int32_t handle : gSystemSoundRing) played += handle != -1;
    return played;
  }

  SoundStage stage_;
};
