/*
 * Builds a still of the scene in memory: gScreenCapture is remade at the game screen's size and
 * layers are blended in from their soft images, not their graphs. The order is background,
 * overlay, key-1 objects, characters, window with name plate and face, choices, then key-2
 * objects. The click map and battle scenes fill the capture their own way. Coordinates are
 * game-screen ones without origin or shake, each clamped by DrawPosition.
 */
#include "stage/drawing/scene_render.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/message_state.h"
#include "common/message_window.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/sprite_sets.h"
#include "core/extras_calls.h"
#include "core/pictures/graphic_lookup.h"
#include "core/ui_calls.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/draw_position.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/drawing/message_window_drawing.h"
#include "stage/images/image_cache.h"
#include "stage/images/parse_color.h"
#include "stage/images/screen_capture.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/layers/composite_definitions.h"
#include "stage/layers/layer_name_forms.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/overlay_layer.h"
#include "stage/layers/sprite_caches.h"
#include "stage/layers/sprite_layout.h"
#include "stage/layers/standing_sprites.h"

namespace {

constexpr size_t kCompositeLines = 10;

int32_t S(int cell) {
  return gSystemVariables[cell];
}

void Blend(int64_t x, int64_t y, int image) {
  BlendSoftImage(gScreenCapture, DrawPosition(x), DrawPosition(y), image);
}

void RenderComposite(const std::string& f) {
  std::optional<std::vector<std::string>> lines =
      FindCompositeLines(gBackgroundDefs, f, kCompositeLines);
  if (!lines || lines->empty()) return;
  // The first line is the base, copied at (0, 0) over the capture's pixels; later lines are
  // blended at their own offsets.
  CopySoftImage(gScreenCapture, 0, 0,
                LoadImageCached(ParseCompositeLayer(lines->front()).file, nullptr, nullptr));
  for (size_t line = 1; line < lines->size(); ++line) {
    CompositeLayer layer = ParseCompositeLayer((*lines)[line]);
    // Later layers come from LoadGraphic and are deleted after blending, while the base comes from
    // the image cache and is kept.
    int part = LoadGraphic(layer.file);
    Blend(layer.x, layer.y, part);
    DeleteSoftImage(part);
  }
}

// The background by the forms the screen shows it in.
void RenderBackground() {
  // When gScrollViewImage is set, it is copied in place of the background.
  if (gScrollViewImage != -1) {
    CopySoftImage(gScreenCapture, 0, 0, gScrollViewImage);
    return;
  }
  std::string f = gExtrasCalls.FilterTitleImageName(gBackgroundName);
  switch (BackgroundNameForm(f)) {
    case BackgroundForm::kNone:
      break;
    case BackgroundForm::kColour: {
      // The colour form drops its first character and parses the rest; the result splits into
      // bytes, e.g. 0x336699 gives red 0x33, green 0x66, blue 0x99.
      uint32_t rgb = ParseColor3(std::string_view(f).substr(1));
      FillSoftImage(gScreenCapture, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
      break;
    }
    case BackgroundForm::kComposite:
      RenderComposite(f);
      break;
    case BackgroundForm::kPicture:
      CopySoftImage(gScreenCapture, 0, 0, LoadImageCached(f, nullptr, nullptr));
      break;
  }
}

// Under the characters, whatever depth the screen gives it.
void RenderOverlay() {
  std::string f = gExtrasCalls.FilterTitleImageName(gLayerNames.overlay);
  switch (OverlayNameForm(f)) {
    case OverlayForm::kOff:
      break;
    case OverlayForm::kColour: {
      // A colour overlay is made as a temporary image and deleted after blending.
      int colour = MakeColourOverlayImage(f);
      Blend(0, 0, colour);
      DeleteSoftImage(colour);
      break;
    }
    case OverlayForm::kPicture:
      Blend(0, 0, LoadImageCached(f, nullptr, nullptr));
      break;
  }
}

const LayerPicture* Entry(const std::array<LayerPicture, kSpriteCacheEntries>& cache, int index) {
  return index >= 0 && index < kSpriteCacheEntries ? &cache[index] : nullptr;
}

// The base at its place and move; its parts only when the base could be blended.
void RenderStandingPosition(int position) {
  const SpriteSlot& slot = gSpriteSlots[position];
  const LayerPicture* base = Entry(gSpriteCaches.bases, slot.images[0]);
  if (slot.image_count == 0 || base == nullptr) return;
  // Motion cells are scaled by 256; the shift gives whole pixels, e.g. 1280 moves 5 pixels.
  int64_t x = int64_t{slot.left_x} + slot.base_offset_x + (S(SysSpriteMotionX + position) >> 8);
  int64_t y = int64_t{slot.top_y} + slot.base_offset_y + (S(SysSpriteMotionY + position) >> 8);
  if (BlendSoftImage(gScreenCapture, DrawPosition(x), DrawPosition(y), base->image) != 0) return;
  // image_count is capped at the slot's array size; index 0 is the base, so parts start at 1.
  int32_t images = std::min(slot.image_count, kSpriteSlotImages);
  for (int k = 1; k < images; ++k) {
    const LayerPicture* part = Entry(gSpriteCaches.parts, slot.images[k]);
    if (part != nullptr) Blend(x + part->offset_x, y + part->offset_y, part->image);
  }
}

void RenderCharacters() {
  LoadSpriteImage("");
  LoadSpritePart("");
  ResolveSpriteSet();
  if (gSpriteCount >= 1 && gSpriteCount <= kStandingPositions) {
    // Standing characters are blended furthest back first, in the order PositionDrawn gives.
    for (int i = 0; i < gSpriteCount; ++i) RenderStandingPosition(PositionDrawn(i, gSpriteCount));
  } else if (gSpriteCount == kFreePlacement) {
    // Freely placed slots are blended at their place only, without motion cells or parts; a slot
    // without a valid base is skipped.
    for (const SpriteSlot& slot : gSpriteSlots) {
      const LayerPicture* base = Entry(gSpriteCaches.bases, slot.images[0]);
      if (base == nullptr) continue;
      Blend(int64_t{slot.left_x} + slot.base_offset_x, int64_t{slot.top_y} + slot.base_offset_y,
            base->image);
    }
  }
}

// The window picture of kind 0 whatever the kind, the name plate and the face.
void RenderWindow() {
  // The window is blended only while SysWindowVisible is set, regardless of any fade or window
  // kind.
  if (S(SysWindowVisible) != 0) Blend(S(SysWindowX), S(SysWindowY), gTextWindowImages.window.image);
  if (gNamePlateState != 0) {
    NamePlatePlacement placement = PlaceNamePlate();
    if (placement.with_plate) {
      Blend(placement.plate_x, placement.plate_y, gTextWindowImages.name_plate.image);
    }
    Blend(placement.canvas_x, placement.canvas_y, gTextWindowImages.name_canvas.image);
  }
  if (gFaceState.shown == 0) return;
  Blend(gFaceState.x, gFaceState.y, gFaceState.base.image);
  // The face part is chosen by its graph, not its image, as the back-buffer drawer does.
  if (gFaceState.part.graph != -1) {
    Blend(int64_t{gFaceState.x} + gFaceState.part_offset_x,
          int64_t{gFaceState.y} + gFaceState.part_offset_y, gFaceState.part.image);
  }
}

}  // namespace

void RenderSceneToSoftImage() {
  // The old capture is deleted and a new one made on each call, so nothing from an earlier render
  // remains.
  DeleteSoftImage(gScreenCapture);
  // A new image is (0, 0, 0, 0) throughout already.
  gScreenCapture = MakeARGB8ColorSoftImage(gScreenWidth, gScreenHeight);
  if (gSceneMode == kSceneClickMap) {
    // The click map uses its own base plus only the objects of keys 1 and 2.
    gUiCalls.BlendClickMapBase();
    BlendLayerObjects(1);
    BlendLayerObjects(2);
    return;
  }
  if (gSceneMode == kSceneBattle) {
    // Battle fills the capture through its own drawer, and no layer is blended here.
    gExtrasCalls.CaptureBattleBackground();
    return;
  }
  RenderBackground();
  RenderOverlay();
  BlendLayerObjects(1);
  RenderCharacters();
  RenderWindow();
  if (gSceneMode == kSceneChoice) gUiCalls.BlendChoiceImages();
  BlendLayerObjects(2);
}
