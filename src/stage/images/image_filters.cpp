/*
 * Tints or inverts a soft image's 32-bit pixels in place, reading them as 0xAARRGGBB and carrying
 * each alpha byte through unchanged. TintSoftImage splits the cell value into a mode and a colour
 * and passes every pixel to either the grey routine or the per-channel routine.
 */
#include "stage/images/image_filters.h"

#include <cstddef>

#include "platform/soft_image.h"

namespace {

struct Tint {
  uint32_t red, green, blue;
};

// Each channel arrives below 256, since x times 255 >> 8 is at most 254, so no channel spills into
// its neighbour.
uint32_t Channels(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha | red << 16 | green << 8 | blue;
}

void TintGrey(uint32_t* pixels, size_t count, Tint tint) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t pixel = pixels[i];
    // Grey is the mean of the three channels: 90, 60 and 30 give 60, and a tint red of 255 then
    // makes red (60 x 255) >> 8 = 59.
    uint32_t grey = ((pixel & 0xFFu) + ((pixel >> 8) & 0xFFu) + ((pixel >> 16) & 0xFFu)) / 3;
    pixels[i] = Channels(pixel & 0xFF000000u, (grey * tint.red) >> 8, (grey * tint.green) >> 8,
                         (grey * tint.blue) >> 8);
  }
}

void ScaleChannels(uint32_t* pixels, size_t count, Tint tint) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t pixel = pixels[i];
    pixels[i] =
        Channels(pixel & 0xFF000000u, (((pixel >> 16) & 0xFFu) * tint.red) >> 8,
                 (((pixel >> 8) & 0xFFu) * tint.green) >> 8, ((pixel & 0xFFu) * tint.blue) >> 8);
  }
}

size_t PixelCount(int width, int height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

void TintSoftImage(int image, int32_t tint) {
  int width = 0, height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return;
  uint32_t value = static_cast<uint32_t>(tint);
  Tint colour{(value >> 16) & 0xFFu, (value >> 8) & 0xFFu, value & 0xFFu};
  switch ((value >> 24) & 7) {
    case 0:
      TintGrey(pixels, PixelCount(width, height), colour);
      break;
    case 1:
      ScaleChannels(pixels, PixelCount(width, height), colour);
      break;
    default:
      break;
  }
}

void InvertSoftImage(int image) {
  int width = 0, height = 0;
  uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return;
  size_t count = PixelCount(width, height);
  // XOR with 0x00FFFFFF flips the three colour bytes and leaves alpha as it is.
  for (size_t i = 0; i < count; ++i) pixels[i] ^= 0x00FFFFFFu;
}
