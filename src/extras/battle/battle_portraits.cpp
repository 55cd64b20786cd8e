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
#include "stage/transitions/blend_rule.h"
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

// A rectangle of the portrait picture, right and bottom excluded.
struct Box {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  bool Holds(int64_t x, int64_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

Box Cut(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

Box Join(const Box& a, const Box& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Box Area(int image, int64_t x, int64_t y) {
  int width = 0, height = 0;
  if (GetSoftImageSize(image, &width, &height) != 0) return {};
  return {x, y, x + width, y + height};
}

// Standing character 0's base and each of its parts where it lies, moved by (dx, dy).
template <typename Visit>
void ForEachPortraitPicture(int32_t dx, int32_t dy, Visit visit) {
  const SpriteSlot& slot = gSpriteSlots[0];
  const LayerPicture* base = CacheEntry(gSpriteCaches.bases, slot.images[0]);
  if (slot.image_count == 0 || base == nullptr) return;
  const int64_t x = int64_t{slot.left_x} + dx;
  const int64_t y = int64_t{slot.top_y} + dy;
  visit(base->image, x, y, true);
  const int32_t images = std::min(slot.image_count, kSpriteSlotImages);
  for (int32_t k = 1; k < images; ++k) {
    const LayerPicture* part = CacheEntry(gSpriteCaches.parts, slot.images[static_cast<size_t>(k)]);
    if (part != nullptr) visit(part->image, x + part->offset_x, y + part->offset_y, false);
  }
}

// The base copied and the parts blended into a picture that covers `box` of the portrait picture:
// within the box the pixels a picture of the portrait's size would hold, and outside it that
// picture would stay transparent.
int DrawPortrait(const Box& box, int32_t dx, int32_t dy) {
  const int image = MakeARGB8ColorSoftImage(static_cast<int>(box.right - box.left),
                                            static_cast<int>(box.bottom - box.top));
  ForEachPortraitPicture(dx, dy, [&](int picture, int64_t x, int64_t y, bool base) {
    if (Cut(Area(picture, x, y), box).Empty()) return;
    const int at_x = static_cast<int>(x - box.left), at_y = static_cast<int>(y - box.top);
    if (base) {
      CopySoftImage(image, at_x, at_y, picture);
    } else {
      BlendSoftImage(image, at_x, at_y, picture);
    }
  });
  return image;
}

// BlendSoftImageByMask of the portrait picture with a portrait-sized picture that holds `drawn`
// over `box` and is transparent elsewhere: where the mask's weight is not 0 the pixel is blended,
// with the transparent pixel outside the box as well.
void BlendByMask(int portraits, int drawn, const Box& box, const BattleMask& mask) {
  int pitch = 0, height = 0, drawn_width = 0, drawn_height = 0;
  uint32_t* pixels = GetSoftImagePixels(portraits, &pitch, &height);
  const uint32_t* source = ReadSoftImagePixels(drawn, &drawn_width, &drawn_height);
  if (pixels == nullptr || mask.weights.empty()) return;
  const int width = std::min(pitch, mask.width);
  height = std::min(height, mask.height);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
    const uint8_t* weights = mask.weights.data() + static_cast<size_t>(y) * mask.width;
    for (int x = 0; x < width; ++x) {
      if (weights[x] == 0) continue;
      const uint32_t from =
          source != nullptr && box.Holds(x, y)
              ? source[static_cast<size_t>(y - box.top) * drawn_width + (x - box.left)]
              : 0u;
      row[x] = BlendPixelBytes(row[x], from, weights[x]);
    }
  }
}

int ClearPicture() {
  int image = MakeARGB8ColorSoftImage(kBattleWidth, kBattleHeight);
  FillSoftImage(image, 0, 0, 0, 0);
  return image;
}

// One fighter laid out and blended into the portrait picture through its mask. Only the part of
// the picture the fighter covers is drawn apart, not a whole portrait-sized scratch picture.
void AddFighter(const std::string& name, int32_t dx, int32_t dy, const BattleMask& mask) {
  LayOutPortrait(name);
  Box box;
  ForEachPortraitPicture(dx, dy, [&](int picture, int64_t x, int64_t y, bool) {
    box = Join(box, Area(picture, x, y));
  });
  box = Cut(box, {0, 0, kBattleWidth, kBattleHeight});
  const int drawn = box.Empty() ? -1 : DrawPortrait(box, dx, dy);
  BlendByMask(gBattleImages.portraits.image, drawn, box, mask);
  DeleteSoftImage(drawn);
}

}  // namespace

void ComposeBattlePortraits(int redo_graph) {
  const BattleDefinition& d = gBattleDefinition;
  BattleImages& images = gBattleImages;
  DeleteSoftImage(images.portraits.image);
  images.portraits.image = ClearPicture();
  AddFighter(gBattlePlay.enemy_portrait, d.enemy_offset_x, d.enemy_offset_y, images.mask_right);
  AddFighter(gBattlePlay.player_portrait, d.player_offset_x, d.player_offset_y - kPlayerRaise,
             images.mask_left);
  if (redo_graph == 1) RemakeGraph(images.portraits);
}
