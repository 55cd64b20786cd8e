/*
 * Turns a current slot file into the older layout for tests. The string block is decoded and
 * re-encoded without its placements over the first bytes of a copy. When asked, the placements
 * then follow the file's end as a length-prefixed block.
 */
#include "older_slot_files.h"

#include <algorithm>
#include <string>

#include "common/byte_writer.h"
#include "ui/save/slot_file.h"

std::vector<uint8_t> PlacementBlockAfterS(const CharacterPlacements& placements) {
  ByteWriter writer;
  // The length counts the bytes after it, six 4-byte fields a placement: three placements give 72.
  writer.U32(static_cast<uint32_t>(placements.size() * 6 * 4));
  for (const CharacterPlacement& p : placements) {
    for (int32_t field : {p.left_x, p.top_y, p.centre_x, p.centre_y, p.alpha, p.scale}) {
      writer.I32(field);
    }
  }
  return writer.Take();
}

std::optional<std::vector<uint8_t>> OlderSlotFile(std::span<const uint8_t> file,
                                                  bool block_after_s) {
  if (file.size() < kStringBlockSize) return std::nullopt;
  std::string reason;
  std::optional<SavedStrings> strings = DecodeStringBlock(file.first(kStringBlockSize), reason);
  if (!strings || !strings->placements) return std::nullopt;
  const CharacterPlacements placements = *strings->placements;
  strings->placements.reset();
  std::vector<uint8_t> older(file.begin(), file.end());
  std::ranges::copy(EncodeStringBlock(*strings), older.begin());
  if (block_after_s) {
    const std::vector<uint8_t> block = PlacementBlockAfterS(placements);
    older.insert(older.end(), block.begin(), block.end());
  }
  return older;
}
