#pragma once

#include <cstdint>

// The picture the next present shows: rows of B,G,R,A bytes. The graphics half of the platform
// owns it; the window backends read it when they present and when they take screenshots.
struct PixelView {
  const uint8_t* pixels;
  int width;
  int height;
  int pitch;  // bytes per row
};

// Rasterises the draws that wait first.
PixelView GetBackBufferView();
// Moves on whenever the back buffer's pixels may have changed, so that a present can tell an
// unchanged picture without comparing it.
uint64_t BackBufferGeneration();

// The graphics mode decides the back buffer's size; setting the mode resizes it (cleared to black).
void ResizeBackBuffer(int width, int height);
