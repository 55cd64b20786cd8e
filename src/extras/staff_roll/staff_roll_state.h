#pragma once

#include <array>
#include <cstdint>

#include "common/image_pair.h"

// The staff roll's state (scene 7): text lines rising over two cross-fading backgrounds.

// A line of the roll: its picture, drawn at (x, y) of the game screen. An empty slot holds -1
// handles.
struct StaffRollLine : ImagePair {
  int32_t x = 0;
  int32_t y = 0;
  int32_t alpha = 0;
};

// A background layer: a picture of the image cache, held while the layer shows it.
struct StaffRollLayer : ImagePair {
  int32_t alpha = 0;  // 0..255
};

struct StaffRoll {
  static constexpr int kMaxLines = 100;

  int32_t x = 0;         // centre x of the lines
  int32_t interval = 0;  // tenths of a millisecond between requests for a line
  int32_t line_height = 0;
  int32_t timer = 0;  // tenths of a millisecond since the last request
  std::array<StaffRollLine, kMaxLines> ring;
  int32_t ring_size = 0;
  int32_t position = 0;  // slot of the newest line
  std::array<StaffRollLayer, 2> layers;
  int32_t active = 0;  // the layer fading in
  int32_t fast = 0;
  int32_t frozen = 0;
  int32_t closing = 0;  // 0 while the roll runs, else the drawn frames of the closing fade from 1
};

inline StaffRoll gStaffRoll;

// Deletes a line's picture and empties its slot.
void DeleteStaffRollLine(StaffRollLine& line);
// Every line and both layers emptied: the lines' pictures and the layers' graphs deleted, the
// layers' cache pictures released.
void DeleteStaffRollPictures();
