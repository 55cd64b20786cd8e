/*
 * Places, moves, fades, scales and deletes the freely placed characters in the 40 sprite slots.
 * PlaceCharacter loads the base picture through the base cache, records the name and the CHAR
 * cells SysSpriteLayoutX/Y, and derives the slot's drawing geometry from them. SetSpritePosition
 * recomputes that geometry from the half width, base_y and height stored at placement.
 * ReloadCharacters replays PlaceCharacter from the stored names and cells. Placing any character
 * switches gSpriteCount to free placement (-1).
 */
#include "stage/layers/free_sprites.h"

#include <optional>

#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_caches.h"
#include "stage/layers/sprite_layout.h"
#include "stage/layers/standing_sprites.h"

namespace {

constexpr int kAllSlots = 255;

void EmptySlot(int slot) {
  SpriteSlot& sprite = gSpriteSlots[slot];
  sprite.images[0] = -1;
  sprite.image_count = 0;
  sprite.alpha = 255;
  sprite.scale = 0;
  gCharacterNames[slot].clear();
}

}  // namespace

void PlaceCharacter(int slot, const std::string& name, int cx, int y) {
  if (!IsSpriteSlot(slot)) return;
  // Passing this slot lets its own current base entry be chosen for the new picture, so replacing
  // a character never fails merely because the cache is full.
  int b = LoadSpriteImageForSlot(name, slot);
  if (b == -1) return;
  const LayerPicture& entry = gSpriteCaches.bases[b];
  SpriteSlot& sprite = gSpriteSlots[slot];
  sprite.width = entry.width;
  sprite.height = entry.height;
  gCharacterNames[slot] = name;
  gSystemVariables[SysSpriteLayoutX + slot] = cx;
  gSystemVariables[SysSpriteLayoutY + slot] = y;
  sprite.half_width = entry.width / 2;
  sprite.left_x = cx - sprite.half_width;
  sprite.centre_x = cx;
  // When the anchoring mode places nothing, base_y keeps whatever value the slot had before.
  if (std::optional<int32_t> top = AnchoredTop(entry.height)) sprite.base_y = *top;
  sprite.top_y = y + sprite.base_y;
  // Example: cx 320 and width 200 give half_width 100 and left_x 220; y 10, base_y 300 and height
  // 400 give top_y 310 and centre_y 510.
  sprite.centre_y = y + sprite.base_y + entry.height / 2;
  sprite.base_offset_x = sprite.base_offset_y = 0;
  // Only the standing positions have motion cells; above them these are other slots' places.
  if (slot < kStandingPositions) {
    gSystemVariables[SysSpriteMotionY + slot] = 0;
    gSystemVariables[SysSpriteMotionX + slot] = 0;
  }
  sprite.image_count = 1;
  sprite.images[0] = b;
  sprite.alpha = 255;
  sprite.scale = 0;
  gSpriteCount = -1;
}

void SetSpritePosition(int slot, int cx, int y) {
  if (!IsSpriteSlot(slot)) return;
  SpriteSlot& sprite = gSpriteSlots[slot];
  sprite.left_x = cx - sprite.half_width;
  sprite.top_y = y + sprite.base_y;
  sprite.centre_x = cx;
  sprite.centre_y = y + sprite.base_y + sprite.height / 2;
}

void DeleteCharacter(int slot) {
  // Deleting everything also sets gSpriteCount to 0, so no characters are laid out until the next
  // placement.
  if (slot == kAllSlots || slot == -1) {
    ClearSprites(0);
    gSpriteCount = 0;
    for (int k = 0; k < kSpriteSlots; ++k) EmptySlot(k);
    return;
  }
  if (IsSpriteSlot(slot)) EmptySlot(slot);
}

void SetCharacterAlpha(int slot, int alpha) {
  if (IsSpriteSlot(slot)) gSpriteSlots[slot].alpha = alpha;
}

void SetCharacterScale(int slot, int scale) {
  if (IsSpriteSlot(slot)) gSpriteSlots[slot].scale = scale;
}

void ReloadCharacters() {
  for (int k = 0; k < kSpriteSlots; ++k) {
    // An unnamed slot only loses its base index; its other fields stay as they were.
    if (gCharacterNames[k].empty()) {
      gSpriteSlots[k].images[0] = -1;
      continue;
    }
    PlaceCharacter(k, gCharacterNames[k], gSystemVariables[SysSpriteLayoutX + k],
                   gSystemVariables[SysSpriteLayoutY + k]);
  }
}
