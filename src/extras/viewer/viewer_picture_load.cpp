/*
 * Turns a gallery picture name into a graph for the picture viewer. LoadViewerCg first checks the
 * seen flag through the master list. MakePictureGraph then builds either a composite of the
 * background definitions or a graph from a cached image. Only after a graph exists is the previous
 * one deleted and the new size stored in gCgViewer.
 */
#include "extras/viewer/viewer_picture_load.h"

#include <optional>
#include <vector>

#include "core/config/sprite_sets.h"
#include "core/pictures/expected_pictures.h"
#include "extras/view/cg_master_list.h"
#include "extras/viewer/picture_viewer_state.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/variables.h"
#include "stage/images/image_cache.h"
#include "stage/images/soft_image_blend.h"
#include "stage/layers/composite_definitions.h"

namespace {

constexpr size_t kCompositeLines = 7;

bool IsSeen(const std::string& name) {
  int index = CgMasterIndex(name);
  // A name missing from the master list counts as unseen.
  return index >= 0 && TestSeenFlag(index) != 0;
}

// The composite as one new soft image, or -1.
int ComposeBackground(const std::string& name, int* width, int* height) {
  std::optional<std::vector<std::string>> lines =
      FindCompositeLines(gBackgroundDefs, name, kCompositeLines);
  if (!lines || lines->empty()) return -1;
  // The first line names the base image; its size becomes the picture's, and the later lines blend
  // parts onto it at their offsets.
  int base = LoadExpectedGraphic(lines->front());
  if (base < 0) return -1;
  GetSoftImageSize(base, width, height);
  for (size_t i = 1; i < lines->size(); ++i) {
    CompositeLayer layer = ParseCompositeLayer((*lines)[i]);
    int part = LoadExpectedGraphic(layer.file);
    AlphaBlendSoftImage(base, layer.x, layer.y, part);
    DeleteSoftImage(part);
  }
  return base;
}

int MakePictureGraph(const std::string& name, int* width, int* height) {
  if (name.starts_with('#')) {
    int base = ComposeBackground(name, width, height);
    if (base < 0) return -1;
    // A composite with no width yields no graph; the soft image is freed in either case.
    int graph = *width > 0 ? CreateGraphFromSoftImage(base) : -1;
    DeleteSoftImage(base);
    return graph;
  }
  int image = LoadImageCached(name, width, height);
  if (image < 0 || *width <= 0) return -1;
  // plain_w is set only for non-composite pictures; ShowsUnscaled compares it with the screen
  // width.
  gCgViewer.plain_w = *width;
  return CreateGraphFromSoftImage(image);
}

}  // namespace

int LoadViewerCg(const std::string& name) {
  if (name.empty() || !IsSeen(name)) return 1;
  int width = 0;
  int height = 0;
  int graph = MakePictureGraph(name, &width, &height);
  if (graph < 0) return 1;
  // The old graph is freed only once a new one exists, so a failed load leaves the current picture
  // showing.
  DeleteGraph(gCgViewer.picture);
  gCgViewer.picture = graph;
  gCgViewer.picture_w = width;
  gCgViewer.picture_h = height;
  return 0;
}
