/*
 * Tests DecodeImageFile on PNG with and without alpha, on JPEG made in memory with libjpeg, and on
 * BMP files built byte by byte. It also checks that damaged or unknown data is refused, and that
 * LoadSoftImage reads files through the installed file-op table. BmpLayout and Layout describe a
 * BMP's header fields, and MakeBmp writes the 14-byte file header, the info header, masks, palette
 * and the given raw rows. MakeJpeg encodes a solid colour. Decoded pixels are compared as
 * 0xAARRGGBB words, top row first.
 */
#include "platform/image_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "common/byte_writer.h"
#include "platform/file_ops.h"
#include "platform/png_writer.h"
#include "platform/soft_image.h"
#include "temp_dir.h"

namespace {

// Header fields for one hand-built BMP. The bit depth and compression go into the info header
// unchecked, so unsupported or mismatched files can be made on purpose.
struct BmpLayout {
  int width;
  int height;  // negative: rows stored top-down
  int bits;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;
  std::vector<uint32_t> masks;  // written after a 40-byte header, or inside a 56-byte one
  uint32_t headerSize = 40;
};

// Positional builder, so each case in the tables is one call.
BmpLayout Layout(int width, int height, int bits, uint32_t compression = 0,
                 std::vector<uint32_t> palette = {}, std::vector<uint32_t> masks = {},
                 uint32_t headerSize = 40) {
  return {width, height, bits, compression, std::move(palette), std::move(masks), headerSize};
}

std::vector<uint8_t> MakeBmp(const BmpLayout& layout, const std::vector<uint8_t>& rows) {
  ByteWriter out;
  // Masks count as bytes after the header only for the 40-byte header; a 56-byte header holds them
  // inside it.
  uint32_t masksAfter =
      layout.headerSize == 40 ? static_cast<uint32_t>(layout.masks.size()) * 4 : 0;
  // Pixel data starts after the 14-byte file header, the info header, any trailing masks and 4
  // bytes per palette entry. A 2-entry 8-bit file starts at 14 + 40 + 8 = 62.
  uint32_t offset =
      14 + layout.headerSize + masksAfter + static_cast<uint32_t>(layout.palette.size()) * 4;
  out.Text("BM");
  out.U32(offset + static_cast<uint32_t>(rows.size()));
  out.U32(0);
  out.U32(offset);
  out.U32(layout.headerSize);
  out.I32(layout.width);
  out.I32(layout.height);
  out.U16(1);
  out.U16(static_cast<uint16_t>(layout.bits));
  out.U32(layout.compression);
  // Image size and the two resolutions, all zero.
  out.Zeros(12);
  // Colours-used is the palette length, so the decoder knows how many entries follow.
  out.U32(static_cast<uint32_t>(layout.palette.size()));
  out.U32(0);
  // For a 56-byte header, the four masks fill header bytes 40 to 55.
  for (uint32_t mask : layout.masks) out.U32(mask);
  out.Zeros(14 + layout.headerSize - out.Size());
  for (uint32_t colour : layout.palette) out.U32(colour);
  out.Bytes(rows);
  return out.Take();
}

std::vector<uint8_t> MakeJpeg(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error manager must be set before jpeg_create_compress.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and sets size. It is copied into the vector and released
  // with std::free once compression is destroyed.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // High quality keeps the solid colour close; the test allows 3 levels.
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int x = 0; x < width; ++x) row[3 * x] = red, row[3 * x + 1] = green, row[3 * x + 2] = blue;
  // The same row is written for every scanline, giving a solid picture.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

TEST(ImageFile, PngKeepsAlphaAndPixels) {
  const uint32_t pixels[] = {0x80102030u, 0xFFFFFFFFu, 0x00000000u,
                             0xFF0000FFu, 0x7F7F7F7Fu, 0x01020304u};
  // 3x2 pixels with a 12-byte stride; true writes the alpha channel.
  std::vector<uint8_t> png = EncodePng({reinterpret_cast<const uint8_t*>(pixels), 3, 2, 12}, true);
  auto decoded = DecodeImageFile(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_TRUE(decoded->hasAlpha);
  // The PNG stores straight alpha, so colours come back exactly, transparent pixels included.
  EXPECT_EQ(decoded->pixels, std::vector<uint32_t>(std::begin(pixels), std::end(pixels)));
}

TEST(ImageFile, OpaquePngAndJpegReadAsOpaque) {
  const uint32_t pixels[] = {0x12102030u, 0x34FFFFFFu};
  // Written without alpha, the pixels come back with alpha 0xFF despite the source's 0x12 and 0x34
  // alpha bytes.
  auto png = DecodeImageFile(EncodePng({reinterpret_cast<const uint8_t*>(pixels), 2, 1, 8}));
  ASSERT_TRUE(png);
  EXPECT_FALSE(png->hasAlpha);
  EXPECT_EQ(png->pixels, (std::vector<uint32_t>{0xFF102030u, 0xFFFFFFFFu}));

  auto jpeg = DecodeImageFile(MakeJpeg(16, 8, 200, 100, 50));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 16);
  EXPECT_EQ(jpeg->height, 8);
  EXPECT_FALSE(jpeg->hasAlpha);
  // An interior pixel, (7, 5), checked within 3 levels for JPEG loss.
  uint32_t pixel = jpeg->pixels[5 * 16 + 7];
  EXPECT_EQ(pixel >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 200, 3);
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 100, 3);
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 50, 3);
}

TEST(ImageFile, BmpVariants) {
  struct Case {
    const char* name;
    BmpLayout layout;
    std::vector<uint8_t> rows;
    bool hasAlpha;
    std::vector<uint32_t> expected;  // 2x2, top row first
  };
  // In the 24-bit case, rows are padded to 4 bytes and stored bottom-up in BGR order, so the
  // second stored row, 7 8 9, is the top-left 0xFF090807. The palette's zero top bytes still
  // decode as opaque. 1-bit rows read the high bit first: 0x40 gives indices 0, 1. 16-bit data is
  // little-endian 5-5-5, so 0x7C00 is full red. The 56-byte header's alpha mask makes the bytes 1
  // 2 3 4 read as 0x04030201 with alpha.
  const Case cases[] = {
      {"24-bit bottom-up",
       Layout(2, 2, 24),
       {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0},
       false,
       {0xFF090807u, 0xFF0C0B0Au, 0xFF030201u, 0xFF060504u}},
      {"8-bit palette top-down",
       Layout(2, -2, 8, 0, {0x00112233u, 0x00445566u}),
       {0, 1, 0, 0, 1, 1, 0, 0},
       false,
       {0xFF112233u, 0xFF445566u, 0xFF445566u, 0xFF445566u}},
      {"1-bit",
       Layout(2, -2, 1, 0, {0x00000000u, 0x00FFFFFFu}),
       {0x40, 0, 0, 0, 0x80, 0, 0, 0},
       false,
       {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u}},
      {"16-bit 555",
       Layout(2, -2, 16),
       {0x00, 0x7C, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x00},
       false,
       {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFF000000u}},
      {"32-bit bitfields with alpha",
       Layout(2, -2, 32, 3, {}, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}, 56),
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       true,
       {0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du}},
  };
  for (const Case& c : cases) {
    auto decoded = DecodeImageFile(MakeBmp(c.layout, c.rows));
    ASSERT_TRUE(decoded) << c.name;
    EXPECT_EQ(decoded->hasAlpha, c.hasAlpha) << c.name;
    EXPECT_EQ(decoded->pixels, c.expected) << c.name;
  }
}

TEST(ImageFile, DamagedOrUnknownDataIsRefused) {
  // The valid 2x2 24-bit file, accepted last to show that each refusal comes from the damage.
  std::vector<uint8_t> good = MakeBmp(Layout(2, 2, 24), std::vector<uint8_t>(16, 1));
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  // Compression 1, which the decoder refuses.
  std::vector<uint8_t> rle = MakeBmp(Layout(2, 2, 8, 1, {0u}), std::vector<uint8_t>(8, 0));
  // A 100000-pixel-wide header with no row data.
  std::vector<uint8_t> huge = MakeBmp(Layout(100000, 1, 24), {});
  std::vector<uint8_t> png = EncodePng({reinterpret_cast<const uint8_t*>(good.data()), 2, 1, 8});
  png.resize(png.size() / 2);
  std::vector<uint8_t> jpeg = MakeJpeg(8, 8, 1, 2, 3);
  jpeg.resize(40);
  // Empty input, a lone 'B', a GIF signature, a BMP cut by one byte, RLE, an oversized header, and
  // PNG and JPEG data cut short.
  const std::vector<uint8_t> inputs[] = {{},  {'B'}, {'G', 'I', 'F', '8'}, truncated, rle, huge,
                                         png, jpeg};
  for (const auto& input : inputs) EXPECT_FALSE(DecodeImageFile(input)) << input.size();
  EXPECT_TRUE(DecodeImageFile(good));
}

TEST(ImageFile, LoadSoftImageReadsThroughTheFileTable) {
  TempDir dir;
  const uint32_t pixels[] = {0x80102030u, 0xFF405060u};
  auto path =
      dir.Write("a.png", EncodePng({reinterpret_cast<const uint8_t*>(pixels), 2, 1, 8}, true));
  int image = LoadSoftImage(path);
  ASSERT_NE(image, -1);
  int width = 0, height = 0;
  GetSoftImageSize(image, &width, &height);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  // The image keeps the PNG's straight-alpha pixels bit for bit, including the half-transparent
  // one.
  EXPECT_EQ(std::memcmp(GetImageAddressSoftImage(image), pixels, sizeof pixels), 0);

  EXPECT_EQ(LoadSoftImage((dir.Path() / "missing.png").string()), -1);
  // A file holding text instead of an image is refused.
  EXPECT_EQ(LoadSoftImage(dir.Write("bad.png", "not a picture").string()), -1);

  // Static, so the table outlives its use after SetFileOpTable. An open that returns 0 makes even
  // the file loaded above fail.
  static const FileOpTable kNothingOpens = [] {
    FileOpTable table = PlainFileOpTable();
    table.open = [](const char*) -> uint32_t { return 0; };
    return table;
  }();
  SetFileOpTable(&kNothingOpens);
  EXPECT_EQ(LoadSoftImage(path), -1);
  SetFileOpTable(nullptr);
}
