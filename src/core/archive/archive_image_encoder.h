#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The encoder of the engine's archive picture format (see core/archive_image.h).

struct ArchiveImageStages {
  bool run_length = false;
  bool delta = false;
};

// A whole picture (header and stream) from `width` × `height` pixels in the byte order blue,
// green, red, alpha.
std::vector<uint8_t> EncodeArchiveImage(std::span<const uint8_t> bgra, uint16_t width,
                                        uint16_t height, ArchiveImageStages stages);

// The picture with the stages that make it smallest: the four sets are ranked by a short LZ search
// and the smallest is then searched in full.
std::vector<uint8_t> EncodeSmallestArchiveImage(std::span<const uint8_t> bgra, uint16_t width,
                                                uint16_t height);

// The stages on their own. The LZ stage is greedy over a hash chain and ends with a padding
// control byte when its token count is a multiple of eight, as the engine's original decoder
// reads one after every eighth token.
std::vector<uint8_t> CompressLz(std::span<const uint8_t> data);
std::vector<uint8_t> CompressRunLength(std::span<const uint8_t> data);
std::vector<uint8_t> ApplyDelta(std::span<const uint8_t> data);
