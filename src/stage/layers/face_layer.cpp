#include "stage/layers/face_layer.h"

#include <optional>
#include <vector>

#include "common/message_window.h"
#include "core/config/game_config.h"
#include "core/config/sprite_sets.h"
#include "core/extras_calls.h"
#include "core/pictures/expected_pictures.h"
#include "platform/graph.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/image_cache.h"
#include "stage/layers/composite_definitions.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/transitions/screen_transition.h"

namespace {

// A picture of the image cache kept by the face: held while kept.
void Keep(int& kept, int image) {
  HoldCachedImage(image);
  ReleaseCachedImage(kept);
  kept = image;
}

// Characters per line of a text area `width` wide; a title without a character pitch keeps the
// count it has.
void SetCharsPerLine(int32_t width) {
  int32_t pitch = gConfig[CfgCharPitch];
  if (pitch > 0) gSystemVariables[SysCharsPerLine] = width / pitch - 1;
}

void NarrowText(int width) {
  if (gFaceConfig.shrinks_text == 0) return;
  gFaceState.text_start_x = width;
  SetCharsPerLine(gConfig[CfgTextAreaWidth] - width);
}

// A hidden face gives its width back to the text.
void WidenText() {
  if (gFaceConfig.shrinks_text == 0) return;
  gFaceState.text_start_x = 0;
  SetCharsPerLine(gConfig[CfgTextAreaWidth]);
}

// The face's position by the anchors. A composite's base carries an offset and anchors its
// middle and bottom rows differently from a single picture.
void Place(int width, int height, bool composite, int dx, int dy) {
  const FaceConfig& config = gFaceConfig;
  int32_t wy = gSystemVariables[SysWindowY];
  int32_t wh = gTextWindowSize.height;
  int32_t by = config.base_y_offset;
  switch (config.anchor_x) {
    case 0:
      gFaceState.x = config.base_x + dx;
      break;
    case 1:
      gFaceState.x = config.base_x - width / 2 + dx;
      break;
    case 2:
      gFaceState.x = config.base_x - width + dx;
      break;
  }
  switch (config.anchor_y) {
    case 0:
      gFaceState.y = wy + wh + by - height + dy;
      break;
    case 1:
      gFaceState.y = composite ? wy + by - height / 2 + dy : wy + wh + by;
      break;
    case 2:
      if (composite) gFaceState.y = wy + wh - by + dy;
      break;
  }
}

// The base picture shown at its place; false when it cannot be loaded.
bool ShowBase(const std::string& file, bool composite, int dx, int dy) {
  int width = 0, height = 0;
  int image = LoadImageCached(file, &width, &height);
  if (image == -1) return false;
  Keep(gFaceState.base.image, image);
  gFaceState.base.graph = CreateGraphFromSoftImage(image);
  Place(width, height, composite, dx, dy);
  NarrowText(width);
  gFaceState.shown = 1;
  return true;
}

void ShowComposite(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  CompositeLayer base = ParseCompositeLayer(lines[0]);
  if (!ShowBase(base.file, true, base.x, base.y)) {
    Keep(gFaceState.base.image, -1);
    gFaceState.text_start_x = 0;
    gFaceState.shown = 0;
    gLayerNames.face.clear();
    SetCharsPerLine(gConfig[CfgTextAreaWidth]);
    return;
  }
  if (lines.size() < 2) return;
  CompositeLayer part = ParseCompositeLayer(lines[1]);
  int image = LoadImageCached(part.file, nullptr, nullptr);
  Keep(gFaceState.part.image, image);
  gFaceState.part.graph = CreateGraphFromSoftImage(image);
  gFaceState.shown = 2;
  gFaceState.part_offset_x = part.x;
  gFaceState.part_offset_y = part.y;
}

}  // namespace

void LoadFace(const std::string& name, int trans) {
  std::string f = gExtrasCalls.FilterTitleImageName(name);
  gLayerNames.face = f;
  DeleteGraph(gFaceState.base.graph);
  DeleteGraph(gFaceState.part.graph);
  gFaceState.base.graph = gFaceState.part.graph = -1;
  Keep(gFaceState.part.image, -1);
  if (f.empty()) {
    gFaceState.shown = 0;
    WidenText();
    return;
  }
  if (f.starts_with('#')) {
    std::optional<std::vector<std::string>> lines = FindCompositeLines(gSpriteDefs, f, 2);
    if (!lines) {
      ReportMissingPicture(f);
      return;
    }
    ShowComposite(*lines);
  } else {
    ShowBase(f, false, 0, 0);
  }
  if (trans >= 0) StartTransition(trans);
}
