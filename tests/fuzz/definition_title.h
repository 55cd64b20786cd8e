#pragma once

// A title for the definition files' fuzz targets: a temporary folder, made the current one, whose
// graphic archive holds a few small pictures, and whose script archive is written again for each
// input with the definition files compiled from it. A definition file reaches its reader as it
// does in play: a compiled file of the script archive, its lines the record's strings.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/archive/archive_image_encoder.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/game_config.h"
#include "platform/back_buffer.h"
#include "script/compiler/compiled_script_writer.h"
#include "temp_dir.h"

namespace definition_fuzz {

// Inputs past this many bytes add only time.
inline constexpr size_t kMaxInput = 16384;

using Lines = std::vector<std::string>;

// The input as `count` files: the parts between NUL bytes (a compiled line cannot hold one), each
// split into lines at LF; parts past `count` are left out, missing ones are empty.
inline std::vector<Lines> SplitFiles(const uint8_t* data, size_t size, size_t count) {
  std::string_view text(reinterpret_cast<const char*>(data), std::min(size, kMaxInput));
  std::vector<Lines> files(count);
  for (Lines& file : files) {
    const size_t end = std::min(text.find('\0'), text.size());
    std::string_view part = text.substr(0, end);
    while (!part.empty()) {
      const size_t line_end = std::min(part.find('\n'), part.size());
      file.emplace_back(part.substr(0, line_end));
      part.remove_prefix(std::min(line_end + 1, part.size()));
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return files;
}

// A definition file as the compiler stores it: no code, one string per line with its line number.
inline std::vector<uint8_t> CompiledDefinition(const Lines& lines) {
  CompiledScriptParts parts;
  parts.code = {0};
  parts.strings.assign(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 0xFFFF));
  for (uint32_t i = 0; i < parts.strings.size(); ++i) parts.string_lines.push_back(i);
  parts.source_lines = static_cast<uint16_t>(parts.strings.size());
  return WriteCompiledScript(parts);
}

// A picture of one colour, opaque at its left half and half see-through at its right.
struct SmallPicture {
  std::string name;
  uint16_t width;
  uint16_t height;
};

inline TableArchiveEntry EncodeSmallPicture(const SmallPicture& picture) {
  std::vector<uint8_t> bgra;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const auto alpha = static_cast<uint8_t>(x < picture.width / 2 ? 255 : 128);
      bgra.insert(bgra.end(),
                  {static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 13), 200, alpha});
    }
  }
  return {picture.name, EncodeArchiveImage(bgra, picture.width, picture.height, {true, false})};
}

class DefinitionTitle {
 public:
  // The screen is small: drawing costs what its pixels cost.
  DefinitionTitle(const std::vector<SmallPicture>& pictures, int screen_width, int screen_height) {
    std::filesystem::current_path(dir_.Path());
    std::vector<TableArchiveEntry> entries;
    for (const SmallPicture& picture : pictures) entries.push_back(EncodeSmallPicture(picture));
    dir_.Write("zt_gra.zlk", WriteGraphicArchive(entries));
    dir_.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    LoadArchiveTables();
    gScreenWidth = screen_width;
    gScreenHeight = screen_height;
    ResizeBackBuffer(screen_width, screen_height);
  }

  // The script archive holds the definition files (name and lines) and the scripts as given.
  // Only its table is read again: looking for every other archive would take most of a run.
  void Install(const std::vector<std::pair<std::string, Lines>>& files,
               std::vector<TableArchiveEntry> scripts = {}) const {
    for (const auto& [name, lines] : files) scripts.push_back({name, CompiledDefinition(lines)});
    dir_.Write("zt_scr.zlk", WriteScriptArchive(scripts, false));
    ReadArchiveTable("zt_scr.zlk", ArchiveKind::kScript, gScriptArchives[0]);
  }

 private:
  TempDir dir_;
};

}  // namespace definition_fuzz
