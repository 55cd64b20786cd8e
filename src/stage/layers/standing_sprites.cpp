/*
 * Lays out the standing characters named in gCharacterNames into gSpriteSlots and attaches each
 * position's emotion symbol through SetManpu. Each name is filtered and split from its emotion
 * mark. A name starting with '#' is a composite, whose definition lines give a base picture and
 * parts; any other name is a single picture. LayOutPositions does the full layout for ShowSprites
 * and RestoreSpriteLayout. ResolveSpriteSet only looks the pictures up again by name, leaving
 * places as they are.
 */
#include "stage/layers/standing_sprites.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/routing.h"
#include "core/config/sprite_sets.h"
#include "core/extras_calls.h"
#include "core/pictures/expected_pictures.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/image_cache.h"
#include "stage/layers/composite_definitions.h"
#include "stage/layers/effect_hold.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_caches.h"
#include "stage/layers/sprite_layout.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/transitions/screen_transition.h"

namespace {

// The base line plus up to six part lines, the most FindCompositeLines is asked for.
constexpr size_t kCompositeLines = 7;

// First layout cell of n standing characters within each run of 15.
int32_t LayoutStart(int n) {
  // Cells are packed by count: one character uses cell 0, two use 1..2, three use 3..5, four 6..9
  // and five 10..14. So with n = 3, position 2 takes cell 3 + 2 = 5.
  constexpr int32_t kStarts[] = {0, 0, 1, 3, 6, 10};
  return kStarts[std::clamp(n, 0, kStandingPositions)];
}

// A negative count, as well as the free-placement count, gives no positions here.
int ShownPositions() {
  return std::clamp(gSpriteCount, 0, kStandingPositions);
}

// The position lets go of its parts before it takes new ones, so that the parts it had do not
// hold cache entries it no longer needs.
void DropParts(SpriteSlot& slot) {
  std::fill(slot.images.begin() + 1, slot.images.end(), -1);
}

// The parts of a composite (lines after the base) into the position's indices.
void ResolveParts(SpriteSlot& slot, const std::vector<std::string>& lines, bool count) {
  for (size_t line = 1; line < lines.size(); ++line) {
    CompositeLayer layer = ParseCompositeLayer(lines[line]);
    int part = LoadSpritePart(layer.file);
    slot.images[line] = part;
    // A part that fails to load stores -1, and offsets are written only for a loaded part. With
    // count set, image_count follows each line, so it ends at lines.size() even when some parts
    // failed.
    if (count) slot.image_count = static_cast<int32_t>(line + 1);
    if (part >= 0) {
      gSpriteCaches.parts[part].offset_x = layer.x;
      gSpriteCaches.parts[part].offset_y = layer.y;
    }
  }
}

void LayOutComposite(int i, const std::vector<std::string>& lines, int32_t x, int32_t y) {
  SpriteSlot& slot = gSpriteSlots[i];
  // The count is zeroed first, so a composite whose base cannot load shows nothing rather than its
  // old picture.
  slot.image_count = 0;
  DropParts(slot);
  if (lines.empty()) return;
  CompositeLayer base = ParseCompositeLayer(lines[0]);
  int b = LoadSpriteImageForSlot(base.file, i);
  if (b < 0) return;
  const LayerPicture& entry = gSpriteCaches.bases[b];
  // The base is centred on the layout x and moved by its own offset: x = 320, width 200 and offset
  // 10 give left_x 230.
  slot.left_x = x - entry.width / 2 + base.x;
  std::optional<int32_t> top = AnchoredTop(entry.height);
  // Without an anchored top, top_y keeps the layout y stored by LayOutPosition, without the base's
  // y offset.
  if (top) slot.top_y = y + *top + base.y;
  slot.image_count = 1;
  slot.images[0] = b;
  slot.height = entry.height;
  ResolveParts(slot, lines, true);
}

// False when the picture cannot be loaded: the position keeps what it showed.
bool LayOutPicture(int i, const std::string& name, int32_t x) {
  SpriteSlot& slot = gSpriteSlots[i];
  int b = LoadSpriteImageForSlot(name, i);
  if (b < 0) return false;
  const LayerPicture& entry = gSpriteCaches.bases[b];
  // Only the layout x is used. The vertical place comes from AnchoredTop, or from base_y as it was
  // when that gives none.
  slot.half_width = entry.width / 2;
  slot.centre_x = x;
  slot.left_x = x - slot.half_width;
  if (std::optional<int32_t> top = AnchoredTop(entry.height)) slot.base_y = *top;
  slot.centre_y = slot.base_y + entry.height / 2;
  slot.top_y = slot.base_y;
  slot.base_offset_x = slot.base_offset_y = 0;
  slot.image_count = 1;
  slot.images[0] = b;
  slot.height = entry.height;
  return true;
}

// Position i of n. A name that cannot be shown keeps the picture and emotion symbol it had.
void LayOutPosition(int i, int n, bool attach_symbols) {
  int32_t x = gSystemVariables[SysSpriteLayoutX + LayoutStart(n) + i];
  int32_t y = gSystemVariables[SysSpriteLayoutY + LayoutStart(n) + i];
  SpriteSlot& slot = gSpriteSlots[i];
  MarkedName marked = SplitEmotionMark(gExtrasCalls.FilterTitleImageName(gCharacterNames[i]));
  // An empty name hides the position and, when symbols are attached, removes its symbol.
  if (marked.name.empty()) {
    slot.image_count = 0;
    if (attach_symbols) SetManpu("", i, 0);
    return;
  }
  slot.left_x = x;
  slot.top_y = y;
  // These resets come before the picture loads. A name that then fails keeps its old picture but
  // loses its alpha, scale and motion state.
  slot.alpha = 255;
  slot.scale = 0;
  gSystemVariables[SysSpriteMotionAlpha + i] = gSystemVariables[SysSpriteAlpha + i] * 256;
  gSystemVariables[SysSpriteMotion + i] = 0;
  gSystemVariables[SysSpriteMotionX + i] = 0;
  gSystemVariables[SysSpriteMotionY + i] = 0;
  if (marked.name.starts_with('#')) {
    std::optional<std::vector<std::string>> lines =
        FindCompositeLines(gSpriteDefs, marked.name, kCompositeLines);
    if (!lines) {
      ReportMissingPicture(marked.name);
      // The old picture stays and SetManpu is not reached, so the old symbol stays too.
      return;
    }
    LayOutComposite(i, *lines, x, y);
  } else if (!LayOutPicture(i, marked.name, x)) {
    return;
  }
  if (attach_symbols) SetManpu(marked.mark, i, 0);
}

// A position whose picture is not found again shows nothing.
void ResolvePosition(int i) {
  SpriteSlot& slot = gSpriteSlots[i];
  MarkedName marked = SplitEmotionMark(gExtrasCalls.FilterTitleImageName(gCharacterNames[i]));
  if (marked.name.empty()) {
    slot.image_count = 0;
    return;
  }
  if (!marked.name.starts_with('#')) {
    // Only the base index is refreshed; sizes and places from the last layout stay.
    slot.images[0] = LoadSpriteImageForSlot(marked.name, i);
    if (slot.images[0] < 0) slot.image_count = 0;
    return;
  }
  std::optional<std::vector<std::string>> lines =
      FindCompositeLines(gSpriteDefs, marked.name, kCompositeLines);
  if (!lines) {
    ReportMissingPicture(marked.name);
    return;
  }
  // Base and parts are looked up again, and ResolveParts with count false keeps image_count as it
  // was laid out.
  DropParts(slot);
  slot.images[0] =
      lines->empty() ? -1 : LoadSpriteImageForSlot(ParseCompositeLayer((*lines)[0]).file, i);
  if (slot.images[0] < 0) {
    slot.image_count = 0;
    return;
  }
  ResolveParts(slot, *lines, false);
}

void LayOutPositions(bool attach_symbols) {
  LeaveFreePlacement();
  // When the tint or negative setting differs from what the image cache records, both caches are
  // emptied with the calls ClearSprites uses, so every picture below loads again.
  if (gSystemVariables[SysImageTint] != gImageCache.tint ||
      gSystemVariables[SysNegativeFilter] != gImageCache.negative) {
    LoadSpriteImage("");
    LoadSpritePart("");
  }
  int n = ShownPositions();
  for (int i = 0; i < n; ++i) LayOutPosition(i, n, attach_symbols);
}

}  // namespace

void LeaveFreePlacement() {
  if (gSpriteCount != kFreePlacement) return;
  ClearSprites(0);
  gSpriteCount = 0;
}

void ShowSprites(int trans) {
  LayOutPositions(true);
  // A negative transition number lays out without any transition or hold.
  if (trans < 0) return;
  StartTransition(trans);
  if (gEffectRunning != 0) HoldEffectAsCharacterChange();
}

void RestoreSpriteLayout() {
  LayOutPositions(false);
}

void ClearSprites(int trans) {
  // Symbols are removed while gSpriteCount still counts the shown positions; zeroing the count
  // first would leave them attached.
  for (int i = 0; i < ShownPositions(); ++i) SetManpu("", i, 0);
  LoadSpriteImage("");
  LoadSpritePart("");
  gSpriteCount = 0;
  StartTransition(trans);
}

void ResolveSpriteSet() {
  // Here names are used as they stand, without the filter or the mark split, and only each named
  // slot's base index is reloaded.
  if (gSpriteCount == -1) {
    for (int k = 0; k < kSpriteSlots; ++k) {
      if (!gCharacterNames[k].empty()) {
        gSpriteSlots[k].images[0] = LoadSpriteImageForSlot(gCharacterNames[k], k);
      }
    }
    return;
  }
  for (int i = 0; i < ShownPositions(); ++i) ResolvePosition(i);
}
