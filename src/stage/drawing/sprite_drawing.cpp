/*
 * Draws the character sprites onto the back buffer. DrawSprites chooses by gSpriteCount: one to
 * five standing positions, drawn back to front in the order PositionDrawn reads from kDrawOrders,
 * or free placement, where every slot with a base is drawn alone. Each slot names its pictures by
 * index into gSpriteCaches, the base first and the parts after, and each entry drawn has its age
 * refreshed. Positions add the screen origin and the shake offset, and DrawSprites leaves the
 * blend mode at alpha 255.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "common/screen_origin.h"
#include "platform/draw.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/draw_position.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/drawing/part_redraw.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/shake_state.h"

namespace {

constexpr int kStandingPositions = 5;
// Ages written into an entry drawn as a base or a part; an entry whose age is 0 keeps it.
constexpr int32_t kBaseInUseAge = 4;
constexpr int32_t kPartInUseAge = 8;

// Which position is drawn i-th (furthest back first), by SysSpriteOrder and the number shown.
using DrawOrder = std::array<int8_t, kStandingPositions>;
// Indexed [mode][count - 1][i]: with mode 1 and three shown, positions 2, 1 and 0 are drawn in
// turn. Short rows are padded with zeros that i < count never reads.
constexpr std::array<std::array<DrawOrder, kStandingPositions>, 5> kDrawOrders = {{
    {{{0}, {0, 1}, {0, 2, 1}, {0, 3, 1, 2}, {0, 4, 1, 3, 2}}},
    {{{0}, {1, 0}, {2, 1, 0}, {0, 3, 2, 1}, {0, 4, 3, 2, 1}}},
    {{{0}, {0, 1}, {0, 1, 2}, {0, 3, 1, 2}, {0, 4, 1, 2, 3}}},
    {{{0}, {1, 0}, {2, 1, 0}, {3, 2, 1, 0}, {4, 3, 2, 1, 0}}},
    {{{0}, {0, 1}, {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}}},
}};

// Null for any index outside the cache, such as -1.
LayerPicture* CacheEntry(std::array<LayerPicture, kSpriteCacheEntries>& cache, int32_t index) {
  if (index < 0 || index >= kSpriteCacheEntries) return nullptr;
  return &cache[index];
}

// A picture in use keeps its cache entry from being freed by the next few loads.
void KeepInUse(LayerPicture* entry, int32_t age) {
  if (entry != nullptr && entry->age != 0) entry->age = age;
}

int GraphOf(const LayerPicture* entry) {
  return entry == nullptr ? -1 : entry->graph;
}

// The slot's base and parts, transparent, the base's top-left at (x, y) of the back buffer.
void DrawSlotPictures(const SpriteSlot& slot, int64_t x, int64_t y) {
  LayerPicture* base = CacheEntry(gSpriteCaches.bases, slot.images[0]);
  KeepInUse(base, kBaseInUseAge);
  // A failed base draw also skips the parts.
  if (DrawGraph(DrawPosition(x), DrawPosition(y), GraphOf(base), 1) == -1) return;
  int32_t images = std::min(slot.image_count, kSpriteSlotImages);
  // images[0] is the base; the parts follow, each placed by its own offset from the base's
  // top-left corner.
  for (int k = 1; k < images; ++k) {
    LayerPicture* part = CacheEntry(gSpriteCaches.parts, slot.images[k]);
    if (part == nullptr) continue;
    KeepInUse(part, kPartInUseAge);
    DrawLayerPart(*part, DrawPosition(x + part->offset_x), DrawPosition(y + part->offset_y));
  }
}

void DrawStandingPosition(int position) {
  SpriteSlot& slot = gSpriteSlots[position];
  if (slot.image_count == 0) return;
  // The motion cells keep 8 fraction bits: 0x280 moves 2 pixels, and an alpha cell of 0xFF00 gives
  // 255.
  int32_t dx = gSystemVariables[SysSpriteMotionX + position] >> 8;
  int32_t dy = gSystemVariables[SysSpriteMotionY + position] >> 8;
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, gSystemVariables[SysSpriteMotionAlpha + position] >> 8);
  DrawSlotPictures(slot, int64_t{gScreenOriginX} + gShakeOffset.x + slot.left_x + dx,
                   int64_t{gScreenOriginY} + gShakeOffset.y + slot.top_y + dy);
}

void DrawStandingCharacters() {
  for (int i = 0; i < gSpriteCount; ++i) DrawStandingPosition(PositionDrawn(i, gSpriteCount));
}

// Free placement draws the base alone, at its natural size or scaled about its centre.
void DrawFreeSlot(const SpriteSlot& slot) {
  LayerPicture* base = CacheEntry(gSpriteCaches.bases, slot.images[0]);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, slot.alpha);
  KeepInUse(base, kBaseInUseAge);
  int64_t x = int64_t{gScreenOriginX} + gShakeOffset.x;
  int64_t y = int64_t{gScreenOriginY} + gShakeOffset.y;
  if (slot.scale == 0) {
    DrawGraph(DrawPosition(x + slot.left_x + slot.base_offset_x),
              DrawPosition(y + slot.top_y + slot.base_offset_y), GraphOf(base), 1);
    return;
  }
  // Scaled by percent about the centre: width 200 at scale 150 gives 300, so a centre_x of 400
  // puts the left edge 250 past the origin.
  int64_t width = int64_t{slot.width} * slot.scale / 100;
  int64_t height = int64_t{slot.height} * slot.scale / 100;
  int64_t left = x + slot.centre_x - width / 2;
  int64_t top = y + slot.centre_y - height / 2;
  DrawExtendGraph(DrawPosition(left), DrawPosition(top), DrawPosition(left + width),
                  DrawPosition(top + height), GraphOf(base), 1);
}

}  // namespace

// Only the screen origin is added: no shake, no motion and no change of blend mode.
void DrawSpriteSlotAt(int position, int32_t x, int32_t y) {
  const SpriteSlot& slot = gSpriteSlots[position];
  if (slot.image_count == 0) return;
  DrawSlotPictures(slot, int64_t{gScreenOriginX} + x, int64_t{gScreenOriginY} + y);
}

int PositionDrawn(int i, int32_t count) {
  int32_t mode = gSystemVariables[SysSpriteOrder];
  // A mode outside the table draws in position order; count must lie in 1..5 and i below it.
  if (mode < 0 || mode >= static_cast<int32_t>(kDrawOrders.size())) return i;
  return kDrawOrders[mode][count - 1][i];
}

void DrawSprites() {
  // Any other count draws nothing, but the blend mode is still reset.
  if (gSpriteCount >= 1 && gSpriteCount <= kStandingPositions) {
    DrawStandingCharacters();
  } else if (gSpriteCount == kFreePlacement) {
    for (const SpriteSlot& slot : gSpriteSlots) {
      if (slot.images[0] != -1) DrawFreeSlot(slot);
    }
  }
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
}
