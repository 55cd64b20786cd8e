/*
 * Defines the shared glyph list and clears every entry's pictures.
 */
#include "ui/font/glyph_entries.h"

GlyphEntries gGlyphEntries;

void ResetGlyphEntryPictures() {
  gGlyphEntries.kind.fill(0);
  gGlyphEntries.soft_image.fill(-1);
  gGlyphEntries.graph.fill(-1);
}
