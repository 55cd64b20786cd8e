/*
 * Keeps each picture as a soft image plus a graph made from it, so a graph can be rebuilt from the
 * soft image. Both loaders free the pair first, store the new image, and make the graph only when
 * asked.
 */
#include "ui/window/system_picture.h"

#include "core/pictures/expected_pictures.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/graph.h"
#include "platform/soft_image.h"

void FreeImagePair(ImagePair& pair) {
  DeleteGraph(pair.graph);
  DeleteSoftImage(pair.image);
  // Resetting makes both handles -1, the empty value that RemakeGraph and the loaders' results
  // test for.
  pair = {};
}

void RemakeGraph(ImagePair& pair) {
  DeleteGraph(pair.graph);
  // A pair without an image ends with graph -1 too.
  pair.graph = pair.image == -1 ? -1 : CreateGraphFromSoftImage(pair.image);
}

namespace {

bool Hold(ImagePair& pair, int image, bool make_graph) {
  pair.image = image;
  if (make_graph) RemakeGraph(pair);
  // The result reports the image, not the graph.
  return image != -1;
}

}  // namespace

bool LoadImagePair(ImagePair& pair, std::string_view name, bool make_graph) {
  FreeImagePair(pair);
  return Hold(pair, LoadGraphicFlagged(name), make_graph);
}

bool LoadExpectedImagePair(ImagePair& pair, std::string_view name, bool make_graph) {
  FreeImagePair(pair);
  return Hold(pair, LoadExpectedGraphic(name), make_graph);
}
