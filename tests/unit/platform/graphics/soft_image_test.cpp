/*
 * Exercises the handle-based soft image store: images are made in ARGB, XRGB or 8-bit palette
 * form, read and written through the address GetImageAddressSoftImage returns, filled, copied
 * between handles with clipping and format conversion, and invalidated by deletion or
 * InitSoftImage. Pixels of the 32-bit forms are read as 4-byte words at (y * width + x) * 4, so
 * these tests rely on rows packed without padding. Failures come back as -1 or nullptr and leave
 * output arguments as they were.
 */
#include "platform/soft_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Reads the 4-byte word at (x, y) of a 32-bit image; memcpy avoids reading through a cast pointer,
// and the index is built in size_t rather than int.
uint32_t PixelAt(int image, int x, int y) {
  int width = 0;
  GetSoftImageSize(image, &width, nullptr);
  const uint8_t* bytes = static_cast<const uint8_t*>(GetImageAddressSoftImage(image));
  uint32_t value;
  std::memcpy(&value, bytes + (static_cast<size_t>(y) * width + x) * 4, 4);
  return value;
}

// Writes one word in place the same way; meaningful only for ARGB and XRGB images.
void SetPixel(int image, int x, int y, uint32_t value) {
  int width = 0;
  GetSoftImageSize(image, &width, nullptr);
  uint8_t* bytes = static_cast<uint8_t*>(GetImageAddressSoftImage(image));
  std::memcpy(bytes + (static_cast<size_t>(y) * width + x) * 4, &value, 4);
}

}  // namespace

TEST(SoftImage, MadeImagesHaveTheirSizeAndStartingPixels) {
  int argb = MakeARGB8ColorSoftImage(3, 2);
  int xrgb = MakeXRGB8ColorSoftImage(3, 2);
  int pal = MakePAL8ColorSoftImage(5, 4);
  int width = 0, height = 0;
  ASSERT_EQ(GetSoftImageSize(pal, &width, &height), 0);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(PixelAt(argb, 2, 1), 0u);
  // A new ARGB image starts as all-zero transparent pixels, a new XRGB image as opaque black.
  EXPECT_EQ(PixelAt(xrgb, 2, 1), 0xFF000000u);
  const uint8_t* indices = static_cast<const uint8_t*>(GetImageAddressSoftImage(pal));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(indices[i], 0);
}

TEST(SoftImage, BadSizesMakeNothing) {
  // Zero, negative and oversized sides make both makers return -1, as does a square of 16384 a
  // side.
  const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {16385, 1}, {16384, 16384}};
  for (auto& size : sizes) {
    EXPECT_EQ(MakeARGB8ColorSoftImage(size[0], size[1]), -1) << size[0] << "x" << size[1];
    EXPECT_EQ(MakePAL8ColorSoftImage(size[0], size[1]), -1) << size[0] << "x" << size[1];
  }
}

TEST(SoftImage, FillStoresBlueGreenRedAlphaBytes) {
  int argb = MakeARGB8ColorSoftImage(2, 2);
  ASSERT_EQ(FillSoftImage(argb, 0x11, 0x22, 0x33, 0x44), 0);
  const uint8_t* bytes = static_cast<const uint8_t*>(GetImageAddressSoftImage(argb));
  // Bytes 12 to 15 are the last pixel (index 3 times 4), stored blue, green, red, alpha, the byte
  // order of a little-endian 0xAARRGGBB word.
  EXPECT_EQ(bytes[12], 0x33);
  EXPECT_EQ(bytes[13], 0x22);
  EXPECT_EQ(bytes[14], 0x11);
  EXPECT_EQ(bytes[15], 0x44);

  int xrgb = MakeXRGB8ColorSoftImage(2, 2);
  // Components are clamped (300 to 0xFF red, -5 to 0 green) and XRGB stores alpha 0xFF whatever is
  // passed, giving 0xFFFF0007.
  FillSoftImage(xrgb, 300, -5, 7, 0);
  EXPECT_EQ(PixelAt(xrgb, 1, 1), 0xFFFF0007u);
  EXPECT_EQ(FillSoftImage(MakePAL8ColorSoftImage(2, 2), 1, 2, 3, 4), -1);
}

TEST(SoftImage, BltClipsToBothImages) {
  struct Case {
    int srcX, srcY, w, h, destX, destY;
    std::set<std::pair<int, int>> written;  // destination pixels that receive the source
  };
  // Source 4x4 with pixel (x, y) = 0xFF000000 | y << 8 | x; destination 3x3.
  const Case cases[] = {
      {0, 0, 4, 4, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {0, 0, 2, 2, -1, -1, {{0, 0}}},
      {-1, 0, 2, 1, 0, 0, {{1, 0}}},
      {3, 3, 5, 5, 2, 2, {{2, 2}}},
      {0, 0, 2, 1, 2, 0, {{2, 0}}},
      {0, 0, 0, 3, 0, 0, {}},
      {0, 0, 3, 3, 3, 0, {}},
  };
  // Each source pixel encodes its own coordinates, so a destination pixel shows which source pixel
  // landed on it.
  int src = MakeARGB8ColorSoftImage(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(src, x, y, 0xFF000000u | y << 8 | x);
  for (const Case& c : cases) {
    int dest = MakeARGB8ColorSoftImage(3, 3);
    // Blue 0x77 with alpha 0 marks the pixels the blit must leave alone.
    FillSoftImage(dest, 0, 0, 0x77, 0);
    // Empty and fully clipped blits still return 0: clipping is not an error.
    ASSERT_EQ(BltSoftImage(c.srcX, c.srcY, c.w, c.h, src, c.destX, c.destY, dest), 0);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        uint32_t expected = 0x77u;
        if (c.written.count({x, y}))
          expected = 0xFF000000u | (y - c.destY + c.srcY) << 8 | (x - c.destX + c.srcX);
        EXPECT_EQ(PixelAt(dest, x, y), expected)
            << "case " << c.srcX << "," << c.srcY << " at " << x << "," << y;
      }
    }
  }
}

TEST(SoftImage, BltConvertsFormats) {
  int argb = MakeARGB8ColorSoftImage(2, 1);
  SetPixel(argb, 0, 0, 0x80112233u);
  SetPixel(argb, 1, 0, 0x00445566u);
  int xrgb = MakeXRGB8ColorSoftImage(2, 1);
  ASSERT_EQ(BltSoftImage(0, 0, 2, 1, argb, 0, 0, xrgb), 0);
  // ARGB into XRGB forces alpha to 0xFF, from 0x80 and from 0x00 alike.
  EXPECT_EQ(PixelAt(xrgb, 0, 0), 0xFF112233u);
  EXPECT_EQ(PixelAt(xrgb, 1, 0), 0xFF445566u);

  // An XRGB source reads as opaque whatever its alpha bytes hold.
  SetPixel(xrgb, 0, 0, 0x00ABCDEFu);
  int back = MakeARGB8ColorSoftImage(2, 1);
  BltSoftImage(0, 0, 2, 1, xrgb, 0, 0, back);
  EXPECT_EQ(PixelAt(back, 0, 0), 0xFFABCDEFu);

  int pal = MakePAL8ColorSoftImage(2, 1);
  ASSERT_EQ(SetPaletteSoftImage(pal, 9, 10, 20, 30, 40), 0);
  // The second pixel gets index 9; the first keeps index 0, whose entry was never set.
  static_cast<uint8_t*>(GetImageAddressSoftImage(pal))[1] = 9;
  BltSoftImage(0, 0, 2, 1, pal, 0, 0, back);
  EXPECT_EQ(PixelAt(back, 0, 0), 0u);
  // Entry 9 was set as red 10, green 20, blue 30, alpha 40, so it lands in ARGB as 0x280A141E; the
  // unset entry 0 lands as 0.
  EXPECT_EQ(PixelAt(back, 1, 0), 0x280A141Eu);
  BltSoftImage(0, 0, 2, 1, pal, 0, 0, xrgb);
  EXPECT_EQ(PixelAt(xrgb, 1, 0), 0xFF0A141Eu);

  int pal2 = MakePAL8ColorSoftImage(2, 1);
  // Palette into palette copies indices unchanged, while a 32-bit source into a palette image is
  // refused.
  EXPECT_EQ(BltSoftImage(0, 0, 2, 1, pal, 0, 0, pal2), 0);
  EXPECT_EQ(static_cast<uint8_t*>(GetImageAddressSoftImage(pal2))[1], 9);
  EXPECT_EQ(BltSoftImage(0, 0, 2, 1, argb, 0, 0, pal2), -1);
}

TEST(SoftImage, BltWithinOneImageHandlesOverlap) {
  int image = MakeARGB8ColorSoftImage(1, 4);
  for (int y = 0; y < 4; ++y) SetPixel(image, 0, y, y + 1);
  // Rows 0 to 2 are copied down onto rows 1 to 3 of the same image; copying top-down without care
  // would give 1, 1, 1, 1 instead of 1, 1, 2, 3.
  ASSERT_EQ(BltSoftImage(0, 0, 1, 3, image, 0, 1, image), 0);
  EXPECT_EQ(PixelAt(image, 0, 0), 1u);
  EXPECT_EQ(PixelAt(image, 0, 1), 1u);
  EXPECT_EQ(PixelAt(image, 0, 2), 2u);
  EXPECT_EQ(PixelAt(image, 0, 3), 3u);
}

TEST(SoftImage, PaletteCallsCheckTheirArguments) {
  int pal = MakePAL8ColorSoftImage(1, 1);
  // Indices outside 0 to 255, and non-palette images, are refused.
  EXPECT_EQ(SetPaletteSoftImage(pal, 256, 0, 0, 0, 0), -1);
  EXPECT_EQ(SetPaletteSoftImage(pal, -1, 0, 0, 0, 0), -1);
  EXPECT_EQ(SetPaletteSoftImage(MakeARGB8ColorSoftImage(1, 1), 0, 0, 0, 0, 0), -1);
}

TEST(SoftImage, DeletedAndStaleHandlesAreInert) {
  int kept = MakeARGB8ColorSoftImage(1, 1);
  int deleted = MakeARGB8ColorSoftImage(1, 1);
  ASSERT_EQ(DeleteSoftImage(deleted), 0);
  EXPECT_EQ(DeleteSoftImage(deleted), -1);
  // InitSoftImage invalidates every handle, including the still-live one, and each call on them
  // then fails without writing width.
  InitSoftImage();
  for (int handle : {-1, kept, deleted, 12345}) {
    int width = 99;
    EXPECT_EQ(GetSoftImageSize(handle, &width, nullptr), -1);
    EXPECT_EQ(width, 99);
    EXPECT_EQ(GetImageAddressSoftImage(handle), nullptr);
    EXPECT_EQ(FillSoftImage(handle, 0, 0, 0, 0), -1);
    EXPECT_EQ(BltSoftImage(0, 0, 1, 1, handle, 0, 0, handle), -1);
    EXPECT_EQ(DeleteSoftImage(handle), -1);
  }
  int fresh = MakeARGB8ColorSoftImage(1, 1);
  // The handle made after the reset differs from both handles issued before it.
  EXPECT_NE(fresh, kept);
  EXPECT_NE(fresh, deleted);
  EXPECT_EQ(GetSoftImageSize(kept, nullptr, nullptr), -1);
}

TEST(SoftImage, PixelWordsOnlyForThirtyTwoBitImages) {
  int argb = MakeARGB8ColorSoftImage(3, 2);
  int width = 0, height = 0;
  uint32_t* pixels = GetSoftImagePixels(argb, &width, &height);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  // Index 5 is (2, 1) in a 3-wide image (1 times 3 plus 2); the byte read sees the write, so both
  // views share storage.
  pixels[5] = 0x80402010u;
  EXPECT_EQ(PixelAt(argb, 2, 1), 0x80402010u);

  int pal = MakePAL8ColorSoftImage(3, 2);
  width = height = -7;
  // Palette and invalid handles give nullptr and leave width and height at -7.
  EXPECT_EQ(GetSoftImagePixels(pal, &width, &height), nullptr);
  EXPECT_EQ(GetSoftImagePixels(-1, &width, &height), nullptr);
  EXPECT_EQ(width, -7);
}
