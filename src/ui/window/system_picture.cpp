#include "ui/window/system_picture.h"

#include "core/pictures/graphic_lookup.h"
#include "platform/graph.h"
#include "platform/soft_image.h"

void FreeImagePair(ImagePair& pair) {
  DeleteGraph(pair.graph);
  DeleteSoftImage(pair.image);
  pair = {};
}

void RemakeGraph(ImagePair& pair) {
  DeleteGraph(pair.graph);
  pair.graph = pair.image == -1 ? -1 : CreateGraphFromSoftImage(pair.image);
}

bool LoadImagePair(ImagePair& pair, std::string_view name, bool make_graph) {
  FreeImagePair(pair);
  pair.image = LoadGraphicFlagged(name);
  if (make_graph) RemakeGraph(pair);
  return pair.image != -1;
}
