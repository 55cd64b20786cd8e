#pragma once

#include <cstdint>
#include <vector>

// The picture drawn for the character 0x819F when the record asks for it (gConfig cell 190). It
// ships with the engine as data/heart.png.
struct HeartPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // 24 bits per pixel, bytes B, G, R, rows from the top
};
inline HeartPicture gHeartPicture;

// False, leaving the picture empty, when the file is missing or not a usable picture.
bool LoadHeartPicture();
