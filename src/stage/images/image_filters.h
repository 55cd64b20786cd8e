#pragma once

#include <cstdint>

// The image cache's loader filters, applied in place to a freshly decoded 32-bit picture; alpha
// is never touched. A -1, deleted or 8-bit handle is left alone.

// By the value of the tint cell: mode (value >> 24) & 7, colour red (value >> 16) & 0xFF, green
// (value >> 8) & 0xFF, blue value & 0xFF. Mode 0 tints each pixel's grey (blue + green + red) / 3
// with the colour, mode 1 scales each channel by it (channel x colour >> 8), modes 2..7 leave the
// picture as it is.
void TintSoftImage(int image, int32_t tint);

// Blue, green and red := 255 - value.
void InvertSoftImage(int image);
