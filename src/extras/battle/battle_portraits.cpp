#include "extras/battle/battle_portraits.h"

#include <algorithm>
#include <string>

#include "extras/battle/battle_state.h"
#include "platform/soft_image.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_caches.h"
#include "stage/layers/standing_sprites.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int32_t kPlayerRaise = 400;

const LayerPicture* CacheEntry(const std::array<LayerPicture, kSpriteCacheEntries>& cache,
                               int32_t index) {
  return index >= 0 && index < kSpriteCacheEntries ? &cache[static_cast<size_t>(index)] : nullptr;
}

// A picture that cannot be laid out leaves the position empty rather than showing the other
// fighter's picture.
void LayOutPortrait(const std::string& name) {
  gCharacterNames[0] = name;
  gSpriteCount = 1;
  gSpriteSlots[0].image_count = 0;
  LoadSpriteImage("");
  LoadSpritePart("");
  ShowSprites(-1);
}

// Standing character 0's base and parts into the scratch picture, moved by (dx, dy).
void CopyPortrait(int scratch, int32_t dx, int32_t dy) {
  const SpriteSlot& slot = gSpriteSlots[0];
  const LayerPicture* base = CacheEntry(gSpriteCaches.bases, slot.images[0]);
  if (slot.image_count == 0 || base == nullptr) return;
  const int32_t x = slot.left_x + dx;
  const int32_t y = slot.top_y + dy;
  CopySoftImage(scratch, x, y, base->image);
  const int32_t images = std::min(slot.image_count, kSpriteSlotImages);
  for (int32_t k = 1; k < images; ++k) {
    const LayerPicture* part = CacheEntry(gSpriteCaches.parts, slot.images[static_cast<size_t>(k)]);
    if (part != nullptr)
      BlendSoftImage(scratch, x + part->offset_x, y + part->offset_y, part->image);
  }
}

int ClearPicture() {
  int image = MakeARGB8ColorSoftImage(kBattleWidth, kBattleHeight);
  FillSoftImage(image, 0, 0, 0, 0);
  return image;
}

}  // namespace

void ComposeBattlePortraits(int redo_graph) {
  const BattleDefinition& d = gBattleDefinition;
  BattleImages& images = gBattleImages;
  LayOutPortrait(gBattlePlay.enemy_portrait);
  DeleteSoftImage(images.portraits.image);
  images.portraits.image = ClearPicture();
  const int scratch = ClearPicture();
  CopyPortrait(scratch, d.enemy_offset_x, d.enemy_offset_y);
  BlendSoftImageByMask(images.portraits.image, scratch, images.mask_right.image);
  FillSoftImage(scratch, 0, 0, 0, 0);
  LayOutPortrait(gBattlePlay.player_portrait);
  CopyPortrait(scratch, d.player_offset_x, d.player_offset_y - kPlayerRaise);
  BlendSoftImageByMask(images.portraits.image, scratch, images.mask_left.image);
  DeleteSoftImage(scratch);
  if (redo_graph == 1) RemakeGraph(images.portraits);
}
