/*
 * Sets up a test fixture for the view screen. SetUp fixes an 800 x 600 screen and back buffer and
 * a character pitch. It also routes every script error into `reports` as UTF-8, keeping the raw
 * text when conversion fails. Install must run before a page is opened. It stages four music
 * tracks and the hover sound, and compiles the given "_view" lines behind a #RULE_VIEWER header,
 * next to a MAIN that runs "@VIEWER 1". It then packs scripts and pictures into the two archives,
 * loads them, puts MAIN in slot 0 and builds the CG list. The static helpers then move the
 * pointer, click, count sounds and read drawn or soft-image pixels.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/graphics/draw_test_support.h"
#include "../../script/rule_source_fixture.h"
#include "../../sound/sound_test_support.h"
#include "../../stage/image_cache_fixture.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "extras/view/cg_master_list.h"
#include "extras/view/view_screen.h"
#include "script/script_loader.h"
#include "sound/sound_channels.h"
#include "wady_fixtures.h"

// An 800 x 600 title with the sound stage, music tracks 1..4, the hover sound, a compiled "_view"
// of the given lines, the given scripts (MAIN loaded into slot 0) and pictures.
class ViewScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gScreenWidth = 800;
    gScreenHeight = 600;
    ResizeBackBuffer(800, 600);
    gConfig[CfgCharPitch] = 20;
    SetScriptErrorHook([this](int, std::string_view text) {
      reports.push_back(SjisToUtf8(text).value_or(std::string(text)));
    });
  }
  // The hook's lambda captures this fixture, so it is cleared before the fixture goes away and
  // later tests do not write into a dead `reports`.
  void TearDown() override { SetScriptErrorHook({}); }

  void Install(const std::vector<std::string>& view_lines, const std::vector<FlatPicture>& pictures,
               std::vector<TableArchiveEntry> scripts = {}) {
    stage_.AddMusicArchive({Track(), Track(), Track(), Track()});
    stage_.AddEffect(0, "SSE04.ogg", 1000);
    std::string source = "#RULE_VIEWER\n";
    for (const std::string& line : view_lines) source += line + "\n";
    scripts.push_back({"_view", CompileSourceIn(sources_, "_view", Sjis(source))});
    scripts.push_back({"MAIN", CompileSourceIn(sources_, "MAIN", "@VIEWER 1\n")});
    stage_.AddFile("zt_scr.zlk", WriteScriptArchive(scripts, false));
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    stage_.AddFile("zt_gra.zlk", WriteGraphicArchive(entries));
    // An ASSERT failing here returns from Install only; the calling test keeps running unless it
    // checks for a fatal failure.
    ASSERT_EQ(LoadArchiveTables(), 0);
    ASSERT_EQ(LoadScript("MAIN", 0), 0);
    gSceneMode = kSceneScript;
    BuildCgList();
    // Reports raised while loading are dropped, so tests see only what opening and using the page
    // produce.
    reports.clear();
  }

  // The pointer moved there.
  static void PointAt(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    HandleViewHover();
  }
  static void ClickAt(int x, int y, int buttons = 1) {
    PointAt(x, y);
    HandleViewClick(buttons);
  }
  static int SoundsPlayed() {
    int played = 0;
    // A slot holding -1 is empty; every other slot counts as one sound played.
    for (int32_t handle : gSystemSoundRing) played += handle != -1;
    return played;
  }
  static uint32_t DrawnAt(int x, int y) {
    DrawView();
    return ScreenPixel(x, y);
  }
  static uint32_t SoftPixel(int image, int x, int y) {
    int width = 0;
    // Pixels are read row by row with the image's own width; x and y are not checked against its
    // size.
    uint32_t* pixels = GetSoftImagePixels(image, &width, nullptr);
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }

  bool Reported(const std::string& utf8) const {
    for (const std::string& report : reports) {
      if (report.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  SoundStage stage_;
  std::vector<std::string> reports;

 private:
  // Six seconds of a quiet mono stream.
  static std::vector<uint8_t> Track() {
    WadyHeader h;
    h.scale = 1;
    h.channels = 1;
    h.rate = 8000;
    // There are 6 * 8000 one-byte samples on one channel at rate 8000, which makes the six
    // seconds.
    return WadyTrackBytes(h, std::vector<uint8_t>(6 * 8000, 0x81));
  }

  TempDir sources_;
};
