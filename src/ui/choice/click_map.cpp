/*
 * Draws and ends the CLICKMAP scene, whose clickable rectangles are gChoiceButtons and whose
 * pictures live in gClickMapImages. DrawClickMap draws the base opaque, then picks an area look by
 * the map's type: areas copied from the hover picture (types 0 and 2), part pictures (1), or
 * per-area pictures (3). EndClickMap first bakes the chosen area into the base and hands the base
 * to the background. Only after that does it free every picture the map holds. BuildClickMapGraphs
 * and FreeClickMapPictures run the same walk over all of them.
 */
#include "ui/choice/click_map.h"

#include <algorithm>

#include "common/screen_origin.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "script/choice_table.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/images/screen_capture.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/layers/layer_records.h"
#include "ui/choice/choice_buttons.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int kFadeAlphaStep = 16;

int Width(const ChoiceButton& b) {
  return b.x2 - b.x1;
}
int Height(const ChoiceButton& b) {
  return b.y2 - b.y1;
}

// The area's look, copied from the hover picture at its hover source.
void DrawHoverLook(const ChoiceButton& b) {
  // Copies an area-sized rectangle out of the hover graph, taken from the area's hover source, to
  // the area's own place on screen.
  DrawRectGraph(b.x1 + gScreenOriginX, b.y1 + gScreenOriginY, b.hover_x, b.hover_y, Width(b),
                Height(b), gClickMapImages.hover.graph, 1);
}

// Types 0 and 2: a hovered area at full alpha; one the pointer left fades by its counter, drawn
// first and counted down after (c x 16 is 256 at c = 16, which draws as 255).
void DrawHoverAreas() {
  DrawScriptObjects(1);
  ChoiceButtons& choice = gChoiceButtons;
  for (int i = 0; i < choice.count; ++i) {
    ClickMapArea& area = gClickMapImages.areas[static_cast<size_t>(i)];
    if (choice.hovered == i + 1) {
      area.fade = kAreaFadeFull;
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
    } else if (area.fade > 0) {
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, std::min(255, area.fade * kFadeAlphaStep));
      // An area that does not fade drops from 16 to 0 at once: it is drawn for one frame at alpha
      // 255 after the pointer leaves, then no more.
      area.fade = std::max(0, area.fade - (area.fades ? 1 : kAreaFadeFull));
    } else {
      continue;
    }
    DrawHoverLook(choice.buttons[static_cast<size_t>(i)]);
  }
  // The blend mode is put back to opaque, so the objects drawn after this, and later draws, are
  // not left faded.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  DrawScriptObjects(2);
}

void DrawPart(int part, int x, int y) {
  // Part 0 means none, and numbers past the parts array are skipped rather than read.
  if (part <= 0 || part >= kClickMapParts) return;
  DrawGraph(x + gScreenOriginX, y + gScreenOriginY,
            gClickMapImages.parts[static_cast<size_t>(part)].graph, 1);
}

void DrawPartAreas() {
  const ChoiceButtons& choice = gChoiceButtons;
  for (int i = 0; i < choice.count; ++i) {
    const ChoiceButton& b = choice.buttons[static_cast<size_t>(i)];
    DrawPart(gClickMapImages.areas[static_cast<size_t>(i)].part, b.x1, b.y1);
  }
  // The hovered area's part is drawn last, at its hover source, so it lies over every normal part.
  if (choice.hovered > 0 && choice.hovered <= choice.count) {
    const size_t i = static_cast<size_t>(choice.hovered - 1);
    const ChoiceButton& b = choice.buttons[i];
    DrawPart(gClickMapImages.areas[i].hover_part, b.hover_x, b.hover_y);
  }
}

void DrawThreeStateAreas() {
  const ClickMapImages& map = gClickMapImages;
  for (size_t i = 0; i < map.areas.size(); ++i) {
    const ClickMapArea& area = map.areas[i];
    // Only areas with a normal picture are drawn; the loop covers every slot, not just `count`.
    if (area.normal.image == -1) continue;
    const int number = static_cast<int>(i) + 1;
    int graph = area.normal.graph;
    // After a left press, the chosen area's selected picture wins over the hover look; without a
    // selected picture, the chosen area shows its hover look when hovered.
    if (map.last_chosen == number && area.selected.image != -1) {
      graph = area.selected.graph;
    } else if (gChoiceButtons.hovered == number) {
      graph = area.hover.graph;
    }
    const ChoiceButton& b = gChoiceButtons.buttons[i];
    DrawGraph(b.x1 + gScreenOriginX, b.y1 + gScreenOriginY, graph, 1);
  }
}

// Only the area a left press chose keeps its hover look in the base.
void BakeChosenArea() {
  const ClickMapImages& map = gClickMapImages;
  const int chosen = map.last_chosen;
  if (chosen <= 0 || chosen > gChoiceButtons.count) return;
  const ChoiceButton& b = gChoiceButtons.buttons[static_cast<size_t>(chosen - 1)];
  // Source and target rectangles are the same size: the hover picture's area at its hover source
  // is copied into the base at the area's position.
  CopySoftImageRect(map.base.image, b.x1, b.y1, map.hover.image, b.hover_x, b.hover_y,
                    b.hover_x + Width(b), b.hover_y + Height(b));
}

// A map without a base drew over the stage: the background stays as it was.
void KeepFinalLook() {
  const ImagePair& base = gClickMapImages.base;
  if (base.image == -1) return;
  ImagePair& still = gBackgroundImages.still;
  DeleteGraph(still.graph);
  // The background's still graph is replaced by one made from the base, so the chosen look stays
  // on screen after the map's pictures are freed.
  still.graph = CreateGraphFromSoftImage(base.image);
}

// Walks the base, hover and mask pictures, every part slot including the unused [0], and all three
// pictures of every area slot.
void ForEachPicture(void (*action)(ImagePair&)) {
  ClickMapImages& map = gClickMapImages;
  action(map.base);
  action(map.hover);
  action(map.mask);
  for (ImagePair& part : map.parts) action(part);
  for (ClickMapArea& area : map.areas) {
    action(area.normal);
    action(area.hover);
    action(area.selected);
  }
}

}  // namespace

void FreeClickMapPictures() {
  ForEachPicture(FreeImagePair);
}

void EndClickMap() {
  // The order matters: the chosen area is baked before the base becomes the background, and that
  // happens before the pictures are freed. A right-press cancel leaves last_chosen at 0, so
  // nothing is baked.
  BakeChosenArea();
  gChoiceCancelTarget = 0;
  gChoiceButtons.hovered = 0;
  for (ClickMapArea& area : gClickMapImages.areas) area.fade = 0;
  KeepFinalLook();
  FreeClickMapPictures();
  gChoiceButtons.count = 0;
}

void DrawClickMap() {
  const ClickMapImages& map = gClickMapImages;
  // The base is drawn with transparency off, so it covers the whole stage underneath.
  DrawGraph(gScreenOriginX, gScreenOriginY, map.base.graph, 0);
  switch (map.type) {
    case kMapParts:
      DrawPartAreas();
      break;
    case kMapThreeState:
      DrawThreeStateAreas();
      break;
    default:
      DrawHoverAreas();
      break;
  }
}

void BuildClickMapGraphs() {
  ForEachPicture(RemakeGraph);
}

bool ClickMapHasBaseImage() {
  if (gClickMapHasBaseImageTestHook) return gClickMapHasBaseImageTestHook();

  return !gClickMapImages.no_base;
}

void BlendClickMapBase() {
  BlendSoftImage(gScreenCapture, 0, 0, gClickMapImages.base.image);
}
