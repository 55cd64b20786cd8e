/*
 * Rasterises message glyphs into two byte planes, grey and soft outline, either into an atlas cell
 * (size 0) or into a shared sized-glyph buffer. RenderInto clears the planes and gets a box of
 * levels from the canvas or from the font outline. It swaps in a heart or gaiji picture where one
 * applies, copies the box through PlaneGrey and blurs the grey plane four times into the outline
 * plane. The work bitmap and the buffers are file-level state, so SizedGlyphPlanes holds a result
 * only until the next sized render.
 */
#include "ui/font/glyph_render.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/config/screen_dpi.h"
#include "core/pictures/glyph_canvas.h"
#include "core/pictures/heart_picture.h"
#include "platform/glyph_outline.h"
#include "platform/soft_image.h"
#include "ui/font/font_atlas.h"
#include "ui/font/gaiji.h"

namespace {

constexpr uint16_t kHeartCode = 0x819F;  // ◆
// This is the side of the grid SampleHeart maps every box onto.
constexpr int kHeartSide = 64;
// These rows are kept above every glyph that is not placed by the font's metrics.
constexpr int kTopMargin = 4;

// The rasteriser's output, the blur scratch plane and the planes of a sized glyph. The last two
// grow with the glyph: a big size passes 65,536 bytes.
std::vector<uint8_t> gOutlineBuffer;
std::vector<uint8_t> gScratchPlane;
std::vector<uint8_t> gSizedPlanes;

// Where a glyph goes: two planes of width x height, the glyph moved `shift` pixels right.
struct GlyphPlanes {
  uint8_t* grey;
  int width;
  int height;
  // Sized glyphs use a shift of 2; atlas cells use 0.
  int shift;
};

// The rasterised box before it is placed: raw levels, one byte a pixel, and its place in the
// planes.
struct GlyphBox {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> levels;
  int x0 = 0;
  int y0 = 0;

  void Resize(int box_width, int box_height) {
    width = box_width;
    height = box_height;
    levels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  }
  uint8_t& At(int column, int row) { return levels[static_cast<size_t>(row) * width + column]; }
};

// The canvas output of the character, taken as a box of the planes' size from the blue channel.
bool RasterisePrimitive(const TFont& font, uint16_t code, const GlyphPlanes& planes,
                        GlyphBox& box) {
  if (!gWorkBitmap) CreateWorkBitmap();
  TCanvas& canvas = gWorkBitmap->Canvas();
  // The canvas's font and brush are restored after drawing, because BuildFontAtlas set them as the
  // bitmap's standing state.
  TFont kept_font = canvas.font;
  uint32_t kept_brush = canvas.brush_color;
  canvas.font = font;
  canvas.brush_color = 0;
  canvas.FillRect(0, 0, gWorkBitmap->Width(), gWorkBitmap->Height());
  canvas.TextOut(0, 0, CharText(code));
  canvas.font = kept_font;
  canvas.brush_color = kept_brush;
  // The box is clipped to both the planes and the work bitmap. The raw blue byte becomes the
  // level, and PlaneGrey turns any level of 64 or more into 255.
  box.Resize(std::min(planes.width, gWorkBitmap->Width()),
             std::min(planes.height, gWorkBitmap->Height()));
  for (int row = 0; row < box.height; ++row) {
    const uint8_t* line = gWorkBitmap->ScanLine(row);
    for (int column = 0; column < box.width; ++column) box.At(column, row) = line[column * 4];
  }
  box.x0 = 0;
  box.y0 = kTopMargin;
  return true;
}

// The glyph outline's black box; false when the font cannot outline the character.
bool RasteriseOutline(const TFont& font, uint16_t code, int face_adjust, GlyphBox& box) {
  TextMetrics text{};
  if (!GetTextMetricsA(font, &text)) return false;
  gOutlineBuffer.resize(kGlyphOutlineBufferSize);
  GlyphMetrics glyph{};
  uint32_t bytes =
      GetGlyphOutlineA(font, code, &glyph, kGlyphOutlineBufferSize, gOutlineBuffer.data());
  // A count of zero, the error value, or more bytes than the buffer holds all mean no outline.
  if (bytes == 0 || bytes == kGdiError || bytes > kGlyphOutlineBufferSize) return false;
  int width = static_cast<int>(glyph.black_box_x);
  int height = static_cast<int>(glyph.black_box_y);
  // Outline rows are padded to 4 bytes; for example, width 13 has a 16-byte pitch, of which 13
  // bytes are copied.
  size_t pitch = (static_cast<size_t>(width) + 3) / 4 * 4;
  if (width <= 0 || height <= 0 || pitch * static_cast<size_t>(height) > bytes) return false;
  box.Resize(width, height);
  for (int row = 0; row < height; ++row) {
    std::memcpy(&box.At(0, row), gOutlineBuffer.data() + pitch * static_cast<size_t>(row),
                static_cast<size_t>(width));
  }
  box.x0 = glyph.origin_x;
  // For example, ascent 22, origin_y 18 and y_adjust 0 give a top row of 22 - 18 + 6 = 10.
  box.y0 = text.ascent - glyph.origin_y - gFontSettings.y_adjust + 6;
  // For this one face, the glyph is raised a further face_adjust rows.
  if (gFontSettings.name == Sjis("メイリオ")) box.y0 -= face_adjust;
  return true;
}

// The box keeps its size and x0, and its levels are replaced by the heart picture sampled to fit.
void DrawHeart(GlyphBox& box) {
  for (int row = 0; row < box.height; ++row) {
    for (int column = 0; column < box.width; ++column) {
      box.At(column, row) = static_cast<uint8_t>(SampleHeart(column, row, box.width, box.height));
    }
  }
  box.y0 = kTopMargin;
}

// The picture shrunk to the cell less 8 x 10 pixels, nearest pixel, from its blue channel.
bool DrawGaiji(int picture, const GlyphPlanes& planes, GlyphBox& box) {
  int picture_width = 0;
  int picture_height = 0;
  const uint32_t* pixels = ReadSoftImagePixels(picture, &picture_width, &picture_height);
  if (!pixels || planes.width <= 8 || planes.height <= 10) return false;
  box.Resize(planes.width - 8, planes.height - 10);
  for (int row = 0; row < box.height; ++row) {
    // The nearest row is taken; a 64-high picture in a 20-high box gives box row 5 the picture row
    // 64 x 5 / 20 = 16.
    const uint32_t* line = pixels + static_cast<size_t>(picture_height * row / box.height) *
                                        static_cast<size_t>(picture_width);
    for (int column = 0; column < box.width; ++column) {
      box.At(column, row) = static_cast<uint8_t>(line[picture_width * column / box.width]);
    }
  }
  box.x0 = 0;
  box.y0 = kTopMargin;
  return true;
}

// The box is copied into the grey plane at (x0 + shift, y0) and clipped at the right and bottom. A
// negative x cuts the box's left columns, while a negative y0 is moved up to 0 instead of being
// cut.
void PlaceBox(const GlyphBox& box, const GlyphPlanes& planes) {
  int x0 = box.x0 + planes.shift;
  int y0 = std::max(box.y0, 0);
  for (int row = 0; row < box.height && row + y0 < planes.height; ++row) {
    uint8_t* line = planes.grey + static_cast<size_t>(row + y0) * static_cast<size_t>(planes.width);
    for (int column = std::max(0, -x0); column < box.width && column + x0 < planes.width;
         ++column) {
      line[column + x0] = PlaneGrey(box.levels[static_cast<size_t>(row) * box.width + column]);
    }
  }
}

void DrawOutline(const GlyphPlanes& planes) {
  // The outline plane follows the grey plane directly in the same buffer.
  uint8_t* outline = planes.grey + static_cast<size_t>(planes.width) * planes.height;
  uint8_t* scratch = gScratchPlane.data();
  // Each of the four passes reads the previous result, so the halo spreads one pixel per pass.
  // BlurGlyphPlane never writes the border rows and columns, so they keep the zeros RenderInto
  // cleared them to.
  BlurGlyphPlane(planes.grey, scratch, planes.width, 512, planes.height);
  BlurGlyphPlane(scratch, outline, planes.width, 384, planes.height);
  BlurGlyphPlane(outline, scratch, planes.width, 384, planes.height);
  BlurGlyphPlane(scratch, outline, planes.width, 384, planes.height);
}

// Clears both planes and the scratch plane, then draws the character: its outline (or canvas
// output), a heart or gaiji picture in its place, the grey plane and the soft outline.
void RenderInto(uint16_t code, int size, const GlyphPlanes& planes) {
  size_t plane_bytes = static_cast<size_t>(planes.width) * static_cast<size_t>(planes.height);
  // Both planes are cleared together, and the scratch plane is reset to one plane's size for
  // DrawOutline.
  std::memset(planes.grey, 0, plane_bytes * 2);
  gScratchPlane.assign(plane_bytes, 0);
  int base_size = gFontMetrics.base_size;
  TFont font = MessageFont(size != 0 ? size : base_size);
  // For example, base size 24 gives a face adjustment of 3 for a sized glyph and 8 for an atlas
  // glyph.
  int face_adjust = size != 0 ? base_size / 8 : base_size / 3;

  GlyphBox box;
  bool drawn = gFontSettings.primitive != 0 ? RasterisePrimitive(font, code, planes, box)
                                            : RasteriseOutline(font, code, face_adjust, box);
  // The heart replaces the character only when the character itself produced a box and
  // gConfig[190] is not zero.
  if (drawn && gConfig[190] != 0 && code == kHeartCode) DrawHeart(box);
  // A gaiji character shows its picture even where the font has no glyph for its code.
  int gaiji = GaijiPictureOf(code);
  if (gaiji >= 0) drawn = DrawGaiji(gaiji, planes, box) || drawn;
  // When nothing was drawn, the planes stay cleared and the glyph is blank.
  if (!drawn) return;
  PlaceBox(box, planes);
  DrawOutline(planes);
}

}  // namespace

// The font is white, so the blue channel carries the coverage; its size is scaled for the screen's
// DPI and the character set is Shift JIS.
TFont MessageFont(int pixels) {
  TFont font;
  font.name = gFontSettings.name;
  font.size = ScaleToScreenDpi(pixels);
  font.color = 0xFFFFFF;
  font.bold = gFontSettings.bold != 0;
  font.charset = FontCharset::kShiftJis;
  return font;
}

// Size 0 renders into the code's atlas slot and marks it rendered. A stored atlas has no writable
// slot, so nothing is drawn for it. Any other size renders into the shared sized planes, shifted 2
// pixels right, replacing the previous sized glyph.
void RenderGlyph(uint16_t code, int size) {
  if (size < 0) return;
  if (size == 0) {
    int slot = FontAtlasSlot(code);
    uint8_t* planes = gFontAtlas.WritableSlot(slot);
    if (!planes) return;
    RenderInto(code, 0, {planes, gFontAtlas.CellWidth(), gFontAtlas.CellHeight(), 0});
    gFontAtlas.MarkRendered(slot);
    return;
  }
  int width = SizedGlyphWidth(size);
  int height = SizedGlyphHeight(size);
  // Only the part in use is cleared, by RenderInto.
  gSizedPlanes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 2);
  RenderInto(code, size, {gSizedPlanes.data(), width, height, 2});
}

const uint8_t* SizedGlyphPlanes() {
  return gSizedPlanes.data();
}

// This is used while saving: the cell is the caller's buffer, and the atlas bits are not touched.
// Slots whose code is 0 or not rendered get a zero-filled cell.
void RenderAtlasCell(uint16_t code, uint8_t* planes) {
  GlyphPlanes cell{planes, gFontAtlas.CellWidth(), gFontAtlas.CellHeight(), 0};
  if (IsAtlasRenderedCode(code)) {
    RenderInto(code, 0, cell);
  } else {
    std::memset(planes, 0, gFontAtlas.SlotBytes());
  }
}

// Levels 0..64 are scaled by 4: 16 gives 64 and 63 gives 252, while 64 and above give 255.
uint8_t PlaneGrey(int level) {
  if (level <= 0) return 0;
  if (level >= 64) return 255;
  return static_cast<uint8_t>(level * 4);
}

// The box is mapped onto the 64-pixel grid in tenths. Column 5 of a 20-wide box gives fx = 5 x 640
// / 20 = 160, so pixel 16 with fraction 0. The weights 20 - fx%10 - fy%10, fx%10 and fy%10 always
// sum to 20. They blend a pixel with its right and lower neighbours; the first byte of each 3-byte
// pixel is read, and any position off the picture counts as 0.
int SampleHeart(int column, int row, int box_width, int box_height) {
  if (box_width <= 0 || box_height <= 0) return 0;
  auto pixel = [](int x, int y) -> int {
    const HeartPicture& heart = gHeartPicture;
    if (x < 0 || y < 0 || x >= heart.width || y >= heart.height) return 0;
    return heart.pixels[(static_cast<size_t>(y) * heart.width + x) * 3];
  };
  int fx = column * kHeartSide * 10 / box_width;
  int fy = row * kHeartSide * 10 / box_height;
  int x = fx / 10;
  int y = fy / 10;
  return (pixel(x, y) * (20 - fx % 10 - fy % 10) + pixel(x + 1, y) * (fx % 10) +
          pixel(x, y + 1) * (fy % 10)) /
         20;
}

// This is a 3x3 kernel with centre weight 2, side weight 1 and corners halved before summing,
// written to the inner pixels only. The sum times scale is shifted right 11 bits and saturates at
// 255. A lone 255 pixel at scale 512 gives 127 at its place and 63 beside it.
void BlurGlyphPlane(const uint8_t* source, uint8_t* destination, int width, int scale, int height) {
  for (int row = 1; row < height - 1; ++row) {
    const uint8_t* above = source + static_cast<size_t>(row - 1) * width;
    const uint8_t* line = above + width;
    const uint8_t* below = line + width;
    uint8_t* out = destination + static_cast<size_t>(row) * width;
    for (int column = 1; column < width - 1; ++column) {
      int sum = above[column - 1] / 2 + above[column] + above[column + 1] / 2 + line[column - 1] +
                2 * line[column] + line[column + 1] + below[column - 1] / 2 + below[column] +
                below[column + 1] / 2;
      int s = scale * sum;
      out[column] = s < 0x80000 ? static_cast<uint8_t>(s >> 11) : 255;
    }
  }
}
