/*
 * Builds a drawable graph from a per-pixel colour function by filling a software image and
 * converting it.
 */
#include "graph_fixture.h"

#include "platform/graph.h"
#include "platform/soft_image.h"

int MakeGraphOfPixels(int width, int height, const std::function<uint32_t(int, int)>& colour) {
  int image = MakeARGB8ColorSoftImage(width, height);
  uint32_t* pixels = static_cast<uint32_t*>(GetImageAddressSoftImage(image));
  if (!pixels) return -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = colour(x, y);
  int graph = CreateGraphFromSoftImage(image);
  // The soft image is freed once the graph is made; -1 means the image had no address.
  DeleteSoftImage(image);
  return graph;
}
