#pragma once

#include <memory>

#include "platform/work_bitmap.h"

// The 256 x 256 bitmap on which glyphs are rasterised: the debug font and the message font.
// Made at start-up before either is built.
inline constexpr int kWorkBitmapSize = 256;
inline std::unique_ptr<TBitmap> gWorkBitmap;

// Makes gWorkBitmap (again); its canvas starts with the default font and a white brush.
void CreateWorkBitmap();
