/*
 * Loads the engine's heart picture from a PNG into gHeartPicture as packed BGR bytes, three per
 * pixel, using libpng's simplified reader. Any failure returns false and leaves gHeartPicture
 * empty.
 */
#include "core/heart_picture.h"

#include <png.h>

#include "platform/engine_data.h"

namespace {

constexpr uint32_t kMaxSide = 1024;

}  // namespace

bool LoadHeartPicture() {
  gHeartPicture = HeartPicture();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, EngineDataPath("heart.png").c_str())) return false;
  // Empty pictures and sides over 1024 are refused before allocating; a 2048 x 16 file fails here.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGR;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  gHeartPicture.width = static_cast<int32_t>(image.width);
  gHeartPicture.height = static_cast<int32_t>(image.height);
  gHeartPicture.pixels = std::move(pixels);
  return true;
}
