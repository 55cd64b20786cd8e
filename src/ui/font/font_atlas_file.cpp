/*
 * Loads, rebuilds and saves the stored font atlas. LoadFontAtlas accepts the mapped "_FONTSET.ZLK"
 * only when its size, header and "_FONTSET.SUM" checksum agree, and then hands it to the atlas in
 * stored mode. BuildFontAtlas records the font settings, deletes both files and switches the atlas
 * to on-demand rendering on the shared work bitmap. SaveFontAtlasFile writes an on-demand atlas
 * back in chunks, hashing each slot as it goes. It then patches the checksum into the header and
 * commits the hashes file before the atlas file.
 */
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

// This is the number of slots gathered per write call; 64 cells of 1440 bytes make a 92,160-byte
// buffer.
constexpr int kSlotsPerWrite = 64;
// The header gives width and height one byte each, so a larger side cannot be stored.
constexpr int kMaxStoredCellSide = 255;

// Bytes 0 and 1 take the low 8 bits of the cell size, and the face name, cut to kFontSetNameSize,
// starts at byte 2. The remaining bytes, including the checksum, stay zero until SaveFontAtlasFile
// patches them.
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
  // The file must reach FontSetFileSize and its header must match the current cell and face.
  // Metrics with a slot size of 0 or less refuse any file.
  if (file.Size() < FontSetFileSize() || gFontMetrics.slot_bytes <= 0 ||
      !FontSetHeaderMatches({file.Data(), kFontSetHeaderSize})) {
    return false;
  }
  // One byte past the hashes is read, so that a longer file is refused without being read whole.
  constexpr size_t kHashesBytes = kFontAtlasSlots * sizeof(uint32_t);
  std::optional<std::vector<uint8_t>> slot_hashes =
      ReadFileHead(kFontSetHashesFileName, kHashesBytes + 1);
  // The hashes file must hold exactly one 32-bit hash per slot, and the low 32 bits of its
  // FastHash must equal the little-endian value at the header's checksum offset.
  if (!slot_hashes || slot_hashes->size() != kHashesBytes ||
      static_cast<uint32_t>(FastHash(slot_hashes->data(), slot_hashes->size())) !=
          ReadU32At({file.Data(), kFontSetHeaderSize}, kFontSetChecksumOffset)) {
    return false;
  }
  // The mapping moves into the atlas, which keeps it alive while slots are read in place.
  return gFontAtlas.UseStored(std::move(file), std::move(*slot_hashes), gFontMetrics.cell_width,
                              gFontMetrics.cell_height);
}

void BuildFontAtlas() {
  RegIniFile key(gRegistryKey);
  key.WriteString(gRegistrySection, "FONT_NAME", gFontSettings.name);
  key.WriteInteger(gRegistrySection, "FONT_BOLD", gFontSettings.bold);
  key.WriteInteger(gRegistrySection, "FONT_ADJ", gFontSettings.adjust);
  key.WriteInteger(gRegistrySection, "FONT_Y_ADJ", gFontSettings.y_adjust);
  // A stored atlas for another face or size, or a damaged one, goes now: a run that ends without
  // writing the new one must not leave it for the next start to take.
  DeleteFile(kFontSetFileName);
  DeleteFile(kFontSetHashesFileName);
  // The result is not checked here; if the reservation fails, the atlas is empty and
  // FontAtlasPlanes returns nullptr for every slot.
  gFontAtlas.UseOnDemand(gFontMetrics.cell_width, gFontMetrics.cell_height);
  if (!gWorkBitmap) CreateWorkBitmap();
  // These set the work bitmap's standing state: a black brush and the message font at base size.
  // RasterisePrimitive draws on the same canvas and restores them afterwards.
  gWorkBitmap->Canvas().brush_color = 0;
  gWorkBitmap->Canvas().font = MessageFont(gFontMetrics.base_size);
}

bool SaveFontAtlasFile() {
  // Only an on-demand atlas is written, so a start that used the stored file writes nothing at
  // shut-down.
  if (gFontAtlas.Empty() || gFontAtlas.IsStored()) return false;
  if (gFontAtlas.CellWidth() > kMaxStoredCellSide || gFontAtlas.CellHeight() > kMaxStoredCellSide) {
    return false;
  }
  // The file is written through ReplacingFileWriter, which makes it appear only on Commit.
  ReplacingFileWriter writer(HostWritePath(kFontSetFileName), 0666);
  if (!writer.Write(FontSetHeader())) return false;
  ByteWriter slot_hashes;
  size_t slot_bytes = gFontAtlas.SlotBytes();
  std::vector<uint8_t> chunk(slot_bytes * kSlotsPerWrite);
  for (int first = 0; first < kFontAtlasSlots; first += kSlotsPerWrite) {
    // The last chunk is shorter when the slot count is not a multiple of 64.
    int count = std::min(kSlotsPerWrite, kFontAtlasSlots - first);
    for (int k = 0; k < count; ++k) {
      int slot = first + k;
      uint8_t* cell = chunk.data() + slot_bytes * static_cast<size_t>(k);
      // A slot already rendered is copied as it is. Any other slot is rendered straight into the
      // chunk by RenderAtlasCell, leaving the atlas memory and its bits untouched.
      if (gFontAtlas.IsRendered(slot)) {
        std::memcpy(cell, gFontAtlas.Slot(slot), slot_bytes);
      } else {
        RenderAtlasCell(FontAtlasSlotCode(slot), cell);
      }
      // The hash covers exactly the bytes written, which are the bytes SlotIntact later hashes in
      // place.
      slot_hashes.U32(static_cast<uint32_t>(FastHash(cell, slot_bytes)));
    }
    if (!writer.Write(chunk.data(), slot_bytes * static_cast<size_t>(count))) return false;
  }
  const std::vector<uint8_t> hashes = slot_hashes.Take();
  ByteWriter checksum;
  // The checksum over every hash can only be known after the last slot, so it is written into the
  // header's reserved bytes afterwards.
  checksum.U32(static_cast<uint32_t>(FastHash(hashes.data(), hashes.size())));
  const std::vector<uint8_t> checksum_bytes = checksum.Take();
  if (!writer.WriteAt(kFontSetChecksumOffset, checksum_bytes.data(), checksum_bytes.size())) {
    return false;
  }
  // The hashes file is committed before the atlas file, so the atlas appears only once its hashes
  // are in place.
  ReplacingFileWriter hashes_writer(HostWritePath(kFontSetHashesFileName), 0666);
  if (!hashes_writer.Write(hashes.data(), hashes.size()) || !hashes_writer.Commit()) return false;
  return writer.Commit();
}
