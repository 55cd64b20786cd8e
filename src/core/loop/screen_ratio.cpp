/*
 * Compares width-to-height ratios with a tolerance and stretches one side of a size until its
 * ratio meets a target; the other side keeps its value.
 */
#include "core/loop/screen_ratio.h"

int32_t AbsValue(int32_t n) {
  return n < 0 ? -n : n;
}

bool RatiosDiffer(double first, double second) {
  return AbsValue(static_cast<int32_t>(100.0 * (first - second))) >= 5;
}

void FitToRatio(int32_t width, int32_t height, double target_ratio, int32_t* fitted_width,
                int32_t* fitted_height) {
  double ratio = static_cast<double>(width) / height;
  *fitted_width = width;
  *fitted_height = height;
  if (!RatiosDiffer(target_ratio, ratio)) return;
  // Example: 800 x 600 (1.333) fitted to 1.777 gives 800 x 1.777 / 1.333 + 0.5, which truncates to
  // 1067 x 600.
  if (target_ratio > ratio) {
    *fitted_width = static_cast<int32_t>(width * target_ratio / ratio + 0.5);
  } else {
    *fitted_height = static_cast<int32_t>(height * ratio / target_ratio + 0.5);
  }
}
