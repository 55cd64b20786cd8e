/*
 * Produces the rows of a bilinear stretch by first resampling whole source rows across and then
 * mixing pairs of them down. The constructor works out, for each output column, its two source
 * columns and the weight of the right one. Two row slots cache resampled source rows: SampleRow
 * looks up the rows above and below v and loads a missing one into the slot the other is not
 * using, so output rows between the same source rows reuse both. By alpha, each cached row also
 * records the columns its alpha reaches, and the mix down covers only where either row reaches.
 */
#include "platform/graphics/bilinear_stretch.h"

#include <algorithm>

#include "platform/graphics/pixel_kernels.h"
#include "platform/graphics/texture_sampler.h"

namespace {

constexpr int kFractionBits = 12;  // of a direct mix down

// Clamps to [0, size - 1], so positions beyond either edge repeat the edge pixel; column -1
// becomes 0.
int ClampIndex(int64_t value, int size) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, size - 1));
}

constexpr int kGroup = 8;  // columns the mixing kernels take at once

// The columns the row's alpha reaches, widened to whole groups from the row's start so that the
// kernels take them at once; empty where there are none.
BilinearStretch::Span SeenSpan(AlphaReach reach, int count) {
  // No alpha anywhere in the row gives the empty span.
  if (reach.first > reach.last) return {0, 0};
  // Example: reach 13..20 with count 30 gives first 8 and end min(30, 8 + 16) = 24, so [8, 24)
  // covers the reach in two groups.
  int first = reach.first / kGroup * kGroup;
  return {first, std::min(count, first + (reach.last + 1 - first + kGroup - 1) / kGroup * kGroup)};
}

}  // namespace

BilinearStretch::BilinearStretch(const PixelSurface& texture, int64_t uFirst, int64_t uStep,
                                 int count, bool weighByAlpha)
    : texture_(texture), count_(count), weighByAlpha_(weighByAlpha) {
  // The direct fraction keeps 8 of the kPositionBits fraction bits.
  constexpr int kDropped = kPositionBits - 8;  // to 256ths of a pixel
  columns_.left.resize(count);
  columns_.right.resize(count);
  columns_.length = texture.width;
  if (weighByAlpha) {
    columns_.x.resize(count);
  } else {
    fraction_.resize(count);
  }
  for (int i = 0; i < count; ++i) {
    // Taking half a pixel off makes a position on a pixel's centre land exactly on that column
    // with fraction 0; the shift below floors negative positions.
    int64_t s = uFirst + uStep * i - kPositionOne / 2;
    int64_t column = s >> kPositionBits;
    // At the edges both clamp to the same column, so the fraction no longer matters there.
    columns_.left[i] = ClampIndex(column, texture.width);
    columns_.right[i] = ClampIndex(column + 1, texture.width);
    if (weighByAlpha) {
      // The fraction to kMixFractionBits bits, copied into both 16-bit halves to match the
      // two-lane layout of the parts.
      columns_.x[i] = static_cast<uint32_t>((s >> (kPositionBits - kMixFractionBits)) &
                                            ((1 << kMixFractionBits) - 1)) *
                      0x10001u;
    } else {
      // Rounds by adding half the dropped step before shifting, so a fraction just under one pixel
      // gives 256.
      fraction_[i] = static_cast<uint32_t>(
          ((s & (kPositionOne - 1)) + (int64_t{1} << (kDropped - 1))) >> kDropped);
    }
  }
  if (weighByAlpha) GroupColumns(columns_);
  // Both slots get their full width here so that Load writes into them without resizing.
  for (ResampledRow& row : rows_) {
    for (std::vector<uint32_t>& part : row.parts) part.resize(count);
  }
}

// Slots start with sourceRow -1, so nothing matches until a row has been loaded.
BilinearStretch::ResampledRow* BilinearStretch::Find(int sourceRow) {
  for (ResampledRow& row : rows_)
    if (row.sourceRow == sourceRow) return &row;
  return nullptr;
}

BilinearStretch::ResampledRow* BilinearStretch::Load(int sourceRow, const ResampledRow* keep) {
  // Never overwrites keep, the row already found for the other side; with no keep, slot 0 is used.
  ResampledRow& row = keep == &rows_[0] ? rows_[1] : rows_[0];
  row.sourceRow = sourceRow;
  const uint32_t* pixels = texture_.Row(sourceRow);
  if (weighByAlpha_) {
    row.seen = SeenSpan(
        ResampleRowByAlpha(row.parts[0].data(), row.parts[1].data(), pixels, columns_), count_);
  } else {
    ResampleRow(row.parts[0].data(), row.parts[1].data(), pixels, columns_.left.data(),
                columns_.right.data(), fraction_.data(), count_);
  }
  return &row;
}

BilinearStretch::Span BilinearStretch::SampleRow(int64_t v, uint32_t* out) {
  // The same half-pixel shift as the columns; at the top and bottom edges both rows clamp to one.
  int64_t s = v - kPositionOne / 2;
  int64_t line = s >> kPositionBits;
  uint32_t fraction = static_cast<uint32_t>(s & (kPositionOne - 1));
  int topRow = ClampIndex(line, texture_.height), bottomRow = ClampIndex(line + 1, texture_.height);
  ResampledRow* top = Find(topRow);
  ResampledRow* bottom = Find(bottomRow);
  // Top loads around bottom and then bottom around top, so the second load cannot evict the first.
  if (!top) top = Load(topRow, bottom);
  if (!bottom) bottom = Load(bottomRow, top);
  if (!weighByAlpha_) {
    MixResampledRows(out, top->parts[0].data(), top->parts[1].data(), bottom->parts[0].data(),
                     bottom->parts[1].data(), fraction >> (kPositionBits - kFractionBits), count_);
    // The direct mix writes every column.
    return {0, count_};
  }
  // Columns without alpha in either row mix to nothing: around a character, most of the row.
  Span span{std::min(top->seen.first, bottom->seen.first),
            std::max(top->seen.end, bottom->seen.end)};
  // A row with an empty span would pull the union back to column 0, so the other row's span is
  // taken alone; both empty gives n <= 0 below.
  if (top->seen.first >= top->seen.end) span = bottom->seen;
  if (bottom->seen.first >= bottom->seen.end) span = top->seen;
  int n = span.end - span.first;
  // Nothing is written, so out keeps its pixels.
  if (n <= 0) return {0, 0};
  const int f = span.first;
  MixRowsDownByAlpha(out + f, top->parts[0].data() + f, top->parts[1].data() + f,
                     bottom->parts[0].data() + f, bottom->parts[1].data() + f,
                     fraction >> (kPositionBits - kMixFractionBits), n);
  return span;
}
