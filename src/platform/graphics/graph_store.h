#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/pixel_words.h"

// Pixels in 0xAARRGGBB words with straight alpha, rows of width words.
struct PixelSurface {
  int width = 0;
  int height = 0;
  PixelWords pixels;

  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// A graph: a drawable copy of a picture. opaque is set when every pixel has alpha 255, which lets
// draws with transparency take the plain copy path.
struct GraphRecord {
  PixelSurface surface;
  bool opaque = false;
};

GraphRecord* FindGraph(int graph);
// Takes a picture as a new graph and returns its handle (-1 when none can be made).
int AddGraph(PixelSurface surface);

// The back buffer the draw calls write to. Always opaque.
PixelSurface& BackBufferSurface();
