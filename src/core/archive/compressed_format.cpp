#include "core/archive/compressed_format.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool StartsWith(std::span<const uint8_t> data, std::initializer_list<uint8_t> magic) {
  return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
}

// An ID3v2 tag: "ID3", a major version 2..4, then a 28-bit size in four 7-bit bytes.
bool IsId3Tag(std::span<const uint8_t> data) {
  if (!StartsWith(data, {'I', 'D', '3'}) || data.size() < 10) return false;
  if (data[3] < 2 || data[3] > 4) return false;
  return std::all_of(data.begin() + 6, data.begin() + 10, [](uint8_t b) { return b < 0x80; });
}

// An MPEG audio frame header: 11 sync bits, then a version, layer, bit rate and sample rate that
// are not the reserved or "bad" codes.
bool IsMpegAudioFrame(std::span<const uint8_t> data) {
  if (data.size() < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0) return false;
  int version = (data[1] >> 3) & 3;
  int layer = (data[1] >> 1) & 3;
  int bit_rate = data[2] >> 4;
  int sample_rate = (data[2] >> 2) & 3;
  return version != 1 && layer != 0 && bit_rate != 15 && sample_rate != 3;
}

}  // namespace

bool IsCompressedFormat(std::span<const uint8_t> data) {
  return StartsWith(data, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) ||
         StartsWith(data, {0xFF, 0xD8, 0xFF}) || StartsWith(data, {'O', 'g', 'g', 'S'}) ||
         StartsWith(data, {0x00, 0x00, 0x01, 0xBA}) || StartsWith(data, {0x00, 0x00, 0x01, 0xB3}) ||
         IsId3Tag(data) || IsMpegAudioFrame(data);
}
