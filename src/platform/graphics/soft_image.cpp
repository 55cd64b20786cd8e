/*
 * Keeps software images in a handle table, each holding its width, height and format plus either
 * 8-bit palette indices or 32-bit 0xAARRGGBB words, and creates, loads, fills, blits and deletes
 * them by handle. Each function looks its handle up through FindSoftImage and returns -1 or
 * nullptr when the handle names nothing. Writes to 32-bit words go through WritablePixels first,
 * so graphs sharing those words keep their old contents. Adding and deleting images moves a live
 * pixel count, and the highest value it reaches is kept until ResetPeakSoftImagePixels.
 */
#include "platform/soft_image.h"

#include <algorithm>
#include <cstring>

#include "platform/blit_clip.h"
#include "platform/file_ops.h"
#include "platform/graphics/graph_store.h"
#include "platform/graphics/soft_image_store.h"
#include "platform/image_file.h"
#include "platform/system/handle_table.h"

namespace {

HandleTable<SoftImageRecord> gSoftImages{HandleKind::kSoftImage};
// Width x height summed over the images in the table; gPeakPixels below is its high-water mark.
int64_t gLivePixels = 0;
int64_t gPeakPixels = 0;

// Multiplied in 64 bits, so the product cannot overflow int for any int sides.
int64_t PixelsOf(const SoftImageRecord& image) {
  return int64_t{image.width} * image.height;
}

// The pixels are counted before the record is moved into the table, and the peak rises whenever
// the live count passes it.
int AddSoftImage(SoftImageRecord image) {
  gLivePixels += PixelsOf(image);
  gPeakPixels = std::max(gPeakPixels, gLivePixels);
  return gSoftImages.Add(std::move(image));
}

int MakeSoftImage(int width, int height, SoftImageFormat format) {
  // A rejected size gives -1 and leaves the counters untouched.
  if (!IsAcceptedImageSize(width, height)) return -1;
  SoftImageRecord image;
  image.width = width;
  image.height = height;
  image.format = format;
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (format == SoftImageFormat::kPal8) {
    image.indices.resize(count);
  } else if (format == SoftImageFormat::kXrgb8) {
    // XRGB words start as opaque black, so their alpha reads 255 from the start.
    image.words->assign(count, 0xFF000000u);
  } else {
    image.words->resize(count);
  }
  return AddSoftImage(std::move(image));
}

// Out-of-range channels saturate: 300 becomes 255 and -4 becomes 0.
uint8_t ClampChannel(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Copies a rectangle already clipped to both images, one row at a time. A PAL8 destination takes
// raw indices, so it needs a PAL8 source. Equal 32-bit formats copy their words as bytes, and
// mixed formats convert each pixel through ColourAt.
void CopyRows(const SoftImageRecord& src, int srcX, int srcY, SoftImageRecord& dest, int destX,
              int destY, int width, int height) {
  // Detached once before the loop, so every row is written into words that dest alone owns.
  PixelWords* to_words = dest.format == SoftImageFormat::kPal8 ? nullptr : &WritablePixels(dest);
  for (int row = 0; row < height; ++row) {
    // Row-major offsets: pixel (srcX, srcY + row) lies at (srcY + row) x width + srcX.
    size_t from = static_cast<size_t>(srcY + row) * src.width + srcX;
    size_t to = static_cast<size_t>(destY + row) * dest.width + destX;
    if (dest.format == SoftImageFormat::kPal8) {
      std::memmove(&dest.indices[to], &src.indices[from], static_cast<size_t>(width));
    } else if (src.format == dest.format) {
      std::memmove(&(*to_words)[to], &src.Pixels()[from], static_cast<size_t>(width) * 4);
    } else {
      // An XRGB destination gets alpha 255. An ARGB destination keeps the source alpha, which
      // ColourAt already makes 255 for XRGB and takes from the palette for PAL8.
      uint32_t alphaMask = dest.format == SoftImageFormat::kXrgb8 ? 0xFF000000u : 0u;
      for (int i = 0; i < width; ++i) (*to_words)[to + i] = src.ColourAt(from + i) | alphaMask;
    }
  }
}

}  // namespace

SoftImageRecord* FindSoftImage(int image) {
  return gSoftImages.Get(image);
}

// Each sharing graph stops sharing before the list is cleared, so a second call returns at once.
PixelWords& WritablePixels(SoftImageRecord& image) {
  for (int graph : image.sharing_graphs) StopSharingWords(graph, *image.words);
  image.sharing_graphs.clear();
  return *image.words;
}

// Sides may be at most 16384 and the area at most 2^26 pixels: 8192 x 8192 passes, while 16384 x
// 16384 fails on area.
bool IsAcceptedImageSize(int width, int height) {
  constexpr int kMaxSide = 16384;
  constexpr int64_t kMaxPixels = int64_t{1} << 26;
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         int64_t{width} * height <= kMaxPixels;
}

int MakeARGB8ColorSoftImage(int width, int height) {
  return MakeSoftImage(width, height, SoftImageFormat::kArgb8);
}

int MakeXRGB8ColorSoftImage(int width, int height) {
  return MakeSoftImage(width, height, SoftImageFormat::kXrgb8);
}

int MakePAL8ColorSoftImage(int width, int height) {
  return MakeSoftImage(width, height, SoftImageFormat::kPal8);
}

int SetPaletteSoftImage(int image, int index, int red, int green, int blue, int alpha) {
  SoftImageRecord* record = FindSoftImage(image);
  if (!record || record->format != SoftImageFormat::kPal8 || index < 0 || index > 255) return -1;
  // Packs 0xAARRGGBB: red 255, green 128, blue 0 and alpha 255 give 0xFFFF8000.
  record->palette[index] = uint32_t{ClampChannel(alpha)} << 24 | uint32_t{ClampChannel(red)} << 16 |
                           uint32_t{ClampChannel(green)} << 8 | ClampChannel(blue);
  return 0;
}

void* GetImageAddressSoftImage(int image) {
  SoftImageRecord* record = FindSoftImage(image);
  if (!record) return nullptr;
  if (record->format == SoftImageFormat::kPal8) return record->indices.data();
  // The pointer allows writes, so the 32-bit words are detached from sharing graphs first.
  return WritablePixels(*record).data();
}

int GetSoftImageSize(int image, int* width, int* height) {
  SoftImageRecord* record = FindSoftImage(image);
  if (!record) return -1;
  if (width) *width = record->width;
  if (height) *height = record->height;
  return 0;
}

uint32_t* GetSoftImagePixels(int image, int* width, int* height) {
  SoftImageRecord* record = FindSoftImage(image);
  if (!record || record->format == SoftImageFormat::kPal8) return nullptr;
  if (width) *width = record->width;
  if (height) *height = record->height;
  return WritablePixels(*record).data();
}

const uint32_t* ReadSoftImagePixels(int image, int* width, int* height) {
  const SoftImageRecord* record = FindSoftImage(image);
  if (!record || record->format == SoftImageFormat::kPal8) return nullptr;
  if (width) *width = record->width;
  if (height) *height = record->height;
  // Only read access is given, so sharing graphs are left as they are.
  return record->Pixels().data();
}

int FillSoftImage(int image, int red, int green, int blue, int alpha) {
  SoftImageRecord* record = FindSoftImage(image);
  if (!record || record->format == SoftImageFormat::kPal8) return -1;
  // An XRGB fill is opaque whatever alpha is given.
  if (record->format == SoftImageFormat::kXrgb8) alpha = 255;
  uint32_t colour = uint32_t{ClampChannel(alpha)} << 24 | uint32_t{ClampChannel(red)} << 16 |
                    uint32_t{ClampChannel(green)} << 8 | ClampChannel(blue);
  PixelWords& words = WritablePixels(*record);
  std::fill(words.begin(), words.end(), colour);
  return 0;
}

int BltSoftImage(int srcX, int srcY, int srcWidth, int srcHeight, int src, int destX, int destY,
                 int dest) {
  SoftImageRecord* from = FindSoftImage(src);
  SoftImageRecord* to = FindSoftImage(dest);
  if (!from || !to) return -1;
  // Colours cannot be turned into indices, so a PAL8 destination accepts only a PAL8 source; a
  // 32-bit destination accepts any source.
  if (to->format == SoftImageFormat::kPal8 && from->format != SoftImageFormat::kPal8) return -1;
  srcWidth = ClipBlitAxis(srcX, destX, srcWidth, from->width, to->width);
  srcHeight = ClipBlitAxis(srcY, destY, srcHeight, from->height, to->height);
  // A rectangle clipped away entirely is not an error.
  if (srcWidth == 0 || srcHeight == 0) return 0;
  // CopyRows works top-down, so within one image only a source above the destination could read
  // rows that were already overwritten; overlap within a single row is left to memmove.
  if (from == to && srcY < destY) {
    // Overlapping rows inside one image: copy through a snapshot so no row is read after it
    // was overwritten.
    SoftImageRecord snapshot = *from;
    // The copied record would still point at the same shared words, so the snapshot gets words of
    // its own.
    snapshot.words = std::make_shared<PixelWords>(from->Pixels());
    CopyRows(snapshot, srcX, srcY, *to, destX, destY, srcWidth, srcHeight);
  } else {
    CopyRows(*from, srcX, srcY, *to, destX, destY, srcWidth, srcHeight);
  }
  return 0;
}

int DeleteSoftImage(int image) {
  const SoftImageRecord* record = gSoftImages.Get(image);
  if (!record) return -1;
  // Subtracted before Remove, while the record can still be read.
  gLivePixels -= PixelsOf(*record);
  gSoftImages.Remove(image);
  return 0;
}

// Empties the table and the live count but leaves the peak as it was.
int InitSoftImage() {
  gSoftImages.Clear();
  gLivePixels = 0;
  return 0;
}

int LiveSoftImageCount() {
  return static_cast<int>(gSoftImages.Count());
}

int64_t PeakSoftImagePixels() {
  return gPeakPixels;
}

void ResetPeakSoftImagePixels() {
  // Starts a new high-water measurement from the images alive now.
  gPeakPixels = gLivePixels;
}

int LoadSoftImage(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return -1;
  std::optional<DecodedImage> decoded = DecodeImageFile(bytes);
  if (!decoded) return -1;
  SoftImageRecord image;
  image.width = decoded->width;
  image.height = decoded->height;
  // The decoder already gives alpha 255 when the file stores no transparency, so XRGB loses
  // nothing.
  image.format = decoded->hasAlpha ? SoftImageFormat::kArgb8 : SoftImageFormat::kXrgb8;
  image.words->assign(decoded->pixels.begin(), decoded->pixels.end());
  return AddSoftImage(std::move(image));
}
