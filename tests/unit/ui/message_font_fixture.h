#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <vector>

#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "temp_dir.h"
#include "ui/font/font_atlas.h"

// A message font in "ＭＳ ゴシック" at a base size, in a fresh install folder with its own
// registry file.
class MessageFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir_.Path());
    setenv("XDG_CONFIG_HOME", (dir_.Path() / "config").c_str(), 1);
    UseFont(Sjis("ＭＳ ゴシック"), 24);
  }
  void TearDown() override { gFontAtlas.Free(); }

  static void UseFont(const std::string& face, int base_size) {
    gFontSettings = {};
    gFontSettings.name = face;
    gFontMetrics.base_size = base_size;
    gFontMetrics.cell_width = base_size + 12;
    gFontMetrics.cell_height = base_size + 22;
    gFontMetrics.slot_bytes = gFontMetrics.cell_width * gFontMetrics.cell_height * 2;
  }

  static size_t PlaneBytes() {
    return static_cast<size_t>(gFontMetrics.cell_width) * gFontMetrics.cell_height;
  }

  // Both planes of a code's slot, as the atlas gives them.
  static std::vector<uint8_t> SlotOf(uint16_t code) {
    const uint8_t* planes = FontAtlasPlanes(FontAtlasSlot(code));
    if (!planes) return {};
    return std::vector<uint8_t>(planes, planes + PlaneBytes() * 2);
  }

  static int Inked(const std::vector<uint8_t>& planes) {
    int count = 0;
    for (size_t i = 0; i < planes.size() / 2; ++i) count += planes[i] != 0;
    return count;
  }

  TempDir dir_;
};
