#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../save_game_fixture.h"
#include "common/confirm_kinds.h"
#include "core/input/input_globals.h"
#include "platform/registry.h"
#include "ui/save/save_game.h"
#include "ui/screens/confirm_dialog.h"
#include "ui/screens/save_screen.h"
#include "ui/screens/save_screen_layout.h"

// The save title with the screen's pictures (an 800 x 600 base, 100 x 50 panels) and a layout of
// two columns by five rows of panels from (10, 10), 110 across and 60 down, 20 page tabs of 20 x 20
// from (300, 10) every 25 pixels, and the eight buttons in two columns from (300, 100). Pages 19
// and 20 are the auto-save and quick-save rings.
class SaveScreenTest : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    dir.Write("zt_gra.zlk", WriteGraphicArchive({EncodeFlat({"BG1", 8, 8, 0xFF102030}),
                                                 EncodeFlat({"sys_sv1", 800, 600, 0x80FFFFFF}),
                                                 EncodeFlat({"sys_sv2", 800, 600, 0xFFFF0000}),
                                                 EncodeFlat({"sys_sv3", 100, 50, 0xFF00FF00}),
                                                 EncodeFlat({"sys_sv4", 100, 50, 0xFF0000FF}),
                                                 EncodeFlat({"sys_ld1", 800, 600, 0xFF404040}),
                                                 EncodeFlat({"sys_ld2", 800, 600, 0xFF808000}),
                                                 EncodeFlat({"sys_sv_latest", 8, 8, 0xFFFFFF00})}));
    ASSERT_EQ(LoadArchiveTables(), 0);
    const std::vector<std::pair<int, int>> cells = {
        {112, 100}, {113, 50},  {114, 10},  {115, 10},  {116, 110}, {117, 60},  {120, 20},
        {121, 20},  {122, 300}, {123, 10},  {124, 25},  {125, 0},   {179, 20},  {135, 300},
        {136, 100}, {137, 340}, {138, 120}, {131, 350}, {132, 100}, {133, 390}, {134, 120},
        {147, 300}, {148, 130}, {149, 340}, {150, 150}, {151, 350}, {152, 130}, {153, 390},
        {154, 150}, {139, 300}, {140, 160}, {141, 340}, {142, 180}, {143, 350}, {144, 160},
        {145, 390}, {146, 180}, {155, 300}, {156, 190}, {157, 340}, {158, 210}, {159, 350},
        {160, 190}, {161, 390}, {162, 210}};
    for (const auto& [cell, value] : cells) gConfig[cell] = value;
  }
  void TearDown() override {
    if (gConfirmKind != kDialogNone) CloseConfirmDialog();
    if (gOverlayScreen == kOverlaySaveLoad) CloseSaveLoadScreen();
    SaveGameTest::TearDown();
  }

  static void MoveTo(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    HoverSaveLoadScreen();
  }
  static void ClickPanel(int panel, int buttons = 1) {
    const ScreenRect rect = PanelRect(panel);
    MoveTo(rect.left + 1, rect.top + 1);
    ClickSaveLoadScreen(buttons);
  }
  static void Press(int32_t item) {
    const ScreenRect rect = item < kButtonDelete ? TabRect(item - 1) : ButtonRect(item);
    MoveTo(rect.left, rect.top);
    ClickSaveLoadScreen(1);
  }
  // The dialog's yes, as it calls back.
  static void Yes() {
    RunConfirmedSaveAction();
    CloseConfirmDialog();
  }
  // A saved game in the slot, without the screen.
  static void SaveSlot(int slot) { SaveGame(slot); }
  static int32_t Registry(const char* name) {
    return RegIniFile(gRegistryKey).ReadInteger(gRegistrySection, name, -1);
  }
};
