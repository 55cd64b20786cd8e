/*
 * Draws a layer-cache part, and when the draw fails it reloads the part once from the image cache
 * and draws again; reload_failed stops repeated attempts.
 */
#include "stage/drawing/part_redraw.h"

#include "common/script_error.h"
#include "common/sjis.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/image_cache.h"

namespace {

constexpr int32_t kRedrawnAge = 9;

}  // namespace

void DrawLayerPart(LayerPicture& part, int x, int y) {
  if (DrawGraph(x, y, part.graph, 1) != -1 || part.name.empty() || part.reload_failed) return;
  ReportScriptError(1, Sjis("描画リトライ:") + part.name,
                    "the part " + part.name + " could not be drawn; it is loaded again");
  int width = 0;
  int height = 0;
  int image = LoadImageCached(part.name, &width, &height);
  if (image == -1) {
    part.reload_failed = true;
    return;
  }
  // The new image is held before the old one is released, which matters when the cache hands back
  // the same image.
  HoldCachedImage(image);
  ReleaseCachedImage(part.image);
  part.image = image;
  part.width = width;
  part.height = height;
  part.age = kRedrawnAge;
  DeleteGraph(part.graph);
  part.graph = CreateGraphFromSoftImage(image);
  DrawGraph(x, y, part.graph, 1);
}
