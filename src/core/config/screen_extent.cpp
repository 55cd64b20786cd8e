/*
 * Clamps values read from definition files to symmetric limits in 64-bit arithmetic before
 * narrowing, so oversized inputs saturate instead of wrapping.
 */
#include "core/config/screen_extent.h"

#include <algorithm>

#include "core/config/param_text.h"

namespace {

int32_t Hold(int64_t value, int64_t limit) {
  return static_cast<int32_t>(std::clamp(value, -limit, limit));
}

}  // namespace

int32_t HoldToScreen(int64_t value, int32_t unit) {
  return Hold(value, int64_t{kScreenExtent} * unit);
}

int32_t HoldTextSize(int64_t size) {
  return Hold(size, kLargestTextSize);
}

int32_t GetParamOnScreen(std::string_view text, int n) {
  return HoldToScreen(GetParamNumber(text, n));
}
