/*
 * Cuts a picture into pieces that cover only the rectangles that will be drawn, and draws a source
 * rectangle from a piece that holds all of it. CutPictureParts clips the rectangles to the picture
 * and drops any that lie inside another. Given a scene image underneath, each piece is that scene
 * made opaque with the picture blended over it; otherwise each piece is a plain copy.
 * DrawPicturePart clips as DrawRectGraph does and uses the first piece that holds the whole
 * source. RemakePartGraphs rebuilds the graphs and FreePictureParts frees everything.
 */
#include "ui/window/picture_parts.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/draw.h"
#include "platform/soft_image.h"
#include "stage/images/soft_image_blend.h"
#include "ui/window/system_picture.h"

namespace {

int64_t Area(const DefinedRect& rect) {
  return (int64_t{rect.right} - rect.left) * (int64_t{rect.bottom} - rect.top);
}

// The rectangle's part inside a width x height picture; empty when it holds no pixel of it.
DefinedRect Clip(const DefinedRect& rect, int32_t width, int32_t height) {
  const DefinedRect inside = {std::max(rect.left, 0), std::max(rect.top, 0),
                              std::min(rect.right, width), std::min(rect.bottom, height)};
  if (inside.right <= inside.left || inside.bottom <= inside.top) return {};
  return inside;
}

bool Holds(const DefinedRect& outer, const DefinedRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The rectangles inside the picture, one inside another kept once; the whole picture when cutting
// them would cost more.
std::vector<DefinedRect> PiecesOf(const std::vector<DefinedRect>& rects, int32_t width,
                                  int32_t height) {
  std::vector<DefinedRect> pieces;
  int64_t area = 0;
  for (const DefinedRect& rect : rects) {
    const DefinedRect inside = Clip(rect, width, height);
    // Rectangles clipped away entirely are skipped.
    if (Area(inside) == 0) continue;
    // A rectangle already inside a piece adds nothing.
    if (std::any_of(pieces.begin(), pieces.end(),
                    [&](const DefinedRect& piece) { return Holds(piece, inside); })) {
      continue;
    }
    // Pieces inside the new rectangle are dropped and their area taken back out of the total.
    std::erase_if(pieces, [&](const DefinedRect& piece) {
      if (!Holds(inside, piece)) return false;
      area -= Area(piece);
      return true;
    });
    pieces.push_back(inside);
    area += Area(inside);
  }
  // The sum counts partly overlapping pieces twice. Once it reaches the picture's area (for
  // example 307200 for 640 x 480), one whole-picture piece is used instead.
  if (area >= int64_t{width} * height) return {{0, 0, width, height}};
  return pieces;
}

// The rectangle of `under` made opaque, with the picture blended over it where it reaches.
int CutOverOpaque(const DefinedRect& rect, const uint32_t* scene, int32_t scene_width,
                  int picture) {
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  const int piece = MakeARGB8ColorSoftImage(width, height);
  uint32_t* pixels = GetSoftImagePixels(piece, nullptr, nullptr);
  // Without pixels, the new image is returned unfilled.
  if (!pixels) return piece;
  for (int32_t row = 0; row < height; ++row) {
    const uint32_t* from = scene + static_cast<size_t>(rect.top + row) * scene_width + rect.left;
    uint32_t* to = pixels + static_cast<size_t>(row) * width;
    // Alpha is forced to 255, keeping the scene's colour.
    for (int32_t i = 0; i < width; ++i) to[i] = from[i] | 0xFF000000u;
  }
  // The negative offset lines the picture's rectangle up with the piece's origin.
  BlendSoftImage(piece, -rect.left, -rect.top, picture);
  return piece;
}

int CutOut(const DefinedRect& rect, int picture) {
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  const int piece = MakeARGB8ColorSoftImage(width, height);
  BltSoftImage(rect.left, rect.top, width, height, picture, 0, 0, piece);
  return piece;
}

}  // namespace

void CutPictureParts(PictureParts& parts, int picture, const std::vector<DefinedRect>& rects,
                     int under) {
  FreePictureParts(parts);
  int width = 0, height = 0;
  // The parts take the scene's size when there is one. Otherwise they take the picture's size, and
  // a failure there leaves them empty.
  const uint32_t* scene = ReadSoftImagePixels(under, &width, &height);
  if (!scene && GetSoftImageSize(picture, &width, &height) != 0) return;
  parts.width = width;
  parts.height = height;
  for (const DefinedRect& rect : PiecesOf(rects, width, height)) {
    PictureParts::Piece piece{rect, {}};
    // Each piece is a new image that the parts own until FreePictureParts.
    piece.pair.image = scene ? CutOverOpaque(rect, scene, width, picture) : CutOut(rect, picture);
    parts.pieces.push_back(piece);
  }
}

void FreePictureParts(PictureParts& parts) {
  for (PictureParts::Piece& piece : parts.pieces) FreeImagePair(piece.pair);
  // Resets the width, height and pieces after freeing each piece's image.
  parts = {};
}

void RemakePartGraphs(PictureParts& parts) {
  for (PictureParts::Piece& piece : parts.pieces) RemakeGraph(piece.pair);
}

void DrawPicturePart(const PictureParts& parts, int32_t x, int32_t y, int32_t src_x, int32_t src_y,
                     int32_t width, int32_t height) {
  // DrawRectGraph's clipping: a source rectangle cut at the picture's left or top edge moves its
  // destination with it.
  int64_t dx = x, dy = y, sx = src_x, sy = src_y, w = width, h = height;
  if (sx < 0) dx -= sx, w += sx, sx = 0;
  if (sy < 0) dy -= sy, h += sy, sy = 0;
  // Cut at the picture's right and bottom edges.
  w = std::min<int64_t>(w, parts.width - sx);
  h = std::min<int64_t>(h, parts.height - sy);
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (w <= 0 || h <= 0 || dx > kMax || dy > kMax) return;  // past the right or bottom: unseen
  for (const PictureParts::Piece& piece : parts.pieces) {
    const DefinedRect& r = piece.rect;
    // Only a piece that holds the whole source rectangle is drawn from.
    if (sx < r.left || sy < r.top || sx + w > r.right || sy + h > r.bottom) continue;
    // The source is taken relative to the piece's own corner.
    DrawRectGraph(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx - r.left),
                  static_cast<int>(sy - r.top), static_cast<int>(w), static_cast<int>(h),
                  piece.pair.graph, 1);
    return;
  }
}
