/*
 * Reads the engine's heart.png from disk, decodes it, and stores it in gHeartPicture as top-down
 * B, G, R bytes.
 */
#include "core/pictures/heart_picture.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/engine_data.h"
#include "platform/image_file.h"

namespace {

constexpr int kMaxSide = 1024;

}  // namespace

bool LoadHeartPicture() {
  // The picture is emptied first, so every failure path returns with it empty.
  gHeartPicture = HeartPicture();
  // An engine file, not a title's: read from disk whatever archives the title has opened.
  std::ifstream in(EngineDataPath("heart.png"), std::ios::binary);
  // A file that cannot be opened yields an empty byte vector here.
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::optional<DecodedImage> image = DecodePng(file);
  // Pictures wider or taller than 1024 pixels are refused.
  if (!image || image->width > kMaxSide || image->height > kMaxSide) return false;
  std::vector<uint8_t> pixels;
  pixels.reserve(image->pixels.size() * 3);
  // Alpha is dropped: the low three bytes of each ARGB value give B, G, R in that order.
  for (uint32_t argb : image->pixels) {
    pixels.push_back(static_cast<uint8_t>(argb));
    pixels.push_back(static_cast<uint8_t>(argb >> 8));
    pixels.push_back(static_cast<uint8_t>(argb >> 16));
  }
  gHeartPicture.width = image->width;
  gHeartPicture.height = image->height;
  gHeartPicture.pixels = std::move(pixels);
  return true;
}
