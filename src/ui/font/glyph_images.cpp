/*
 * Turns the two byte planes of an atlas slot or a freshly rendered sized glyph into a 32-bit soft
 * image. Grey is copied into red, green and blue, and the outline into alpha.
 */
#include "ui/font/glyph_images.h"

#include <cstddef>

#include "platform/soft_image.h"
#include "ui/font/font_atlas.h"
#include "ui/font/glyph_render.h"

namespace {

int MakeImageOfPlanes(const uint8_t* grey, int width, int height) {
  int image = MakeARGB8ColorSoftImage(width, height);
  FillSoftImage(image, 0, 0, 0, 0);
  uint32_t* pixels = GetSoftImagePixels(image, nullptr, nullptr);
  // With no planes, the image stays cleared to zero and fully transparent.
  if (!grey || !pixels) return image;
  size_t plane = static_cast<size_t>(width) * static_cast<size_t>(height);
  const uint8_t* outline = grey + plane;
  for (size_t i = 0; i < plane; ++i) {
    pixels[i] = grey[i] * 0x010101u | static_cast<uint32_t>(outline[i]) << 24;
  }
  return image;
}

}  // namespace

int MakeAtlasGlyphImage(uint16_t code) {
  return MakeImageOfPlanes(FontAtlasPlanes(FontAtlasSlot(code)), gFontAtlas.CellWidth(),
                           gFontAtlas.CellHeight());
}

int MakeSizedGlyphImage(uint16_t code, int size) {
  const uint8_t* planes = nullptr;
  // Size 0 would render into an atlas slot instead, so only sizes of 1 or more use the sized
  // planes.
  if (size >= 1) {
    RenderGlyph(code, size);
    planes = SizedGlyphPlanes();
  }
  return MakeImageOfPlanes(planes, SizedGlyphWidth(size), SizedGlyphHeight(size));
}
