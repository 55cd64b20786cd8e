/*
 * Gives each save test a fresh title in a temporary folder: SetUp makes that folder the current
 * directory, writes the script and picture archives, loads them and MAIN, then sets the globals
 * for the save folder, the 4 x 3 thumbnail, the save grid and its quick and auto pages, the screen
 * size, the play state and a fixed clock. Script errors are collected in `reports` until TearDown
 * removes the hook and the fixed clock. The helpers name, read and write raw slot files and read
 * or set one little-endian S cell within them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../stage/image_cache_fixture.h"
#include "common/routing.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/game_config.h"
#include "core/startup/initialize_game.h"
#include "platform/date_time.h"
#include "script/instruction.h"
#include "script/opcodes.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "script_assembler.h"
#include "temp_dir.h"
#include "ui/save/save_state.h"

// A title in a folder of its own with the script "MAIN" (and "SUB") of eight empty records on
// source lines 1..8, a few pictures, a 4 x 3 thumbnail and its save folder; a game is in play.
class SaveGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    // Points XDG_CONFIG_HOME into the temporary folder.
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    ScriptAssembler script;
    for (int i = 0; i < 8; ++i) records.push_back(script.Record(kOpNone));
    // Both archives are written before LoadArchiveTables and LoadScript run, and those two must
    // return 0 or the test stops here.
    dir.Write("zt_scr.zlk",
              WriteScriptArchive({{"MAIN", script.Build()}, {"SUB", script.Build()}}, false));
    dir.Write("zt_gra.zlk", WriteGraphicArchive({EncodeFlat({"BG1", 8, 8, 0xFF102030}),
                                                 EncodeFlat({"thm1_BG2", 8, 6, 0xFF00FF00}),
                                                 EncodeFlat({"THUMB", 2, 2, 0xFF0000FF}),
                                                 EncodeFlat({"CHA", 6, 4, 0xFFFF0000})}));
    ASSERT_EQ(LoadArchiveTables(), 0);
    ASSERT_EQ(LoadScript("MAIN", 0), 0);
    gSaveFolder = (dir.Path() / "save").string();
    gRegistryKey = "ZoltTest";
    gRegistrySection = "Game";
    gConfig[CfgThumbnailWidth] = 4;
    gConfig[CfgThumbnailHeight] = 3;
    gConfig[CfgSaveColumns] = 2;
    gConfig[CfgSaveRows] = 5;
    gConfig[CfgAutoSavePage] = 19;
    gConfig[CfgQuickSavePage] = 20;
    gScreenWidth = 800;
    gScreenHeight = 600;
    gSystemVariables[SysPlayState] = 1;
    gSceneMode = kSceneScript;
    const DateData date{2026, 12, 3, 8, 5, 6};
    SetFixedDateTime(&date);
    SetScriptErrorHook([this](int, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override {
    // The hook captures `this`, so it is removed before the fixture goes away.
    SetScriptErrorHook(nullptr);
    SetFixedDateTime(nullptr);
  }

  // "%02d" pads only to two digits: slot 5 gives save05.sav and slot 191 gives save191.sav, while
  // slot 0 gives save00.sav, the name the system data file has in these tests.
  std::filesystem::path SlotPath(int slot) const {
    char name[32];
    std::snprintf(name, sizeof name, "save%02d.sav", slot);
    return dir.Path() / "save" / name;
  }
  std::vector<uint8_t> ReadSlot(int slot) const {
    std::ifstream in(SlotPath(slot), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteSlot(int slot, const std::vector<uint8_t>& bytes) const {
    // The save folder may not exist yet, so it is created first.
    std::filesystem::create_directories(dir.Path() / "save");
    std::ofstream(SlotPath(slot), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A slot file's S cell as an independent reader finds it (the S block ends the fixed part of
  // a file with the fixture's 4 x 3 thumbnail).
  static constexpr size_t kSBlock = 100018 + 4 * 3 * 4 - 4000;
  static int32_t SavedCell(const std::vector<uint8_t>& file, int cell) {
    size_t at = kSBlock + 4 * static_cast<size_t>(cell);
    // The top byte is widened to uint32_t before its 24-bit shift, so a high bit of 1 does not
    // shift into the sign of a promoted int.
    return static_cast<int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                uint32_t{file[at + 3]} << 24);
  }
  static void SetSavedCell(std::vector<uint8_t>& file, int cell, int32_t value) {
    size_t at = kSBlock + 4 * static_cast<size_t>(cell);
    // Casting to uint32_t first makes the right shifts of a negative value well defined; bytes go
    // out low byte first.
    for (int b = 0; b < 4; ++b) file[at + b] = static_cast<uint8_t>(uint32_t(value) >> (8 * b));
  }

  TempDir dir;
  std::vector<int32_t> records;  // offsets of MAIN's records
  std::vector<std::string> reports;
};
