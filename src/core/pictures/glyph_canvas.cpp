/*
 * Creates the shared glyph bitmap; assigning it frees any earlier one.
 */
#include "core/pictures/glyph_canvas.h"

void CreateWorkBitmap() {
  gWorkBitmap = std::make_unique<TBitmap>(kWorkBitmapSize, kWorkBitmapSize);
}
