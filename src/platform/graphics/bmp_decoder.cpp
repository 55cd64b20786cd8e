/*
 * Decodes a BMP file into 32-bit ARGB pixels stored top row first. DecodeBmp checks the signature
 * and the pixel offset; ReadLayout fills a BmpLayout from the 12-byte core header or an info
 * header of 40 bytes or more, with its bit masks and palette. SupportedLayout then rejects sizes
 * and depth and compression pairs the decoder cannot read, and fills default masks for
 * uncompressed 16 and 32 bits. Each stored row is taken from the padded pixel data, bottom-up
 * unless the height was negative, and PixelAt turns each pixel into ARGB through the palette, the
 * raw bytes or the masked channels.
 */
#include <algorithm>
#include <bit>
#include <vector>

#include "common/byte_reader.h"
#include "platform/graphics/soft_image_store.h"
#include "platform/image_file.h"

namespace {

// BMP compression values: uncompressed, and pixels split by channel bit masks.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = kBiRgb;
  // A zero alpha mask means the picture has no alpha.
  uint32_t masks[4] = {};  // red, green, blue, alpha
  std::vector<uint32_t> palette;
};

// A channel under a bit mask, scaled to 0..255.
struct MaskedChannel {
  uint32_t mask;
  int shift;
  // The mask shifted down: the largest raw value the channel can hold.
  uint32_t maximum;

  // The guards keep countr_zero off a zero mask, which would give a shift of 32; a zero maximum
  // then marks the channel absent.
  explicit MaskedChannel(uint32_t m)
      : mask(m), shift(m ? std::countr_zero(m) : 0), maximum(m ? (m >> std::countr_zero(m)) : 0) {}

  uint32_t Read(uint32_t value, uint32_t absent) const {
    if (maximum == 0) return absent;
    // Widened to 64 bits so large masks cannot overflow. Example: mask 0x7C00 has maximum 31, so
    // raw 31 gives 255 and raw 16 gives 16 x 255 / 31 = 131.
    return static_cast<uint32_t>(uint64_t{(value & mask) >> shift} * 255 / maximum);
  }
};

bool ReadPalette(ByteReader& in, BmpLayout& layout, uint32_t colours, size_t entrySize) {
  // Depths above 8 bits have no palette.
  if (layout.bitCount > 8) return true;
  uint32_t most = 1u << layout.bitCount;
  // A count of 0 or more than the depth can index means a full table of 2^bitCount entries.
  if (colours == 0 || colours > most) colours = most;
  // The table always holds 2^bitCount entries, so every index a pixel can carry is valid; unread
  // entries stay opaque black.
  layout.palette.assign(most, 0xFF000000u);
  for (uint32_t i = 0; i < colours; ++i) {
    auto entry = in.Bytes(entrySize);
    if (!entry) return false;
    // Entries are stored blue, green, red; alpha is forced opaque.
    layout.palette[i] =
        0xFF000000u | uint32_t{(*entry)[2]} << 16 | uint32_t{(*entry)[1]} << 8 | (*entry)[0];
  }
  return true;
}

bool ReadLayout(ByteReader& in, BmpLayout& layout) {
  auto headerSize = in.U32();
  if (!headerSize) return false;
  // The 12-byte core header has unsigned 16-bit sizes, no compression and 3-byte palette entries,
  // and is always bottom-up.
  if (*headerSize == 12) {
    auto width = in.U16(), height = in.U16(), planes = in.U16(), bits = in.U16();
    if (!width || !height || !planes || !bits) return false;
    layout.width = *width;
    layout.height = *height;
    layout.bitCount = *bits;
    return ReadPalette(in, layout, 0, 3);
  }
  if (*headerSize < 40) return false;
  size_t headerStart = in.Position() - 4;
  auto width = in.I32(), height = in.I32();
  auto planes = in.U16(), bits = in.U16();
  auto compression = in.U32();
  // The 12 bytes skipped are the image size and the two resolutions; then come the colour count
  // and the important-colour count.
  if (!width || !height || !planes || !bits || !compression || !in.Skip(12)) return false;
  auto colours = in.U32();
  if (!colours || !in.Skip(4)) return false;
  // INT32_MIN has no positive counterpart to flip to.
  if (*height == INT32_MIN) return false;
  layout.width = *width;
  layout.topDown = *height < 0;
  layout.height = layout.topDown ? -*height : *height;
  layout.bitCount = *bits;
  layout.compression = *compression;
  if (layout.compression == kBiBitfields) {
    int maskCount = *headerSize >= 56 ? 4 : 3;
    for (int i = 0; i < maskCount; ++i) {
      auto mask = in.U32();
      if (!mask) return false;
      layout.masks[i] = *mask;
    }
  }
  // Seeks past the header, or past masks read just after a 40-byte header: there the position is
  // 52 bytes in, so the palette is read after the masks.
  if (!in.Seek(headerStart + std::max<size_t>(*headerSize, in.Position() - headerStart)))
    return false;
  return ReadPalette(in, layout, *colours, 4);
}

bool SupportedLayout(BmpLayout& layout) {
  if (!IsAcceptedImageSize(layout.width, layout.height)) return false;
  switch (layout.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      return layout.compression == kBiRgb;
    case 16:
      if (layout.compression == kBiRgb) {
        // Default 16-bit layout: five bits each of red, green and blue.
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
        return true;
      }
      return layout.compression == kBiBitfields;
    case 32:
      if (layout.compression == kBiRgb) {
        // With no alpha mask, the top byte of a 32-bit pixel is ignored and the pixel is opaque.
        layout.masks[0] = 0xFF0000, layout.masks[1] = 0xFF00, layout.masks[2] = 0xFF;
        return true;
      }
      return layout.compression == kBiBitfields;
    default:
      return false;
  }
}

uint32_t PixelAt(std::span<const uint8_t> row, int x, const BmpLayout& layout,
                 const MaskedChannel (&channels)[4]) {
  switch (layout.bitCount) {
    case 1:
      // The most significant bit is the leftmost pixel.
      return layout.palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
      // The high nibble is the left pixel.
      return layout.palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8:
      return layout.palette[row[x]];
    case 24:
      return 0xFF000000u | uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 |
             row[3 * x];
    default: {
      uint32_t value = layout.bitCount == 16
                           ? uint32_t{row[2 * x]} | uint32_t{row[2 * x + 1]} << 8
                           : uint32_t{row[4 * x]} | uint32_t{row[4 * x + 1]} << 8 |
                                 uint32_t{row[4 * x + 2]} << 16 | uint32_t{row[4 * x + 3]} << 24;
      // An absent alpha channel reads as 255, an absent colour channel as 0.
      return channels[3].Read(value, 255) << 24 | channels[0].Read(value, 0) << 16 |
             channels[1].Read(value, 0) << 8 | channels[2].Read(value, 0);
    }
  }
}

}  // namespace

std::optional<DecodedImage> DecodeBmp(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  auto magic = in.U16();
  // The 8 bytes skipped are the file size and two reserved fields.
  if (!magic || *magic != 0x4D42 || !in.Skip(8)) return std::nullopt;
  auto pixelOffset = in.U32();
  BmpLayout layout;
  if (!pixelOffset || !ReadLayout(in, layout) || !SupportedLayout(layout)) return std::nullopt;

  // Rows are padded to 4 bytes; width 3 at 24 bits takes 72 bits, rounded up to 12 bytes.
  size_t stride = (static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
  ByteReader pixels(bytes, *pixelOffset);
  // Rejects an offset that the reader did not reach.
  if (pixels.Position() != *pixelOffset) return std::nullopt;
  // Every row must be present in full.
  auto data = pixels.Bytes(stride * layout.height);
  if (!data) return std::nullopt;

  const MaskedChannel channels[4] = {MaskedChannel(layout.masks[0]), MaskedChannel(layout.masks[1]),
                                     MaskedChannel(layout.masks[2]),
                                     MaskedChannel(layout.masks[3])};
  DecodedImage out;
  out.width = layout.width;
  out.height = layout.height;
  out.hasAlpha = layout.masks[3] != 0;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Bottom-up files store the last output row first.
    int stored = layout.topDown ? y : out.height - 1 - y;
    auto row = data->subspan(stride * stored, stride);
    uint32_t* target = &out.pixels[static_cast<size_t>(y) * out.width];
    for (int x = 0; x < out.width; ++x) target[x] = PixelAt(row, x, layout, channels);
  }
  return out;
}
