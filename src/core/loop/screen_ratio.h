#pragma once

#include <cstdint>

int32_t AbsValue(int32_t n);

// Width / height ratios differ when a hundredfold difference truncates to 5 or more.
bool RatiosDiffer(double first, double second);

// The game size widened (a wider target) or heightened to the target ratio, rounded half up; the
// game size itself when the ratios do not differ.
void FitToRatio(int32_t width, int32_t height, double target_ratio, int32_t* fitted_width,
                int32_t* fitted_height);
