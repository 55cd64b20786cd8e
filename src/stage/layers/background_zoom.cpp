/*
 * Keeps the zoomable background: its own composite soft image, its graph, and the zoom state held
 * in system cells. SetBackgroundZoom moves the mode cell between still 0, armed 1, shown 2 and
 * ending 3, and sets the centre, target and per-frame steps. Each background then either rebuilds
 * a shown composite through RebuildZoomComposite or, after a still background, has
 * ZoomStillBackground copy the still picture and blend its parts in. Base pictures pass through a
 * four-entry cache kept most recent first, and positions and zoom are 8.8 fixed point.
 */
#include "stage/layers/background_zoom.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/message_state.h"
#include "core/config/sprite_sets.h"
#include "core/loop/frame_clock.h"
#include "core/pictures/expected_pictures.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/image_cache.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/layers/composite_definitions.h"
#include "stage/layers/layer_records.h"
#include "stage/transitions/screen_transition.h"

namespace {

constexpr int kModeStill = 0;
constexpr int kModeArmed = 1;
constexpr int kModeShown = 2;
constexpr int kModeEnding = 3;
constexpr size_t kCompositeLines = 10;

int32_t& Cell(int index) {
  return gSystemVariables[index];
}

// Pixels and thousandths as the 8.8 fixed point of the zoom cells.
int32_t Fixed(int32_t value) {
  // For example, 320 becomes 81920; shifting right by 8 gives back the pixel value.
  return value * 256;
}

void FreeZoomBase(ZoomBaseEntry& entry) {
  DeleteSoftImage(entry.image);
  entry = {};
}

void DeleteZoomGraph() {
  DeleteGraph(gBackgroundImages.zoom.graph);
  gBackgroundImages.zoom.graph = -1;
}

void ReplaceZoomImage(int image) {
  DeleteSoftImage(gBackgroundImages.zoom.image);
  gBackgroundImages.zoom.image = image;
}

void SetZoomSize(int image) {
  GetSoftImageSize(image, &Cell(SysBackgroundWidth), &Cell(SysBackgroundHeight));
}

// The base picture into the composite, through the base cache: copied when the sizes agree,
// else the composite becomes a copy of it. False when the base cannot be loaded.
bool PutZoomBase(const std::string& base) {
  auto& cache = gZoomBaseCache;
  auto hit = std::find_if(cache.begin(), cache.end(),
                          [&](const ZoomBaseEntry& entry) { return entry.name == base; });
  if (hit != cache.end()) {
    // On a hit, the entry moves to the front and the earlier entries shift back one place in
    // order.
    std::rotate(cache.begin(), hit, hit + 1);
  } else {
    int image = LoadGraphic(base);
    if (image == -1) return false;
    // On a miss, the last entry, which is the least recent, is freed, rotated to the front and
    // refilled.
    FreeZoomBase(cache.back());
    std::rotate(cache.begin(), cache.end() - 1, cache.end());
    cache[0].name = base;
    cache[0].image = image;
    GetSoftImageSize(image, &cache[0].width, &cache[0].height);
  }
  const ZoomBaseEntry& entry = cache[0];
  int width = -1, height = -1;
  GetSoftImageSize(gBackgroundImages.zoom.image, &width, &height);
  // When the sizes match, the base is copied into the existing composite, which keeps its handle;
  // otherwise the composite is replaced by a fresh duplicate.
  if (width == entry.width && height == entry.height) {
    CopySoftImage(gBackgroundImages.zoom.image, 0, 0, entry.image);
  } else {
    ReplaceZoomImage(DuplicateSoftImage(entry.image));
  }
  Cell(SysBackgroundWidth) = entry.width;
  Cell(SysBackgroundHeight) = entry.height;
  return true;
}

// False when a picture failed to load.
bool BuildCompositePicture(const std::string& f) {
  int image = LoadGraphic(f);
  if (image == -1) {
    ReportMissingPicture(f);
    return false;
  }
  ReplaceZoomImage(image);
  SetZoomSize(image);
  return true;
}

// Lines of a composite into the composite picture; false when its base failed to load.
bool BuildCompositeLines(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    CompositeLayer layer = ParseCompositeLayer(lines[i]);
    if (i == 0) {
      // When no composite exists yet, the base is loaded straight into it so that PutZoomBase has
      // a target to copy into.
      if (gBackgroundImages.zoom.image == -1) {
        gBackgroundImages.zoom.image = LoadGraphic(layer.file);
      }
      if (gBackgroundImages.zoom.image == -1 || !PutZoomBase(layer.file)) {
        ReportMissingPicture(layer.file);
        return false;
      }
      continue;
    }
    int part = LoadImageCached(layer.file, nullptr, nullptr);
    // Each part line is blended over the base at its offsets, in line order.
    AlphaBlendSoftImage(gBackgroundImages.zoom.image, layer.x, layer.y, part);
  }
  return true;
}

}  // namespace

void ClearZoomBackground() {
  DeleteZoomGraph();
  ReplaceZoomImage(-1);
  for (ZoomBaseEntry& entry : gZoomBaseCache) FreeZoomBase(entry);
  // Clears every cell from SysBackgroundMode to SysBackgroundCentreY, relying on those indices
  // being contiguous.
  for (int cell = SysBackgroundMode; cell <= SysBackgroundCentreY; ++cell) Cell(cell) = 0;
}

void SetBackgroundZoom(int zoom, int ms, int x, int y) {
  int32_t& mode = Cell(SysBackgroundMode);
  if (zoom == 0) {
    // A movie or frame-sequence background is not a zoom to end.
    if (mode == kModeArmed || mode == kModeShown) mode = kModeEnding;
    for (ZoomBaseEntry& entry : gZoomBaseCache) FreeZoomBase(entry);
    return;
  }
  // With no duration and no composite shown, the zoom is only armed: centre and target are equal,
  // and the next background builds the composite.
  if (ms == 0 && mode != kModeShown) {
    Cell(SysBackgroundCentreX) = Cell(SysBackgroundTargetX) = Fixed(x);
    Cell(SysBackgroundCentreY) = Cell(SysBackgroundTargetY) = Fixed(y);
    Cell(SysBackgroundZoom) = Fixed(zoom);
    mode = kModeArmed;
    return;
  }
  // A centre of (0, 0) on a shown composite keeps the current centre, converted back to pixels.
  if (x == 0 && y == 0 && mode == kModeShown) {
    x = Cell(SysBackgroundCentreX) >> 8;
    y = Cell(SysBackgroundCentreY) >> 8;
  }
  // A zoom still counting its frames jumps to its target first, so the new steps start from there.
  if (Cell(SysBackgroundZoomFrames) != 0) {
    Cell(SysBackgroundCentreX) = Cell(SysBackgroundTargetX);
    Cell(SysBackgroundCentreY) = Cell(SysBackgroundTargetY);
  }
  // Above 1000 Hz a frame still counts as a millisecond.
  int frames = ms / std::max(1, 1000 / gRefreshRate);
  Cell(SysBackgroundTargetX) = Fixed(x);
  Cell(SysBackgroundTargetY) = Fixed(y);
  // Only a composite shown counts its frames down; without one the zoom wait would never end.
  bool animated = gSkipMode == 0 && frames >= 2 && (mode == kModeShown || mode == kModeEnding);
  if (animated) {
    // For example, centre 0 to target 81920 over 31 frames gives a step of 2642 per frame.
    Cell(SysBackgroundStepX) = (Cell(SysBackgroundTargetX) - Cell(SysBackgroundCentreX)) / frames;
    Cell(SysBackgroundStepY) = (Cell(SysBackgroundTargetY) - Cell(SysBackgroundCentreY)) / frames;
    Cell(SysBackgroundZoomStep) = (Fixed(zoom) - Cell(SysBackgroundZoom)) / frames;
    Cell(SysBackgroundZoomFrames) = frames;
  } else {
    // Without animation, centre and zoom jump straight to their targets.
    Cell(SysBackgroundCentreX) = Cell(SysBackgroundTargetX);
    Cell(SysBackgroundCentreY) = Cell(SysBackgroundTargetY);
    Cell(SysBackgroundZoom) = Fixed(zoom);
    Cell(SysBackgroundZoomFrames) = 0;
  }
}

ZoomRebuild RebuildZoomComposite(const std::string& f, BackgroundForm form, int trans) {
  DeleteZoomGraph();
  bool built = false;
  switch (form) {
    case BackgroundForm::kColour:
      // A colour clears the zoom and is then shown as a still background.
      ClearZoomBackground();
      return ZoomRebuild::kFallBack;
    case BackgroundForm::kComposite: {
      std::optional<std::vector<std::string>> lines =
          FindCompositeLines(gBackgroundDefs, f, kCompositeLines);
      if (!lines) {
        ReportMissingPicture(f);
        return ZoomRebuild::kStopped;
      }
      built = BuildCompositeLines(*lines);
      break;
    }
    default:
      built = BuildCompositePicture(f);
      break;
  }
  // The graph was already deleted at the top, so a failed build leaves only the still background
  // showing.
  if (!built) return ZoomRebuild::kFallBack;
  gBackgroundImages.zoom.graph = CreateGraphFromSoftImage(gBackgroundImages.zoom.image);
  if (trans >= 0) StartTransition(trans);
  return ZoomRebuild::kShown;
}

void ZoomStillBackground(const std::string& base, int width, int height, BackgroundForm form) {
  int32_t& mode = Cell(SysBackgroundMode);
  // A zoom marked as ending is cleared, and so is an armed zoom that meets a colour.
  if (mode == kModeEnding || (mode == kModeArmed && form == BackgroundForm::kColour)) {
    ClearZoomBackground();
    return;
  }
  if (mode != kModeArmed && mode != kModeShown) return;
  mode = kModeShown;
  // A centre of (0, 0) becomes the picture's middle; for example, 1280 x 720 gives (640, 360) in
  // 8.8.
  if (Cell(SysBackgroundCentreX) == 0 && Cell(SysBackgroundCentreY) == 0) {
    Cell(SysBackgroundCentreX) = Fixed(width / 2);
    Cell(SysBackgroundCentreY) = Fixed(height / 2);
  }
  Cell(SysBackgroundWidth) = width;
  Cell(SysBackgroundHeight) = height;
  Cell(SysBackgroundZoomFrames) = 0;
  DeleteZoomGraph();
  // The composite and the first cache entry each get their own duplicate, so blending parts into
  // the composite leaves the cached base unchanged.
  ReplaceZoomImage(DuplicateSoftImage(gBackgroundImages.still.image));
  ZoomBaseEntry& first = gZoomBaseCache[0];
  FreeZoomBase(first);
  first = {base, DuplicateSoftImage(gBackgroundImages.still.image), width, height};
  for (int i = 0; i < gBackgroundPartList.count; ++i) {
    int index = gBackgroundPartList.parts[i];
    // Negative part indexes are skipped.
    if (index < 0) continue;
    const LayerPicture& part = gSpriteCaches.background_parts[index];
    AlphaBlendSoftImage(gBackgroundImages.zoom.image, part.offset_x, part.offset_y, part.image);
  }
  gBackgroundImages.zoom.graph = CreateGraphFromSoftImage(gBackgroundImages.zoom.image);
}
