#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/graph_store.h"

// Bilinear sampling of an axis-aligned stretch, done in two passes: each source row is resampled
// across once (kept while consecutive output rows need it), then pairs of those rows are mixed
// down. Channels mix directly (for opaque pictures or draws that ignore alpha). Matches
// SampleBilinear within one level.
class BilinearStretch {
 public:
  // Output column i samples the source at u = uFirst + i x uStep (positions of texture_sampler.h).
  BilinearStretch(const PixelSurface& texture, int64_t uFirst, int64_t uStep, int count);

  // The output row at source position v into out (count pixels).
  void SampleRow(int64_t v, uint32_t* out);

 private:
  struct ResampledRow {
    int sourceRow = -1;
    std::vector<uint32_t> blueRed;     // 16-bit lanes, channel x 256
    std::vector<uint32_t> greenAlpha;  // 16-bit lanes, channel x 256
  };

  ResampledRow* Find(int sourceRow);
  // Resamples a row into a slot other than keep.
  ResampledRow* Load(int sourceRow, const ResampledRow* keep);

  const PixelSurface& texture_;
  int count_;
  std::vector<int> left_, right_;   // source columns per output column
  std::vector<uint32_t> fraction_;  // 0..256, weight of the right column
  ResampledRow rows_[2];
};
