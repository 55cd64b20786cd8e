#include "ui/save/character_placements.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "common/byte_writer.h"

std::vector<uint8_t> EncodePlacements() {
  ByteWriter writer;
  writer.U32(kSpriteSlots * kPlacementRecordSize);
  for (const SpriteSlot& slot : gSpriteSlots) {
    for (int32_t value :
         {slot.left_x, slot.top_y, slot.centre_x, slot.centre_y, slot.alpha, slot.scale}) {
      writer.I32(value);
    }
  }
  return writer.Take();
}

std::optional<CharacterPlacements> DecodePlacements(std::span<const uint8_t> block) {
  ByteReader reader(block);
  std::optional<uint32_t> length = reader.U32();
  if (!length || *length < kSpriteSlots * kPlacementRecordSize || *length > reader.Remaining()) {
    return std::nullopt;
  }
  CharacterPlacements placements;
  for (CharacterPlacement& p : placements) {
    for (int32_t* field : {&p.left_x, &p.top_y, &p.centre_x, &p.centre_y, &p.alpha, &p.scale}) {
      *field = *reader.I32();
    }
    p.alpha = std::clamp(p.alpha, 0, 255);
  }
  return placements;
}

void ApplyPlacements(const CharacterPlacements& placements) {
  for (size_t k = 0; k < placements.size(); ++k) {
    SpriteSlot& slot = gSpriteSlots[k];
    if (slot.images[0] < 0) continue;
    const CharacterPlacement& p = placements[k];
    slot.left_x = p.left_x;
    slot.top_y = p.top_y;
    slot.centre_x = p.centre_x;
    slot.centre_y = p.centre_y;
    slot.alpha = p.alpha;
    slot.scale = p.scale;
  }
}
