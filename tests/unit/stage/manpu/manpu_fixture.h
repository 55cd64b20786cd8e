#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_image_encoder.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "script/compiler/compiled_script_writer.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/manpu/manpu_slots.h"
#include "temp_dir.h"

// A title whose definition file ("_object" unless told) holds the given lines as they reach the
// engine, and whose graphic archive holds the pictures; reports are recorded.
class ManpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScriptErrorHook([this](int kind, std::string_view text) {
      reports.push_back(std::to_string(kind) + " " + std::string(text));
    });
  }
  void TearDown() override { SetScriptErrorHook(nullptr); }

  void Install(const std::vector<std::string>& lines,
               const std::vector<TableArchiveEntry>& pictures = {},
               const std::string& file = "_object") {
    std::filesystem::current_path(dir.Path());
    CompiledScriptParts definitions;
    definitions.code = {0};
    definitions.strings = lines;
    dir.Write("zt_scr.zlk", WriteScriptArchive({{file, WriteCompiledScript(definitions)}}, false));
    dir.Write("zt_gra.zlk", WriteGraphicArchive(pictures));
    ASSERT_EQ(LoadArchiveTables(), 0);
  }

  // A picture whose pixel (x, y) is pixel(x, y), a 0xAARRGGBB word.
  template <typename Pixel>
  static TableArchiveEntry Picture(const std::string& name, int width, int height, Pixel pixel) {
    std::vector<uint8_t> bgra;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint32_t p = pixel(x, y);
        for (int k = 0; k < 4; ++k) bgra.push_back(static_cast<uint8_t>(p >> (8 * k)));
      }
    }
    return {name, EncodeArchiveImage(bgra, static_cast<uint16_t>(width),
                                     static_cast<uint16_t>(height), {true, false})};
  }
  static TableArchiveEntry Flat(const std::string& name, int width, int height) {
    return Picture(name, width, height, [](int, int) { return 0xFF406080u; });
  }

  static ManpuSlot& Slot(int slot) { return gManpuSlots[static_cast<size_t>(slot)]; }
  // The compiled bytes of a slot, its end byte included.
  static std::vector<uint8_t> Program(int slot) {
    const ManpuSlot& s = Slot(slot);
    return {s.program.begin(), s.program.begin() + s.length};
  }

  int ManpuErrors() const {
    int count = 0;
    for (const std::string& report : reports) {
      count += report.starts_with("1 " + Sjis("漫符エラー:"));
    }
    return count;
  }

  TempDir dir;
  std::vector<std::string> reports;
};
