#pragma once

// Copies between soft images. Whole copies go through the library's blit, which clips to both
// images and converts formats; a -1 or deleted handle copies nothing.

// A new XRGB image (no alpha channel) of src's size holding src; the caller owns it. -1 when src
// cannot be read.
int DuplicateSoftImage(int src);

// The whole of src with its top-left corner at (x, y) of dst.
void CopySoftImage(int dst, int x, int y, int src);

// The rectangle [left, right) x [top, bottom) of src with its top-left corner at (x, y) of dst.
void CopySoftImageRect(int dst, int x, int y, int src, int left, int top, int right, int bottom);

// The whole of src in grey at (x, y) of dst, clipped to dst: blue, green and red := (blue + green
// + red) / 3 of the source pixel, the destination's alpha kept. 32-bit images only; 1 when either
// image cannot be read, else 0.
int CopySoftImageGray(int dst, int x, int y, int src);
