#include "ui/font/font_atlas_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/pictures/glyph_canvas.h"
#include "core/startup/message_font_setup.h"
#include "platform/checksum.h"
#include "platform/file_services.h"
#include "platform/mapped_memory.h"
#include "platform/registry.h"
#include "platform/replacing_file_writer.h"
#include "platform/title_paths.h"
#include "ui/font/font_atlas.h"
#include "ui/font/glyph_render.h"

namespace {

constexpr int kSlotsPerWrite = 64;
constexpr int kMaxStoredCellSide = 255;

std::string FontSetHeader() {
  std::string header(kFontSetHeaderSize, '\0');
  header[0] = static_cast<char>(gFontAtlas.CellWidth());
  header[1] = static_cast<char>(gFontAtlas.CellHeight());
  header.replace(2, std::min(gFontSettings.name.size(), kFontSetNameSize),
                 gFontSettings.name.substr(0, kFontSetNameSize));
  return header;
}

}  // namespace

bool LoadFontAtlas(const std::string& path) {
  MappedMemory file = MappedMemory::MapFileReadOnly(path);
  if (file.Size() < FontSetFileSize() || gFontMetrics.slot_bytes <= 0 ||
      !FontSetHeaderMatches({file.Data(), kFontSetHeaderSize})) {
    return false;
  }
  // Hashed from the file rather than the mapping, whose pages stay unread until a glyph is drawn.
  std::optional<uint64_t> hash =
      FileFastHash(path, kFontSetHeaderSize, FontSetFileSize() - kFontSetHeaderSize);
  if (!hash || static_cast<uint32_t>(*hash) !=
                   ReadU32At({file.Data(), kFontSetHeaderSize}, kFontSetChecksumOffset)) {
    return false;
  }
  return gFontAtlas.UseStored(std::move(file), gFontMetrics.cell_width, gFontMetrics.cell_height);
}

void BuildFontAtlas() {
  RegIniFile key(gRegistryKey);
  key.WriteString(gRegistrySection, "FONT_NAME", gFontSettings.name);
  key.WriteInteger(gRegistrySection, "FONT_BOLD", gFontSettings.bold);
  key.WriteInteger(gRegistrySection, "FONT_ADJ", gFontSettings.adjust);
  key.WriteInteger(gRegistrySection, "FONT_Y_ADJ", gFontSettings.y_adjust);
  // A stored atlas for another face or size goes now: a run that ends without writing the new
  // one must not leave it for the next start to take.
  DeleteFile(kFontSetFileName);
  gFontAtlas.UseOnDemand(gFontMetrics.cell_width, gFontMetrics.cell_height);
  if (!gWorkBitmap) CreateWorkBitmap();
  gWorkBitmap->Canvas().brush_color = 0;
  gWorkBitmap->Canvas().font = MessageFont(gFontMetrics.base_size);
}

bool SaveFontAtlasFile() {
  if (gFontAtlas.Empty() || gFontAtlas.IsStored()) return false;
  if (gFontAtlas.CellWidth() > kMaxStoredCellSide || gFontAtlas.CellHeight() > kMaxStoredCellSide) {
    return false;
  }
  ReplacingFileWriter writer(HostWritePath(kFontSetFileName), 0666);
  if (!writer.Write(FontSetHeader())) return false;
  FastHash hash;
  size_t slot_bytes = gFontAtlas.SlotBytes();
  std::vector<uint8_t> chunk(slot_bytes * kSlotsPerWrite);
  for (int first = 0; first < kFontAtlasSlots; first += kSlotsPerWrite) {
    int count = std::min(kSlotsPerWrite, kFontAtlasSlots - first);
    for (int k = 0; k < count; ++k) {
      int slot = first + k;
      uint8_t* cell = chunk.data() + slot_bytes * static_cast<size_t>(k);
      if (gFontAtlas.IsRendered(slot)) {
        std::memcpy(cell, gFontAtlas.Slot(slot), slot_bytes);
      } else {
        RenderAtlasCell(FontAtlasSlotCode(slot), cell);
      }
    }
    const size_t bytes = slot_bytes * static_cast<size_t>(count);
    hash.Add(chunk.data(), bytes);
    if (!writer.Write(chunk.data(), bytes)) return false;
  }
  ByteWriter stored_hash;
  stored_hash.U32(static_cast<uint32_t>(hash.Value()));
  const std::vector<uint8_t> hash_bytes = stored_hash.Take();
  if (!writer.WriteAt(kFontSetChecksumOffset, hash_bytes.data(), hash_bytes.size())) return false;
  return writer.Commit();
}
