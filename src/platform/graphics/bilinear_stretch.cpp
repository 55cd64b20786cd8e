#include "platform/graphics/bilinear_stretch.h"

#include <algorithm>

#include "platform/graphics/pixel_kernels.h"
#include "platform/graphics/texture_sampler.h"

namespace {

int ClampIndex(int64_t value, int size) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, size - 1));
}

}  // namespace

BilinearStretch::BilinearStretch(const PixelSurface& texture, int64_t uFirst, int64_t uStep,
                                 int count)
    : texture_(texture), count_(count), left_(count), right_(count), fraction_(count) {
  constexpr int kDropped = kPositionBits - 8;  // to 256ths of a pixel
  for (int i = 0; i < count; ++i) {
    int64_t s = uFirst + uStep * i - kPositionOne / 2;
    int64_t column = s >> kPositionBits;
    left_[i] = ClampIndex(column, texture.width);
    right_[i] = ClampIndex(column + 1, texture.width);
    fraction_[i] = static_cast<uint32_t>(
        ((s & (kPositionOne - 1)) + (int64_t{1} << (kDropped - 1))) >> kDropped);
  }
  for (ResampledRow& row : rows_) {
    row.blueRed.resize(count);
    row.greenAlpha.resize(count);
  }
}

BilinearStretch::ResampledRow* BilinearStretch::Find(int sourceRow) {
  for (ResampledRow& row : rows_)
    if (row.sourceRow == sourceRow) return &row;
  return nullptr;
}

BilinearStretch::ResampledRow* BilinearStretch::Load(int sourceRow, const ResampledRow* keep) {
  ResampledRow& row = keep == &rows_[0] ? rows_[1] : rows_[0];
  row.sourceRow = sourceRow;
  ResampleRow(row.blueRed.data(), row.greenAlpha.data(), texture_.Row(sourceRow), left_.data(),
              right_.data(), fraction_.data(), count_);
  return &row;
}

void BilinearStretch::SampleRow(int64_t v, uint32_t* out) {
  int64_t s = v - kPositionOne / 2;
  int64_t line = s >> kPositionBits;
  uint32_t f = static_cast<uint32_t>((s & (kPositionOne - 1)) >> (kPositionBits - 12));
  int topRow = ClampIndex(line, texture_.height), bottomRow = ClampIndex(line + 1, texture_.height);
  ResampledRow* top = Find(topRow);
  ResampledRow* bottom = Find(bottomRow);
  if (!top) top = Load(topRow, bottom);
  if (!bottom) bottom = Load(bottomRow, top);
  MixResampledRows(out, top->blueRed.data(), top->greenAlpha.data(), bottom->blueRed.data(),
                   bottom->greenAlpha.data(), f, count_);
}
