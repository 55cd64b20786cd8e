/*
 * Saves and restores the placement of each sprite slot. CurrentPlacements copies placements out of
 * gSpriteSlots. PlacementText and ParsePlacementText turn them into, and back from, a
 * comma-separated text framed by two marks. DecodePlacements reads them from a binary block that
 * starts with its length, and ApplyPlacements writes them back to the slots that hold a picture.
 * Fields gives the six fields of a placement in one fixed order, which the text form and the
 * binary block both follow.
 */
#include "ui/save/character_placements.h"

#include <algorithm>
#include <charconv>

#include "common/byte_reader.h"

namespace {

constexpr std::string_view kTextStart = "\x01placements:";
constexpr std::string_view kTextEnd = "\x01";
// Six 32-bit fields per slot.
constexpr size_t kPlacementRecordSize = 6 * 4;  // in the block after S

template <typename Placement>
auto Fields(Placement& p) {
  // Writing and reading both use this order, so reordering it changes both formats.
  return std::array{&p.left_x, &p.top_y, &p.centre_x, &p.centre_y, &p.alpha, &p.scale};
}

}  // namespace

CharacterPlacements CurrentPlacements() {
  CharacterPlacements placements;
  for (size_t k = 0; k < placements.size(); ++k) {
    const SpriteSlot& slot = gSpriteSlots[k];
    placements[k] = {slot.left_x, slot.top_y, slot.centre_x, slot.centre_y, slot.alpha, slot.scale};
  }
  return placements;
}

std::string PlacementText(const CharacterPlacements& placements) {
  std::string text(kTextStart);
  for (const CharacterPlacement& p : placements) {
    for (const int32_t* field : Fields(p)) {
      // A comma goes before every number except the first, which is written while the text still
      // holds only the start mark.
      if (text.size() > kTextStart.size()) text += ',';
      text += std::to_string(*field);
    }
  }
  return text += kTextEnd;
}

std::optional<CharacterPlacements> ParsePlacementText(std::string_view text) {
  if (!text.starts_with(kTextStart) || !text.ends_with(kTextEnd) ||
      text.size() < kTextStart.size() + kTextEnd.size()) {
    return std::nullopt;
  }
  const char* at = text.data() + kTextStart.size();
  const char* end = text.data() + text.size() - kTextEnd.size();
  CharacterPlacements placements;
  bool first = true;
  for (CharacterPlacement& p : placements) {
    for (int32_t* field : Fields(p)) {
      // Every field after the first needs a comma before it, and the text must not run out first.
      if (!first && (at == end || *at++ != ',')) return std::nullopt;
      first = false;
      // from_chars fails when there are no digits or the value does not fit in int32_t.
      auto [next, error] = std::from_chars(at, end, *field);
      if (error != std::errc()) return std::nullopt;
      at = next;
    }
  }
  // Anything left between the last number and the end mark rejects the whole text.
  if (at != end) return std::nullopt;
  return placements;
}

std::optional<CharacterPlacements> DecodePlacements(std::span<const uint8_t> block) {
  ByteReader reader(block);
  std::optional<uint32_t> length = reader.U32();
  // The length must cover all 40 records and must not exceed what remains. Bytes past the records
  // are never read.
  if (!length || *length < kSpriteSlots * kPlacementRecordSize || *length > reader.Remaining()) {
    return std::nullopt;
  }
  CharacterPlacements placements;
  for (CharacterPlacement& p : placements) {
    // The length check above leaves at least 40 records of bytes ahead of the reader here.
    for (int32_t* field : Fields(p)) *field = *reader.I32();
  }
  return placements;
}

void ApplyPlacements(const CharacterPlacements& placements) {
  for (size_t k = 0; k < placements.size(); ++k) {
    SpriteSlot& slot = gSpriteSlots[k];
    // Slots without a first picture keep their current placement.
    if (slot.images[0] < 0) continue;
    const CharacterPlacement& p = placements[k];
    slot.left_x = p.left_x;
    slot.top_y = p.top_y;
    slot.centre_x = p.centre_x;
    slot.centre_y = p.centre_y;
    slot.alpha = std::clamp(p.alpha, 0, 255);
    slot.scale = p.scale;
  }
}
