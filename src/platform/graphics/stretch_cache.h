#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/bilinear_stretch.h"

// The samples of upright bilinear stretches, kept from one rasterised frame to the next: a
// zoomed character that stays as it was is composed again from its samples instead of being
// resampled. A stretch keeps its samples from the second frame in a row that draws it, so that
// one that changes every frame costs no more than without keeping; entries unused in the last
// two rasterised frames are dropped.

// Everything the samples depend on: the graph's pixels (by handle and content version), the
// destination rectangle, the part of it on screen, and whether colour is weighed by alpha.
struct StretchKey {
  int graph;
  uint64_t version;
  int x1, y1, x2, y2;
  int64_t left, top, right, bottom;
  bool weighByAlpha;

  bool operator==(const StretchKey&) const = default;
};

// The on-screen part of a stretch: rows of width samples, each valid over its span. Without
// pixels the samples are not kept and the draw samples into a scratch row.
struct StretchSamples {
  int width = 0;
  bool sampled = false;                // the pixels and spans hold the samples
  std::unique_ptr<uint32_t[]> pixels;  // left unset until sampled: setting them costs a frame
  std::vector<BilinearStretch::Span> spans;

  uint32_t* Row(int row) { return pixels.get() + static_cast<size_t>(row) * width; }
};

// The entry of the key, marked used this frame: the kept samples; rows to fill when the key was
// drawn in an earlier frame too; else an entry without pixels.
StretchSamples& KeptStretch(const StretchKey& key);
// A frame was rasterised: entries unused in it and in the one before go.
void EndStretchFrame();
int KeptStretchCount();
// The memory the kept samples take.
size_t KeptStretchBytes();
void ForgetStretches();
