#include "core/archive/archive_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/byte_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The most output one input byte can give: eight 3-byte commands of 4096 bytes share a control
// byte (32768 from 25 bytes); a 6-byte run token writes 8192 four-byte units.
constexpr uint64_t kMaxLzGain = 1311;
constexpr uint64_t kMaxRunLengthGain = 5462;

// Copies `length` bytes from `distance` back; overlapping copies repeat the latest bytes.
void CopyMatch(uint8_t* out, size_t distance, size_t length) {
  const uint8_t* from = out - distance;
  if (distance >= length) {
    std::memcpy(out, from, length);
  } else if (distance == 1) {
    std::memset(out, *from, length);
  } else {
    for (size_t i = 0; i < length; ++i) out[i] = from[i];
  }
}

size_t MatchLength(uint8_t e) {
  switch (e) {
    case 255:
      return 4096;
    case 254:
      return 1024;
    case 253:
      return 256;
    default:
      return size_t{e} + 3;
  }
}

bool DecodeLz(std::span<const uint8_t> in, std::span<uint8_t> out) {
  size_t ip = 0;
  size_t op = 0;
  unsigned control = 0;
  int tokens_left = 0;
  const size_t target = out.size();
  // The next control byte is read only when another token is needed, so a stream may end
  // with or without the padding control byte that follows a multiple of eight tokens.
  while (op < target) {
    if (tokens_left == 0) {
      if (ip >= in.size()) return false;
      control = in[ip++];
      tokens_left = 8;
    }
    bool command = control & 0x80;
    control <<= 1;
    --tokens_left;
    if (ip >= in.size()) return false;
    uint8_t c = in[ip++];
    if (!command) {
      out[op++] = c;
      continue;
    }
    size_t distance;
    size_t length;
    if (c < 0x80 && (c & 3) == 3) {
      size_t count = std::min<size_t>((c >> 2) + 9, target - op);
      if (in.size() - ip < count) return false;
      std::memcpy(&out[op], &in[ip], count);
      ip += count;
      op += count;
      continue;
    }
    if (c < 0x80) {
      distance = (c >> 2) + 1;
      length = (c & 3) + 2;
    } else if (c < 0xC0) {
      if (ip >= in.size()) return false;
      uint8_t d = in[ip++];
      distance = (size_t{c & 0x3Fu} << 4) + (d >> 4) + 1;
      length = (d & 0x0F) + 3;
    } else {
      if (in.size() - ip < 2) return false;
      distance = (size_t{c & 0x3Fu} << 8) + in[ip] + 1;
      length = MatchLength(in[ip + 1]);
      ip += 2;
    }
    if (distance > op) return false;
    length = std::min(length, target - op);
    CopyMatch(&out[op], distance, length);
    op += length;
  }
  return true;
}

// A long run of one pixel is most of a flat picture: the unit is written once and then copied
// in doubling blocks, rather than a few bytes at a time.
void FillRun(uint8_t* out, const uint8_t* unit, size_t width, size_t count) {
  if (width == 1) {
    std::memset(out, *unit, count);
    return;
  }
  const size_t total = width * count;
  if (total == 0) return;
  std::memcpy(out, unit, width);
  for (size_t done = width; done < total;) {
    const size_t block = std::min(done, total - done);
    std::memcpy(out + done, out, block);
    done += block;
  }
}

bool DecodeRunLength(std::span<const uint8_t> in, std::span<uint8_t> out) {
  size_t ip = 0;
  size_t op = 0;
  const size_t target = out.size();
  while (op < target) {
    if (ip >= in.size()) return false;
    uint8_t c = in[ip++];
    if (c < 0x80) {
      size_t count = std::min<size_t>(size_t{c} + 1, target - op);
      if (in.size() - ip < count) return false;
      std::memcpy(&out[op], &in[ip], count);
      ip += count;
      op += count;
      continue;
    }
    size_t width = ((c >> 5) & 3) + 1;
    if (in.size() - ip < 1 + width) return false;
    size_t count = (size_t{c & 0x1Fu} << 8) + in[ip] + 1;
    const uint8_t* unit = &in[ip + 1];
    ip += 1 + width;
    // A run cut at the end writes whole units only; one too wide for what is left writes
    // nothing and decoding goes on with the next token.
    count = std::min(count, (target - op) / width);
    FillRun(&out[op], unit, width, count);
    op += count * width;
  }
  return true;
}

// Each byte adds the decoded byte four positions before it: four running sums, one per lane.
void UndoDelta(std::span<uint8_t> data) {
  size_t i = 4;
#if defined(__SSE2__)
  if (data.size() >= 20) {
    uint32_t first;
    std::memcpy(&first, data.data(), 4);
    __m128i carry = _mm_set1_epi32(static_cast<int>(first));
    for (; i + 16 <= data.size(); i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&data[i]));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
      v = _mm_add_epi8(v, carry);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&data[i]), v);
      carry = _mm_shuffle_epi32(v, 0xFF);
    }
  }
#endif
  for (; i < data.size(); ++i) data[i] = static_cast<uint8_t>(data[i] + data[i - 4]);
}

}  // namespace

ArchiveImageHeader ParseArchiveImageHeader(
    std::span<const uint8_t, kArchiveImageHeaderSize> bytes) {
  ArchiveImageHeader header;
  header.flags = bytes[2];
  header.bytes_per_pixel = bytes[3];
  header.stored_size = *ReadI32At(bytes, 4);
  header.lz_size = *ReadI32At(bytes, 8);
  header.width = *ReadU16At(bytes, 12);
  header.height = *ReadU16At(bytes, 14);
  return header;
}

std::string ArchiveImageHeaderProblem(const ArchiveImageHeader& header) {
  if (header.bytes_per_pixel != kArchiveImageBytesPerPixel) {
    return "bytes per pixel " + std::to_string(header.bytes_per_pixel) + " is not 4";
  }
  if (header.width == 0 || header.height == 0) return "empty picture";
  if (header.PixelBytes() > kMaxArchiveImageBytes) return "picture too large";
  if (header.stored_size < 0) return "negative stored size";
  bool run_length = header.flags & kArchiveImageRunLength;
  uint64_t lz_target = run_length ? uint64_t(std::max(header.lz_size, 0)) : header.PixelBytes();
  if (run_length && header.lz_size < 0) return "negative LZ size";
  if (run_length && lz_target > kMaxArchiveImageBytes) return "LZ size too large";
  if (lz_target > uint64_t(header.stored_size) * kMaxLzGain ||
      (run_length && header.PixelBytes() > lz_target * kMaxRunLengthGain)) {
    return "stream too short for the picture";
  }
  return {};
}

bool DecodeArchiveImagePixels(const ArchiveImageHeader& header, std::span<const uint8_t> stream,
                              std::span<uint8_t> pixels) {
  if (!ArchiveImageHeaderProblem(header).empty() || pixels.size() != header.PixelBytes()) {
    return false;
  }
  if (header.flags & kArchiveImageRunLength) {
    std::vector<uint8_t> lz(size_t(header.lz_size));
    if (!DecodeLz(stream, lz) || !DecodeRunLength(lz, pixels)) return false;
  } else if (!DecodeLz(stream, pixels)) {
    return false;
  }
  if (header.flags & kArchiveImageDelta) UndoDelta(pixels);
  return true;
}
