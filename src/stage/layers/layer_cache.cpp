/*
 * Fills and frees the entries of the layers' picture caches, pairing a hold on an image-cache
 * picture with a graph the entry owns.
 */
#include "stage/layers/layer_cache.h"

#include "platform/graph.h"
#include "stage/images/cached_image_holds.h"

void FreeLayerCacheEntry(LayerPicture& entry) {
  DeleteGraph(entry.graph);
  ReleaseCachedImage(entry.image);
  entry = {};
}

void FillLayerCacheEntry(LayerPicture& entry, std::string_view name, int image, int width,
                         int height, int age) {
  // Holding the new image before freeing the old one means refilling an entry with the same image
  // never leaves it unheld in between.
  HoldCachedImage(image);
  FreeLayerCacheEntry(entry);
  entry.name = name;
  entry.image = image;
  entry.graph = CreateGraphFromSoftImage(image);
  entry.width = width;
  entry.height = height;
  entry.age = age;
}
