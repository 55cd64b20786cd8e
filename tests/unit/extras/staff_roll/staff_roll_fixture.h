#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../stage/image_cache_fixture.h"
#include "app/late_bindings.h"
#include "common/window_menu_names.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/game_config.h"
#include "core/loop/frame_clock.h"
#include "core/loop/frame_loop.h"
#include "core/loop/script_mode.h"
#include "extras/staff_roll/staff_roll.h"
#include "extras/staff_roll/staff_roll_state.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "platform/window_menu.h"
#include "stage/drawing/graphics_rebuild.h"
#include "temp_dir.h"

// The live graphs and soft images of the platform, to show what a roll leaves behind.
struct LivePictures {
  int graphs = 0;
  int images = 0;
  bool operator==(const LivePictures&) const = default;
};

inline LivePictures Live() {
  return {LiveGraphCount(), LiveSoftImageCount()};
}

inline std::ostream& operator<<(std::ostream& out, const LivePictures& live) {
  return out << live.graphs << " graphs, " << live.images << " soft images";
}

// An 800 x 600 title at 60 Hz whose graphic archive holds small flat pictures "RED", "BLUE" and
// "GREEN", with the executable's bindings and the window menu's "最大化"; the closing fade's
// restore and rebuild are recorded.
class StaffRollTest : public ::testing::Test {
 protected:
  static constexpr int kPitch = 24;
  static constexpr int kPictureSide = 8;

  void SetUp() override {
    std::filesystem::current_path(dir_.Path());
    dir_.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    std::vector<TableArchiveEntry> pictures;
    for (const FlatPicture& picture :
         {FlatPicture{"RED", kPictureSide, kPictureSide, 0xFFFF0000},
          FlatPicture{"BLUE", kPictureSide, kPictureSide, 0xFF0000FF},
          FlatPicture{"GREEN", kPictureSide, kPictureSide, 0xFF00FF00}}) {
      pictures.push_back(EncodeFlat(picture));
    }
    dir_.Write("zt_gra.zlk", WriteGraphicArchive(pictures));
    ASSERT_EQ(LoadArchiveTables(), 0);
    BindLateCalls();
    gScreenWidth = 800;
    gScreenHeight = 600;
    gConfig[CfgCharPitch] = kPitch;
    gRefreshRate = 60;
    AddMenuItem_Name("", WindowMenuItemNames().maximise);
    gRestoreScreenStateTestHook = [this](int full) {
      calls.push_back("RestoreScreenState " + std::to_string(full));
      LoadImageCached("", nullptr, nullptr);
    };
    gRebuildGraphicsTestHook = [this](int full) {
      calls.push_back("RebuildGraphics " + std::to_string(full));
    };
    baseline = Live();
  }

  void TearDown() override {
    gRestoreScreenStateTestHook = {};
    gRebuildGraphicsTestHook = {};
  }

  // n steps of the roll in one tick, as a frame that is n - 1 ticks behind.
  static void Steps(int n) {
    gFramesBehind = n - 1;
    UpdateStaffRoll();
  }

  static const StaffRollLine& Line(int slot) { return gStaffRoll.ring[slot]; }
  static const StaffRollLayer& Layer(int layer) { return gStaffRoll.layers[layer]; }

  static bool MaximiseEnabled() {
    for (const MenuItemView& item : MenuItems()) {
      if (item.name == WindowMenuItemNames().maximise) return item.enabled;
    }
    ADD_FAILURE() << "no maximise item";
    return false;
  }

  // The closing fade drawn to its end.
  static void DrawUntilScriptScene() {
    for (int frame = 0; frame < 256 && gSceneMode == 7; ++frame) DrawStaffRoll();
  }

  LivePictures baseline;
  std::vector<std::string> calls;

 private:
  TempDir dir_;
};
