#pragma once

#include <string_view>

#include "stage/layers/layer_records.h"

// The entries of the layers' own picture caches (character bases and parts, background parts):
// each keeps a picture of the image cache, held while it is there, and the graph made from it.

// The entry lets go of its picture: graph deleted, the picture released, name emptied, age 0.
void FreeLayerCacheEntry(LayerPicture& entry);

// The entry takes the image cache's picture (held) with a new graph made from it.
void FillLayerCacheEntry(LayerPicture& entry, std::string_view name, int image, int width,
                         int height, int age);
