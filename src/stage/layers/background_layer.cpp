/*
 * Shows the stage's still background from a name: a screen-size colour, a composite of a base and
 * parts from the background definitions, or a single picture. LoadBackground frees the layer's own
 * colour and scroll-view images. In zoom mode 2 it hands the name to the composite rebuild;
 * otherwise it shows the picture still, then lets the zoom take it and starts the transition.
 * ShowStill is the one place that changes the still image and its graph, and it keeps image-cache
 * holds balanced. The reload and forget pair remakes the graph after a rebuild.
 */
#include "stage/layers/background_layer.h"

#include <optional>
#include <vector>

#include "core/config/game_config.h"
#include "core/config/sprite_sets.h"
#include "core/extras_calls.h"
#include "core/pictures/expected_pictures.h"
#include "core/stage_calls.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/image_cache.h"
#include "stage/images/parse_color.h"
#include "stage/layers/background_parts.h"
#include "stage/layers/background_zoom.h"
#include "stage/layers/composite_definitions.h"
#include "stage/layers/layer_name_forms.h"
#include "stage/layers/layer_records.h"
#include "stage/movies/movie_background.h"
#include "stage/transitions/screen_transition.h"

namespace {

// Background-mode value at which LoadBackground clears the movie background.
constexpr int kModeMovie = 4;
// A base line plus at most nine part lines.
constexpr size_t kCompositeLines = 10;

// The still picture the background shows; its base name and size for the zoom.
struct StillPicture {
  std::string base;
  int width = 0;
  int height = 0;
};

// The picture becomes the still background with a graph of its own. A picture of the image
// cache is held while it is shown; the colour picture and the scroll's view are the layer's own.
void ShowStill(int image) {
  BackgroundImages& images = gBackgroundImages;
  // The new picture is held before the old one is released, so showing the same cached picture
  // again never drops its last hold in between.
  if (image != gColorBackgroundImage && image != gScrollViewImage) HoldCachedImage(image);
  ReleaseCachedImage(images.still.image);
  DeleteGraph(images.still.graph);
  images.still.image = image;
  images.still.graph = CreateGraphFromSoftImage(image);
}

StillPicture ShowColour(const std::string& f) {
  int image = MakeXRGB8ColorSoftImage(gScreenWidth, gScreenHeight);
  // The first character of f is skipped. The channel bytes are then unpacked from 0xRRGGBB; for
  // example, 0x336699 gives 0x33, 0x66, 0x99.
  uint32_t rgb = ParseColor3(std::string_view(f).substr(1));
  FillSoftImage(image, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
  // The colour image is recorded before ShowStill, so ShowStill treats it as the layer's own and
  // takes no cache hold on it.
  gColorBackgroundImage = image;
  // The empty name empties the part cache, since a colour has no parts.
  LoadBackgroundPart("");
  ShowStill(image);
  return {f, gScreenWidth, gScreenHeight};
}

std::optional<StillPicture> ShowComposite(const std::string& f) {
  std::optional<std::vector<std::string>> lines =
      FindCompositeLines(gBackgroundDefs, f, kCompositeLines);
  if (!lines) {
    ReportMissingPicture(f);
    return std::nullopt;
  }
  StillPicture still;
  for (size_t line = 0; line < lines->size(); ++line) {
    CompositeLayer layer = ParseCompositeLayer((*lines)[line]);
    if (line == 0) {
      int image = LoadImageCached(layer.file, &still.width, &still.height);
      if (image == -1) {
        ReportMissingPicture((*lines)[line]);
        return std::nullopt;
      }
      // A filtered picture is a new picture even when the cache hands back the same handle.
      bool filtered =
          gSystemVariables[SysImageTint] != 0 || gSystemVariables[SysNegativeFilter] != 0;
      // The same handle unfiltered is already shown, so its graph is kept.
      if (image != gBackgroundImages.still.image || filtered) ShowStill(image);
      still.base = layer.file;
      continue;
    }
    int part = LoadBackgroundPart(layer.file);
    if (part == -1) {
      ReportMissingPicture(layer.file);
      return std::nullopt;
    }
    // The offsets are stored on the part-cache entry, where ZoomStillBackground reads them when
    // blending.
    gBackgroundPartList.parts[line - 1] = part;
    gBackgroundPartList.count = static_cast<int32_t>(line);
    gSpriteCaches.background_parts[part].offset_x = layer.x;
    gSpriteCaches.background_parts[part].offset_y = layer.y;
  }
  return still;
}

StillPicture ShowPicture(const std::string& f) {
  StillPicture still{f};
  int image = LoadImageCached(f, &still.width, &still.height);
  if (image != gBackgroundImages.still.image) {
    LoadBackgroundPart("");
    ShowStill(image);
  }
  // When the load fails, the size is 0, and any zoom mode becomes 3, which makes
  // ZoomStillBackground clear the zoom.
  if (image == -1) {
    still.width = still.height = 0;
    int32_t& mode = gSystemVariables[SysBackgroundMode];
    if (mode != 0) mode = 3;
  }
  return still;
}

std::optional<StillPicture> ShowStillBackground(const std::string& f, BackgroundForm form) {
  // The part count is reset before every form, so a picture or colour shows no parts left over
  // from an earlier composite.
  gBackgroundPartList.count = 0;
  switch (form) {
    case BackgroundForm::kColour:
      return ShowColour(f);
    case BackgroundForm::kComposite:
      return ShowComposite(f);
    default:
      return ShowPicture(f);
  }
}

}  // namespace

void LoadBackground(const std::string& name, int trans) {
  // The filtered name is used for loading; the unfiltered name is the one stored and marked as
  // seen.
  std::string f = gExtrasCalls.FilterTitleImageName(name);
  gBackgroundName = name;
  if (name.empty()) return;
  DeleteSoftImage(gColorBackgroundImage);
  gColorBackgroundImage = -1;
  DeleteSoftImage(gScrollViewImage);
  gScrollViewImage = -1;
  gExtrasCalls.MarkCgSeen(name);
  if (gSystemVariables[SysBackgroundMode] == kModeMovie) SetMovieBackground("");
  BackgroundForm form = BackgroundNameForm(f);
  // Only kFallBack from the rebuild continues to the still path; kShown and kStopped end the
  // command here.
  if (gSystemVariables[SysBackgroundMode] == 2) {
    ZoomRebuild rebuilt = RebuildZoomComposite(f, form, trans);
    if (rebuilt != ZoomRebuild::kFallBack) return;
  }
  std::optional<StillPicture> still = ShowStillBackground(f, form);
  if (!still) return;
  ZoomStillBackground(still->base, still->width, still->height, form);
  if (trans >= 0) StartTransition(trans);
}

void ShowScrollView(const std::string& name, int image) {
  // The old scroll view is deleted only after ShowStill has replaced it as the still image, since
  // it may be the picture currently shown.
  int old = gScrollViewImage;
  gScrollViewImage = image;
  gBackgroundName = name;
  gBackgroundPartList.count = 0;
  ShowStill(image);
  DeleteSoftImage(old);
  DeleteSoftImage(gColorBackgroundImage);
  gColorBackgroundImage = -1;
}

void ReloadStillBackground() {
  // The graph is remade from the view directly; going through LoadBackground would delete the
  // view.
  if (gScrollViewImage != -1) {
    gBackgroundImages.still.graph = CreateGraphFromSoftImage(gScrollViewImage);
    return;
  }
  // Forgetting first lets LoadBackground see a new picture even when the cache returns the same
  // handle, so the graph is made again.
  ForgetStillBackground();
  LoadBackground(gBackgroundName, -1);
}

void ForgetStillBackground() {
  ReleaseCachedImage(gBackgroundImages.still.image);
  gBackgroundImages.still = {};
}
