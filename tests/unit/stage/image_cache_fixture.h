/*
 * Shared fixture for the image-cache tests. It builds a temporary title folder with an empty
 * script archive and a graphic archive of single-colour pictures, loads the archive tables, resets
 * the filters and low-memory mode, and empties the cache. It then sends script error reports and
 * layer-cache flushes to lists. Each test, or a derived SetUp, must call Start before loading
 * anything.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "core/archive/archive_image_encoder.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/stage_calls.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/image_cache.h"
#include "temp_dir.h"

// One picture of a graphic archive: every pixel the colour (bytes blue, green, red, alpha).
struct FlatPicture {
  std::string name;
  int width;
  int height;
  uint32_t colour;  // 0xAARRGGBB
};

// Writes the colour little-endian for each pixel, so 0xFF102030 becomes the bytes 30 20 10 FF.
inline TableArchiveEntry EncodeFlat(const FlatPicture& picture) {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(picture.width) * picture.height * 4);
  for (int i = 0; i < picture.width * picture.height; ++i) {
    for (int k = 0; k < 4; ++k) pixels.push_back(static_cast<uint8_t>(picture.colour >> (8 * k)));
  }
  return {picture.name, EncodeArchiveImage(pixels, static_cast<uint16_t>(picture.width),
                                           static_cast<uint16_t>(picture.height), {true, false})};
}

// A title folder whose graphic archive holds the given pictures; reports and the layer-cache
// flushes are recorded.
class ImageCacheTest : public ::testing::Test {
 protected:
  void Start(const std::vector<FlatPicture>& pictures) {
    // The archives are written into the folder that is made current.
    std::filesystem::current_path(dir.Path());
    dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    dir.Write("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
    SetFilters(0, 0);
    gSettings[SettingLowMemory] = 0;
    // Empties the cache left by earlier tests, since the cache is global.
    LoadImageCached("", nullptr, nullptr);
    // The list is static and persists between tests, so it is cleared here.
    flushes.clear();
    SetScriptErrorHook([this](int kind, std::string_view text) {
      reports.push_back(std::to_string(kind) + " " + std::string(text));
    });
    // Records the three layer caches in the order the flush calls them, each with the empty name.
    gFlushLayerCachesTestHook = [] {
      RecordSpritePart("");
      RecordBackgroundPart("");
      RecordSpriteImage("");
    };
  }
  // Unhooked so that reports from later code do not push into this fixture's list.
  void TearDown() override { SetScriptErrorHook(nullptr); }

  static int Load(const std::string& name) { return LoadImageCached(name, nullptr, nullptr); }
  // Alive means the size query still succeeds.
  static bool Alive(int image) { return GetSoftImageSize(image, nullptr, nullptr) == 0; }
  static uint32_t FirstPixel(int image) {
    const uint32_t* pixels = GetSoftImagePixels(image, nullptr, nullptr);
    // A value no test picture uses, so a deleted image fails every colour check.
    return pixels ? pixels[0] : 0xDEADBEEFu;
  }
  static void SetFilters(int32_t tint, int32_t negative) {
    gSystemVariables[SysImageTint] = tint;
    gSystemVariables[SysNegativeFilter] = negative;
  }

  static inline std::vector<std::string> flushes;
  static int RecordSpritePart(const std::string& name) { return Record("sprite part", name); }
  static int RecordBackgroundPart(const std::string& name) {
    return Record("background part", name);
  }
  static int RecordSpriteImage(const std::string& name) { return Record("sprite base", name); }
  static int Record(const std::string& cache, const std::string& name) {
    flushes.push_back(cache + " '" + name + "'");
    return -1;
  }

  TempDir dir;
  std::vector<std::string> reports;
};
