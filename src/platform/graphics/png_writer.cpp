/*
 * Turns a view of 4-byte BGRA pixels into PNG bytes in memory, with libpng's simplified write
 * call. Without alpha, the first three bytes of each pixel are first packed into a tight BGR
 * buffer, and that buffer is encoded instead. WritePng encodes the same way and writes the bytes
 * to a file. An empty result stands for failure throughout.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <fstream>

std::vector<uint8_t> EncodePng(const PixelView& view, bool keepAlpha) {
  // The pitch counts bytes, so each row must hold at least width x 4.
  if (!view.pixels || view.width <= 0 || view.height <= 0 || view.pitch < view.width * 4) return {};
  std::vector<uint8_t> rgb;
  const void* rows = view.pixels;
  png_int_32 stride = view.pitch;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(view.width);
  image.height = static_cast<png_uint_32>(view.height);
  image.format = PNG_FORMAT_BGRA;
  // Each copied row is width x 3 bytes with no padding, so the stride becomes width x 3.
  if (!keepAlpha) {
    rgb.resize(static_cast<size_t>(view.width) * view.height * 3);
    for (int y = 0; y < view.height; ++y) {
      const uint8_t* from = view.pixels + static_cast<size_t>(y) * view.pitch;
      uint8_t* to = &rgb[static_cast<size_t>(y) * view.width * 3];
      for (int x = 0; x < view.width; ++x) {
        to[3 * x] = from[4 * x];
        to[3 * x + 1] = from[4 * x + 1];
        to[3 * x + 2] = from[4 * x + 2];
      }
    }
    image.format = PNG_FORMAT_BGR;
    rows = rgb.data();
    stride = view.width * 3;
  }
  // Room for the largest encoding up front: asking the library for the size first would encode
  // the picture twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<uint8_t> out(size);
  // On success, size is cut to the bytes actually written, and the vector shrinks to match.
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows, stride, nullptr)) return {};
  out.resize(size);
  return out;
}

bool WritePng(const std::string& path, const PixelView& view, bool keepAlpha) {
  std::vector<uint8_t> bytes = EncodePng(view, keepAlpha);
  // No bytes means the view was rejected or encoding failed, so no file is created.
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The stream's failure state persists, so a failed open or write also yields false.
  return static_cast<bool>(file.flush());
}
