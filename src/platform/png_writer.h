#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/back_buffer.h"

// 8-bit PNG of rows of B,G,R,A bytes: RGB (alpha dropped, as for the opaque back buffer) or RGBA.
// Empty when the picture cannot be encoded.
std::vector<uint8_t> EncodePng(const PixelView& view, bool keepAlpha = false);

// EncodePng written to a file. False when encoding or writing fails.
bool WritePng(const std::string& path, const PixelView& view, bool keepAlpha = false);
