/*
 * Decodes a RIFF WAVE image held in memory. After checking the RIFF and WAVE tags it walks the
 * chunks and keeps the first fmt chunk, parsed by ReadFormat, and the first data chunk. It then
 * checks the format with Supported and converts each sample to 16 bits with ToSample16.
 */
#include "platform/sound_file.h"

#include <cstring>

#include "common/byte_reader.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t block_align = 0;
  uint16_t bits = 0;
};

std::optional<WavFormat> ReadFormat(std::span<const uint8_t> chunk) {
  ByteReader r(chunk);
  WavFormat f;
  // Fields are read in fmt-chunk order; byte_rate must be present but is never used.
  auto tag = r.U16(), channels = r.U16();
  auto rate = r.U32();
  auto byte_rate = r.U32();
  auto align = r.U16(), bits = r.U16();
  if (!tag || !channels || !rate || !byte_rate || !align || !bits) return std::nullopt;
  f.tag = *tag;
  f.channels = *channels;
  f.rate = *rate;
  f.block_align = *align;
  f.bits = *bits;
  if (f.tag == kFormatExtensible) {
    // The real format tag is the first two bytes of the sub-format GUID.
    if (!r.Skip(8)) return std::nullopt;
    auto sub_tag = r.U16();
    if (!sub_tag) return std::nullopt;
    f.tag = *sub_tag;
  }
  return f;
}

bool Supported(const WavFormat& f) {
  // The block size must be exactly one sample per channel, because the conversion steps through
  // the data a sample's width at a time, with no padding.
  return f.tag == kFormatPcm && (f.channels == 1 || f.channels == 2) &&
         (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32) &&
         f.block_align == f.channels * (f.bits / 8) && f.rate >= kMinSoundRate &&
         f.rate <= kMaxSoundRate;
}

// 8-bit WAV is unsigned; wider samples are signed and keep their top 16 bits.
int16_t ToSample16(const uint8_t* p, uint16_t bytes) {
  // Example: 0 maps to -32768, 128 to 0, 255 to 32512.
  if (bytes == 1) return static_cast<int16_t>((p[0] - 128) * 256);
  // Little-endian: for 24-bit this takes the bytes at 1 and 2, for 32-bit those at 2 and 3.
  return static_cast<int16_t>(p[bytes - 2] | (p[bytes - 1] << 8));
}

}  // namespace

std::optional<DecodedSound> DecodeWav(std::span<const uint8_t> file) {
  ByteReader r(file);
  auto riff = r.Bytes(4);
  auto riff_size = r.U32();
  auto wave = r.Bytes(4);
  if (!riff || !riff_size || !wave || std::memcmp(riff->data(), "RIFF", 4) != 0 ||
      std::memcmp(wave->data(), "WAVE", 4) != 0)
    return std::nullopt;

  std::optional<WavFormat> format;
  std::optional<std::span<const uint8_t>> data;
  while (r.Remaining() >= 8 && !(format && data)) {
    auto id = r.Bytes(4);
    uint32_t size = *r.U32();
    // A chunk claiming more than is left is clamped to what remains, so a short data chunk still
    // yields its whole frames.
    size_t available = size < r.Remaining() ? size : r.Remaining();
    auto body = r.Bytes(available);
    if (std::memcmp(id->data(), "fmt ", 4) == 0 && !format) {
      format = ReadFormat(*body);
      if (!format) return std::nullopt;
    } else if (std::memcmp(id->data(), "data", 4) == 0 && !data) {
      data = body;
    }
    // RIFF pads odd-sized chunks with one byte.
    if (size % 2 == 1) r.Skip(1);
  }
  if (!format || !data || !Supported(*format)) return std::nullopt;

  const uint16_t bytes = format->bits / 8;
  // Example: 1001 data bytes of 16-bit stereo (align 4) give 250 frames; the trailing partial
  // frame is dropped.
  const size_t frames = data->size() / format->block_align;
  if (frames * format->channels > kMaxSoundSamples) return std::nullopt;
  DecodedSound sound;
  sound.rate = format->rate;
  sound.channels = format->channels;
  sound.samples.resize(frames * format->channels);
  for (size_t i = 0; i < sound.samples.size(); ++i)
    sound.samples[i] = ToSample16(data->data() + i * bytes, bytes);
  return sound;
}
