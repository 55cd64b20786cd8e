#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A picture file decoded into 0xAARRGGBB words, rows top-down. hasAlpha is false when the file
// stores no transparency; its pixels then carry alpha 255.
struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint32_t> pixels;
};

// PNG, JPEG or BMP, told apart by their signatures. nullopt for anything else, for damaged data
// and for pictures larger than the platform accepts.
std::optional<DecodedImage> DecodeImageFile(std::span<const uint8_t> bytes);

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes);
std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> bytes);
std::optional<DecodedImage> DecodeBmp(std::span<const uint8_t> bytes);
