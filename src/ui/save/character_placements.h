#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "stage/layers/layer_records.h"

// Where each of the 40 character slots draws its picture, its centre, alpha and scale. The S
// cells CHAR writes are shared between slots, so only these bring a freely placed stage back as
// it was saved. A slot file carries them as a text in the first of the string block's reserved
// rows, which keeps the file's size; files written for a while carried them in a block after S
// instead, which starts with the length of what follows.
struct CharacterPlacement {
  int32_t left_x = 0;
  int32_t top_y = 0;
  int32_t centre_x = 0;
  int32_t centre_y = 0;
  int32_t alpha = 255;
  int32_t scale = 0;
};
using CharacterPlacements = std::array<CharacterPlacement, kSpriteSlots>;

// The slots as they stand.
CharacterPlacements CurrentPlacements();
// The placements as a text between two marks starting with byte 1, the six fields of each slot
// in decimal, all separated by commas.
std::string PlacementText(const CharacterPlacements& placements);
// Nothing unless the text is that form whole: both marks and 240 numbers that fit 32 bits.
std::optional<CharacterPlacements> ParsePlacementText(std::string_view text);
// The block after S: nothing when it is shorter than its length field says or than 40 records;
// fields a later writer added after the records are skipped.
std::optional<CharacterPlacements> DecodePlacements(std::span<const uint8_t> block);
// Every slot that shows a picture takes its saved place, alpha and scale, the alpha held to
// 0..255.
void ApplyPlacements(const CharacterPlacements& placements);
