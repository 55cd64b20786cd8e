/*
 * Builds a window frame soft image of any size by cutting gTextWindowImages.parts_image into a 3 x
 * 3 grid of equal cells and copying them. Slicer holds the target image, the source image and the
 * cell size. BuildNineSliceFrame lays the middle first, then the edges, then the corners.
 */
#include "ui/window/nine_slice_frame.h"

#include "common/message_window.h"
#include "platform/soft_image.h"
#include "stage/images/soft_image_copy.h"

namespace {

// One cell of the parts grid, column and row 0..2.
struct Cell {
  int column;
  int row;
};

class Slicer {
 public:
  Slicer(int frame, int parts, int cell_width, int cell_height)
      : frame_(frame), parts_(parts), width_(cell_width), height_(cell_height) {}

  void Put(Cell cell, int x, int y) const {
    const int left = cell.column * width_;
    const int top = cell.row * height_;
    CopySoftImageRect(frame_, x, y, parts_, left, top, left + width_, top + height_);
  }
  // Along a row from x = cell width while x < end.
  void TileRow(Cell cell, int y, int end) const {
    for (int x = width_; x < end; x += width_) Put(cell, x, y);
  }
  // Down a column from y = cell height while y < end.
  void TileColumn(Cell cell, int x, int end) const {
    for (int y = height_; y < end; y += height_) Put(cell, x, y);
  }

 private:
  int frame_;
  int parts_;
  int width_;
  int height_;
};

}  // namespace

int BuildNineSliceFrame(int width, int height) {
  const int frame = MakeARGB8ColorSoftImage(width, height);
  if (frame == -1) return -1;
  // Starts fully transparent, so an unreadable parts picture leaves an empty frame.
  FillSoftImage(frame, 0, 0, 0, 0);
  const int parts = gTextWindowImages.parts_image;
  int parts_width = 0;
  int parts_height = 0;
  if (GetSoftImageSize(parts, &parts_width, &parts_height) != 0) return frame;
  const int pw = parts_width / 3;
  const int ph = parts_height / 3;
  // Parts under 3 pixels on a side give a zero-sized cell, and the frame stays transparent.
  if (pw == 0 || ph == 0) return frame;
  const Slicer slicer(frame, parts, pw, ph);
  // Example: width 100 and cell 16 give right 84. Middle tiles go at 16..80, and the one at 80
  // spills to 96; the right edge at 84, drawn later, covers that spill, and the corners likewise
  // cover edge tiles.
  const int right = width - pw;
  const int bottom = height - ph;
  for (int y = ph; y < bottom; y += ph) slicer.TileRow({1, 1}, y, right);
  slicer.TileRow({1, 0}, 0, right);
  slicer.TileRow({1, 2}, bottom, right);
  slicer.TileColumn({0, 1}, 0, bottom);
  slicer.TileColumn({2, 1}, right, bottom);
  slicer.Put({0, 0}, 0, 0);
  slicer.Put({2, 0}, right, 0);
  slicer.Put({0, 2}, 0, bottom);
  slicer.Put({2, 2}, right, bottom);
  return frame;
}
