#pragma once

#include <cstdint>
#include <string>

// The rule picture named by MASK and MFADE for the transitions' file-mask fades.
struct MaskImage {
  int32_t soft_image = -1;
  int32_t graph = -1;
};

// Empty when no mask is named.
inline std::string gMaskImageName;
inline MaskImage gMaskImage;
