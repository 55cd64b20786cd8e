/*
 * Decodes PNG and JPEG files from memory into 32-bit pixels, choosing the decoder by the file's
 * first bytes. PNG goes through libpng's simplified API and JPEG through libjpeg, both asked for
 * BGRA byte order, which a little-endian word reads as 0xAARRGGBB. Each decoder checks the size
 * against IsAcceptedImageSize before it allocates the pixels. A JPEG error jumps back into
 * DecodeJpegInto instead of ending the process, and each failure path releases the decoder and
 * returns empty.
 */
#include "platform/image_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/graphics/soft_image_store.h"

namespace {

// Input shorter than the magic is refused before any byte is compared.
bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
  if (bytes.size() < magic.size()) return false;
  size_t i = 0;
  for (uint8_t b : magic)
    if (bytes[i++] != b) return false;
  return true;
}

struct JpegErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg expects a fatal error handler never to return; the jump lands at the setjmp in
// DecodeJpegInto. The cast holds because manager is JpegErrorExit's first member.
void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->jump, 1);
}

// Warnings are dropped instead of printed.
void IgnoreJpegMessage(j_common_ptr) {}

// Kept free of objects with destructors: a decoding error jumps out of libjpeg to the setjmp.
bool DecodeJpegInto(std::span<const uint8_t> bytes, DecodedImage& out) {
  jpeg_decompress_struct info;
  JpegErrorExit error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = IgnoreJpegMessage;
  // Nonzero only when OnJpegError jumps back, after a failure anywhere in the decoding calls
  // below.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Set after the header and before decompression starts, so each output row holds four bytes per
  // pixel (libjpeg-turbo's extended colour space).
  info.out_color_space = JCS_EXT_BGRA;
  if (!IsAcceptedImageSize(static_cast<int>(info.image_width),
                           static_cast<int>(info.image_height))) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out.width = static_cast<int>(info.image_width);
  out.height = static_cast<int>(info.image_height);
  // Sized up front so each scanline is read straight into its own row of out.pixels.
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(&out.pixels[size_t{info.output_scanline} * out.width]);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

// Input that matches no magic gives nullopt.
std::optional<DecodedImage> DecodeImageFile(std::span<const uint8_t> bytes) {
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G'})) return DecodePng(bytes);
  if (StartsWith(bytes, {0xFF, 0xD8})) return DecodeJpeg(bytes);
  if (StartsWith(bytes, {'B', 'M'})) return DecodeBmp(bytes);
  return std::nullopt;
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  DecodedImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // Taken from the file's own format before format is overwritten below.
  out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (!IsAcceptedImageSize(out.width, out.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // A row stride of 0 asks libpng for packed rows of width x 4 bytes, which matches out.pixels.
  image.format = PNG_FORMAT_BGRA;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    // Freed only on failure here; a successful finish_read releases the image itself.
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> bytes) {
  DecodedImage out;
  if (!DecodeJpegInto(bytes, out)) return std::nullopt;
  return out;
}
