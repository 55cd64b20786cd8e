#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/graph_store.h"
#include "platform/graphics/pixel_kernels.h"

// Bilinear sampling of an axis-aligned stretch, done in two passes: each source row is resampled
// across once (kept while consecutive output rows need it), then pairs of those rows are mixed
// down. Channels mix directly (for opaque pictures or draws that ignore alpha), matching
// SampleBilinear within one level; or by alpha, with the two passes of MixCornersByAlpha, giving
// exactly SampleBilinear's pixels.
class BilinearStretch {
 public:
  // Output column i samples the source at u = uFirst + i x uStep (positions of texture_sampler.h).
  BilinearStretch(const PixelSurface& texture, int64_t uFirst, int64_t uStep, int count,
                  bool weighByAlpha);

  // Output columns [first, end); by alpha, the columns outside it are wholly transparent.
  struct Span {
    int first, end;
  };

  // The output row at source position v into out, over the span it returns; the pixels outside
  // the span are left as they were.
  Span SampleRow(int64_t v, uint32_t* out);

 private:
  // Blue-red and green-alpha in 16-bit lanes: mixing directly, channel x 256; by alpha, as
  // MixAcrossByAlpha leaves them.
  struct ResampledRow {
    int sourceRow = -1;
    std::vector<uint32_t> parts[2];
    Span seen{0, 0};  // by alpha: where any alpha reaches the row
  };

  ResampledRow* Find(int sourceRow);
  // Resamples a row into a slot other than keep.
  ResampledRow* Load(int sourceRow, const ResampledRow* keep);

  const PixelSurface& texture_;
  int count_;
  bool weighByAlpha_;
  // Source columns per output column, and by alpha the fractions of the right one.
  ResampleColumns columns_;
  std::vector<uint32_t> fraction_;  // mixing directly: 0..256, weight of the right column
  ResampledRow rows_[2];
};
