/*
 * Holds the shared square work bitmap; each CreateWorkBitmap call replaces it with a new one.
 */
#include "core/glyph_canvas.h"

std::unique_ptr<TBitmap> gWorkBitmap;

void CreateWorkBitmap() {
  gWorkBitmap = std::make_unique<TBitmap>(kWorkBitmapSize, kWorkBitmapSize);
}
