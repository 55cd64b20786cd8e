#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The engine's picture format in graphic table archives: a 16-byte header, then S bytes that pass
// an LZ stage, an optional run-length stage and an optional 4-lane delta stage, giving H rows of
// W pixels in the byte order blue, green, red, alpha.
constexpr size_t kArchiveImageHeaderSize = 16;
constexpr uint8_t kArchiveImageRunLength = 0x40;
constexpr uint8_t kArchiveImageDelta = 0x80;
constexpr uint8_t kArchiveImageBytesPerPixel = 4;
// Pictures and work buffers larger than this are refused rather than allocated.
constexpr uint64_t kMaxArchiveImageBytes = uint64_t{1} << 28;

struct ArchiveImageHeader {
  uint8_t flags;
  uint8_t bytes_per_pixel;
  int32_t stored_size;  // S
  int32_t lz_size;      // L, used with the run-length stage
  uint16_t width;
  uint16_t height;

  uint64_t PixelBytes() const { return uint64_t{width} * height * kArchiveImageBytesPerPixel; }
};

ArchiveImageHeader ParseArchiveImageHeader(std::span<const uint8_t, kArchiveImageHeaderSize> bytes);

// Why a header cannot describe a picture this decoder makes (empty when it can): bytes per pixel
// other than 4, an empty or oversized picture, negative or impossible sizes.
std::string ArchiveImageHeaderProblem(const ArchiveImageHeader& header);

// Decodes the S-byte `stream` into `pixels` (PixelBytes() bytes). False when the stream is
// malformed: it ends before its tokens do, or a match reaches before the start of the output.
// Never reads outside `stream` or writes outside `pixels`.
bool DecodeArchiveImagePixels(const ArchiveImageHeader& header, std::span<const uint8_t> stream,
                              std::span<uint8_t> pixels);
