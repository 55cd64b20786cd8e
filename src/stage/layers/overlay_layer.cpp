/*
 * Loads, replaces and drops the full-screen overlay. LoadOverlay records the unfiltered name in
 * gLayerNames first, classifies the filtered name, and swaps gOverlayGraph through
 * ReplaceOverlayGraph, which deletes the previous graph. A colour builds its own soft image and
 * frees it once the graph exists. A picture's graph is made from the image cache's image.
 */
#include "stage/layers/overlay_layer.h"

#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "stage/images/image_cache.h"
#include "stage/images/parse_color.h"
#include "stage/layers/layer_name_forms.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/transitions/screen_transition.h"

namespace {

void ReplaceOverlayGraph(int graph) {
  DeleteGraph(gOverlayGraph);
  gOverlayGraph = graph;
}

int MakeColourOverlay(std::string_view f) {
  int image = MakeColourOverlayImage(f);
  int graph = CreateGraphFromSoftImage(image);
  DeleteSoftImage(image);
  return graph;
}

}  // namespace

int MakeColourOverlayImage(std::string_view f) {
  int image = MakeARGB8ColorSoftImage(gScreenWidth, gScreenHeight);
  uint32_t rgb = ParseColor3(f.substr(1));
  // The alpha character reads as a red channel would.
  uint32_t alpha = f.size() == 5 ? ParseColor3(f.substr(4)) >> 16 & 0xFF : 255;
  FillSoftImage(image, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, static_cast<int>(alpha));
  return image;
}

void LoadOverlay(const std::string& name, int trans) {
  gLayerNames.overlay = name;
  std::string f = gExtrasCalls.FilterTitleImageName(name);
  switch (OverlayNameForm(f)) {
    case OverlayForm::kOff:
      ReplaceOverlayGraph(-1);
      // Turning the overlay off starts the transition even for a negative trans; the other forms
      // start it only for trans 0 or above.
      StartTransition(trans);
      return;
    case OverlayForm::kColour:
      ReplaceOverlayGraph(MakeColourOverlay(f));
      break;
    case OverlayForm::kPicture: {
      int image = LoadImageCached(f, nullptr, nullptr);
      // A failed load returns before the graph is touched, so the previous overlay stays even
      // though its name has already been replaced.
      if (image == -1) return;
      ReplaceOverlayGraph(CreateGraphFromSoftImage(image));
      break;
    }
  }
  if (trans >= 0) StartTransition(trans);
}

void DropOverlayImage() {
  ReplaceOverlayGraph(-1);
  gLayerNames.overlay.clear();
}
