/*
 * Checks that PNG encoding survives decoding: the drawn back buffer written to a file decodes
 * opaque with the same pixels, an explicit alpha request keeps per-pixel alpha, and a null view, a
 * short row and an unwritable path all fail.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "draw_test_support.h"
#include "platform/draw.h"
#include "platform/image_file.h"
#include "temp_dir.h"

TEST(PngWriter, BackBufferRoundTripsThroughAFile) {
  PaintScreen(5, 3, 0x102030);
  DrawBox(1, 1, 4, 2, 0xFFA0B0C0u, 1);
  TempDir dir;
  std::string path = (dir.Path() / "frame.png").string();
  ASSERT_TRUE(WritePng(path, GetBackBufferView()));
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  auto decoded = DecodeImageFile(bytes);
  ASSERT_TRUE(decoded);
  // Written from the back buffer, the file carries no alpha, even where the box colour held 0xFF
  // alpha.
  EXPECT_FALSE(decoded->hasAlpha);
  ASSERT_EQ(decoded->width, 5);
  ASSERT_EQ(decoded->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded->pixels[y * 5 + x], ScreenPixel(x, y));
}

TEST(PngWriter, KeepsAlphaWhenAskedAndRefusesBadViews) {
  const uint32_t pixels[] = {0x00000000u, 0x7F102030u};
  auto decoded =
      DecodeImageFile(EncodePng({reinterpret_cast<const uint8_t*>(pixels), 2, 1, 8}, true));
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->hasAlpha);
  EXPECT_EQ(decoded->pixels, (std::vector<uint32_t>{0x00000000u, 0x7F102030u}));
  EXPECT_TRUE(EncodePng({nullptr, 2, 1, 8}).empty());
  // The same two pixels with 4 in the last field, half of the 8 bytes two 4-byte pixels take, are
  // refused and encode to no bytes.
  EXPECT_TRUE(EncodePng({reinterpret_cast<const uint8_t*>(pixels), 2, 1, 4}).empty());
  EXPECT_FALSE(
      WritePng("/nonexistent-folder/x.png", {reinterpret_cast<const uint8_t*>(pixels), 2, 1, 8}));
}
