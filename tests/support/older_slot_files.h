#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/save/character_placements.h"

// Slot files as the engine wrote them before the character placements moved into the string
// block: every reserved row a copy of the page text and, for a while, the placements in a block
// after S (the length of what follows, then six fields a slot).

std::vector<uint8_t> PlacementBlockAfterS(const CharacterPlacements& placements);
// `file` rewritten in the older layout, from the placements its string block carries; nothing
// when it carries none.
std::optional<std::vector<uint8_t>> OlderSlotFile(std::span<const uint8_t> file,
                                                  bool block_after_s);
