#pragma once

#include <cstdint>
#include <string>

// Soft images: pictures in memory that engine code edits directly. 32-bit images hold 4 bytes per
// pixel in the order blue, green, red, alpha, rows one after the other (pitch = width x 4); an
// XRGB image ignores its alpha byte and reads as opaque. A PAL8 image holds one palette index per
// byte (pitch = width) and a 256-entry palette. Handles follow the platform rule: -1 is none, a
// deleted or never-made handle is inert, and values are never reused within a run.

// A new image of the size, every pixel (0, 0, 0, 0) (XRGB: black; PAL8: index 0); -1 for a bad or
// too large size.
int MakeARGB8ColorSoftImage(int width, int height);
int MakeXRGB8ColorSoftImage(int width, int height);
int MakePAL8ColorSoftImage(int width, int height);

// 0, or -1 for a bad handle, an image that is not PAL8 or an index outside 0..255.
int SetPaletteSoftImage(int image, int index, int red, int green, int blue, int alpha);

// The first byte of the pixel memory, or nullptr for a bad handle.
void* GetImageAddressSoftImage(int image);

// 0 with the size, or -1 (size untouched) for a bad handle.
int GetSoftImageSize(int image, int* width, int* height);

// The pixel words (0xAARRGGBB) of a 32-bit image with its size, for engine code that writes
// pixels; nullptr (size untouched) for a bad handle or a PAL8 image, which holds bytes.
uint32_t* GetSoftImagePixels(int image, int* width, int* height);
// The same for reading only: graphs made from the image go on sharing its pixels rather than
// taking copies of their own. The pointer stays valid until the image is deleted.
const uint32_t* ReadSoftImagePixels(int image, int* width, int* height);

// Every pixel of a 32-bit image := the colour (channels clamped to 0..255; an XRGB image keeps
// alpha 255). -1 for a bad handle or a PAL8 image.
int FillSoftImage(int image, int red, int green, int blue, int alpha);

// Copies the srcWidth x srcHeight rectangle at (srcX, srcY) of src to (destX, destY) of dest,
// clipped to both images, converting the format: XRGB and palette sources give their colours,
// XRGB destinations get alpha 255. A PAL8 destination takes only a PAL8 source (else -1).
int BltSoftImage(int srcX, int srcY, int srcWidth, int srcHeight, int src, int destX, int destY,
                 int dest);

int DeleteSoftImage(int image);  // 0, or -1 for a handle that names nothing
int InitSoftImage();             // deletes every soft image
// How many soft images live now, for tests that look for leaks.
int LiveSoftImageCount();
// The most pixels the live soft images held at once since the last reset (the start, or the
// pixels they hold at the reset), for tests that look at what a step holds while it works.
int64_t PeakSoftImagePixels();
void ResetPeakSoftImagePixels();

// A PNG, JPEG or BMP picture read through the file-operation table, as a new 32-bit image (ARGB
// when the file has alpha, else XRGB). -1 when it cannot be read or decoded.
int LoadSoftImage(const std::string& path);
