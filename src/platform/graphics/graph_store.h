#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/pixel_words.h"

class MoviePlayer;

// Pixels in 0xAARRGGBB words with straight alpha, rows of width words.
struct PixelSurface {
  int width = 0;
  int height = 0;
  PixelWords pixels;
  // In place of pixels: the words of the soft image the surface was made from, read only.
  std::shared_ptr<const PixelWords> shared = nullptr;

  const uint32_t* Data() const { return shared ? shared->data() : pixels.data(); }
  // Rows to write: only of a surface with pixels of its own (see Own).
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return Data() + static_cast<size_t>(y) * width; }
  // Takes a copy of shared words as the surface's own, before they are written.
  void Own() {
    if (!shared) return;
    pixels.assign(shared->begin(), shared->end());
    shared.reset();
  }
};

// A graph: a drawable copy of a picture, or a movie's picture. opaque is set when every pixel has
// alpha 255, which lets draws with transparency take the plain copy path.
// version changes with every write of its pixels, so that a kept list of draws that names the
// graph tells whether drawing it again would give the same picture.
struct GraphRecord {
  PixelSurface surface;
  bool opaque = false;
  uint64_t version = 0;
  std::shared_ptr<MoviePlayer> movie;  // closed with the graph
};

const GraphRecord* FindGraph(int graph);
// The graph for a write of its pixels: draws that use it and wait to be rasterised are drawn
// first, and its version moves on.
GraphRecord* WritableGraph(int graph);
// A movie graph's picture brought to the frame due at its play clock, as a write of its pixels;
// nothing for another graph.
void RefreshMovieGraph(int graph);
// Takes a picture as a new graph and returns its handle (-1 when none can be made).
int AddGraph(PixelSurface surface);
// The graph, when it shares the words, takes a copy of its own (its picture stays the same).
void StopSharingWords(int graph, const PixelWords& words);

// The back buffer with every draw made so far rasterised, for reading or writing outside the
// draw calls. Always opaque.
PixelSurface& BackBufferSurface();
// The back buffer as the rasterisers write it, without drawing what waits.
PixelSurface& RasterTarget();
// The back buffer's pixels were written.
void BackBufferChanged();
