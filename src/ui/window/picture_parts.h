#pragma once

#include <cstdint>
#include <vector>

#include "common/image_pair.h"
#include "ui/definitions/system_definitions.h"

// A screen-size picture of which a screen only ever draws a few rectangles (lit buttons, tabs,
// slider bars), kept as those rectangles alone: each a picture and graph of its own, cut out once.
// Drawing a rectangle from the parts gives the pixels drawing it from the whole picture gives.

struct PictureParts {
  // The size of the picture the parts were cut from; 0 when there was none.
  int32_t width = 0;
  int32_t height = 0;
  struct Piece {
    DefinedRect rect;  // inside the picture; right and bottom outside it
    ImagePair pair;
  };
  std::vector<Piece> pieces;

  bool Present() const { return width > 0; }
};

// Cuts the rectangles (each clipped to the picture; one that holds no pixel of it is left out)
// out of `picture`, without graphs; rectangles that together cover more than the picture give
// one part, the whole. With a readable `under`, the picture cut from is `picture`
// laid at (0, 0) over an opaque copy of `under`, of under's size, as BlendOverOpaque makes it.
// What the parts held before is freed; `picture` itself is left alone.
void CutPictureParts(PictureParts& parts, int picture, const std::vector<DefinedRect>& rects,
                     int under = -1);
void FreePictureParts(PictureParts& parts);
// The graphs of every part made again from their pictures.
void RemakePartGraphs(PictureParts& parts);
// As DrawRectGraph(x, y, src_x, src_y, width, height, graph of the whole picture, 1), for a
// rectangle that, clipped to the picture, lies inside one of the rectangles cut; nothing else.
void DrawPicturePart(const PictureParts& parts, int32_t x, int32_t y, int32_t src_x, int32_t src_y,
                     int32_t width, int32_t height);
