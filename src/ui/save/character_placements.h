#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "stage/layers/layer_records.h"

// The block a slot file carries after its variable blocks: where each of the 40 character slots
// draws its picture, its centre, alpha and scale. The S cells CHAR writes are shared between
// slots, so only this block brings a freely placed stage back as it was saved. The block starts
// with the length of what follows, so a file without it stays readable and later fields can
// follow.
struct CharacterPlacement {
  int32_t left_x = 0;
  int32_t top_y = 0;
  int32_t centre_x = 0;
  int32_t centre_y = 0;
  int32_t alpha = 255;
  int32_t scale = 0;
};
using CharacterPlacements = std::array<CharacterPlacement, kSpriteSlots>;

inline constexpr size_t kPlacementRecordSize = 6 * 4;
inline constexpr size_t kPlacementBlockSize = 4 + kSpriteSlots * kPlacementRecordSize;

// The block from the slots as they stand.
std::vector<uint8_t> EncodePlacements();
// Nothing when the block is shorter than its length field says or than 40 records; fields a
// later writer added after the records are skipped. Alphas are held to 0..255.
std::optional<CharacterPlacements> DecodePlacements(std::span<const uint8_t> block);
// Every slot that shows a picture takes its saved place, alpha and scale.
void ApplyPlacements(const CharacterPlacements& placements);
