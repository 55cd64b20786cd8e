#include "core/archive/archive_image_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "common/byte_writer.h"
#include "core/archive/archive_image.h"

namespace {

constexpr size_t kWindow = 16384;
constexpr size_t kLongestMatch = 4096;
constexpr int kChainLimit = 48;
// The short search that ranks the stage sets: it finds most of what the full one finds, so the
// set it ranks smallest is almost always the one the full search would.
constexpr int kRankingChainLimit = 4;
constexpr int kHashBits = 16;

// Appends tokens with their control bytes: one control byte before each group of eight tokens,
// bit 0x80 for the first.
class LzTokens {
 public:
  void Literal(uint8_t byte) {
    Token(false);
    out_.push_back(byte);
  }
  void Command(const uint8_t* bytes, size_t count) {
    Token(true);
    out_.insert(out_.end(), bytes, bytes + count);
  }
  void LiteralRun(const uint8_t* bytes, size_t count) {  // 9..40
    uint8_t command = static_cast<uint8_t>(((count - 9) << 2) | 3);
    Command(&command, 1);
    out_.insert(out_.end(), bytes, bytes + count);
  }
  std::vector<uint8_t> Finish() {
    if (count_ % 8 == 0) out_.push_back(0);
    return std::move(out_);
  }

 private:
  void Token(bool command) {
    if (count_ % 8 == 0) {
      control_ = out_.size();
      out_.push_back(0);
    }
    if (command) out_[control_] |= static_cast<uint8_t>(0x80 >> (count_ % 8));
    ++count_;
  }

  std::vector<uint8_t> out_;
  size_t control_ = 0;
  size_t count_ = 0;
};

void FlushLiterals(LzTokens& tokens, const uint8_t* bytes, size_t count) {
  while (count >= 9) {
    size_t run = std::min<size_t>(count, 40);
    tokens.LiteralRun(bytes, run);
    bytes += run;
    count -= run;
  }
  for (size_t i = 0; i < count; ++i) tokens.Literal(bytes[i]);
}

struct MatchCommand {
  uint8_t bytes[3];
  size_t size;    // 0: no command form is worth its bytes
  size_t length;  // the length said, which may be shorter than the match
};

MatchCommand EncodeMatch(size_t distance, size_t length) {
  size_t d = distance - 1;
  if (length <= 4 && distance <= 32) {
    return {{static_cast<uint8_t>((d << 2) | (length - 2))}, 1, length};
  }
  if (length <= 18 && distance <= 1024) {
    return {{static_cast<uint8_t>(0x80 | (d >> 4)),
             static_cast<uint8_t>(((d & 0x0F) << 4) | (length - 3))},
            2,
            length};
  }
  if (length < 4) return {{}, 0, 0};
  // Lengths past 255 are said only as 256, 1024 or 4096.
  uint8_t e;
  if (length >= 4096) {
    length = 4096, e = 255;
  } else if (length >= 1024) {
    length = 1024, e = 254;
  } else if (length >= 256) {
    length = 256, e = 253;
  } else {
    e = static_cast<uint8_t>(length - 3);
  }
  return {{static_cast<uint8_t>(0xC0 | (d >> 8)), static_cast<uint8_t>(d & 0xFF), e}, 3, length};
}

uint32_t Hash3(const uint8_t* p) {
  uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  return (v * 2654435761u) >> (32 - kHashBits);
}

// How many bytes from a and b agree, up to limit; eight at a time where they can.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t length = 0;
  for (; length + 8 <= limit; length += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) return length + static_cast<size_t>(std::countr_zero(x ^ y) >> 3);
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

size_t RepeatCount(std::span<const uint8_t> data, size_t at, size_t width, size_t limit) {
  // The unit repeats `count` times exactly where the bytes agree with themselves one unit on.
  size_t available = std::min(limit * width, data.size() - at);
  if (available <= width || data[at + width] != data[at]) return 1;
  return (width + MatchLength(&data[at], &data[at + width], available - width)) / width;
}

std::vector<uint8_t> CompressLzWithin(std::span<const uint8_t> data, int chain_limit);

// Bands of rows spread over a large picture, a quarter of it, on which the stage sets are ranked:
// the LZ window spans only a few rows, so a band packs much as the same rows do within the
// picture. A small picture is ranked whole.
std::vector<uint8_t> RankingSample(std::span<const uint8_t> bgra, uint16_t width, uint16_t height) {
  constexpr size_t kBandRows = 16;
  constexpr size_t kBandEvery = 4;
  constexpr size_t kSampledHeight = 4 * kBandRows * kBandEvery;
  if (height < kSampledHeight) return {bgra.begin(), bgra.end()};
  size_t row_bytes = size_t{width} * kArchiveImageBytesPerPixel;
  std::vector<uint8_t> sample;
  for (size_t y = 0; y < height; y += kBandRows * kBandEvery) {
    size_t rows = std::min<size_t>(kBandRows, height - y);
    auto band = bgra.subspan(y * row_bytes, rows * row_bytes);
    sample.insert(sample.end(), band.begin(), band.end());
  }
  return sample;
}

// The data the LZ stage takes after the other stages.
std::vector<uint8_t> StagedData(std::span<const uint8_t> bgra, ArchiveImageStages stages) {
  std::vector<uint8_t> data(bgra.begin(), bgra.end());
  if (stages.delta) data = ApplyDelta(data);
  if (stages.run_length) data = CompressRunLength(data);
  return data;
}

std::vector<uint8_t> Picture(const std::vector<uint8_t>& data, const std::vector<uint8_t>& stream,
                             uint16_t width, uint16_t height, ArchiveImageStages stages) {
  if (stream.size() > 0x7FFFFFFF || data.size() > 0x7FFFFFFF) {
    throw std::length_error("picture too large for the format");
  }
  uint8_t flags =
      (stages.run_length ? kArchiveImageRunLength : 0) | (stages.delta ? kArchiveImageDelta : 0);
  ByteWriter out;
  out.U16(0);
  out.U8(flags);
  out.U8(kArchiveImageBytesPerPixel);
  out.I32(static_cast<int32_t>(stream.size()));
  out.I32(static_cast<int32_t>(data.size()));
  out.U16(width);
  out.U16(height);
  out.Bytes(stream);
  return out.Take();
}

void CheckPixelBytes(std::span<const uint8_t> bgra, uint16_t width, uint16_t height) {
  if (bgra.size() != size_t{width} * height * kArchiveImageBytesPerPixel) {
    throw std::invalid_argument("pixel bytes do not match the picture size");
  }
}

}  // namespace

std::vector<uint8_t> CompressLz(std::span<const uint8_t> data) {
  return CompressLzWithin(data, kChainLimit);
}

namespace {

std::vector<uint8_t> CompressLzWithin(std::span<const uint8_t> data, int chain_limit) {
  LzTokens tokens;
  // Positions fit 32 bits (the format's sizes are below 2^31); the narrower tables stay in cache.
  std::vector<int32_t> head(size_t{1} << kHashBits, -1);
  std::vector<int32_t> previous(kWindow, -1);
  auto insert = [&](size_t at) {
    if (at + 3 > data.size()) return;
    uint32_t h = Hash3(&data[at]);
    previous[at % kWindow] = head[h];
    head[h] = static_cast<int32_t>(at);
  };

  size_t literal_start = 0;
  size_t p = 0;
  while (p < data.size()) {
    size_t best_length = 0;
    size_t best_distance = 0;
    if (p + 3 <= data.size()) {
      size_t limit = std::min(kLongestMatch, data.size() - p);
      int32_t candidate = head[Hash3(&data[p])];
      for (int steps = 0; candidate >= 0 && steps < chain_limit; ++steps) {
        size_t distance = p - static_cast<size_t>(candidate);
        if (distance > kWindow) break;
        const uint8_t* earlier = &data[size_t(candidate)];
        // A candidate that differs at the best length's end cannot be longer.
        if (best_length > 0 && earlier[best_length] != data[p + best_length]) {
          candidate = previous[size_t(candidate) % kWindow];
          continue;
        }
        size_t length = MatchLength(earlier, &data[p], limit);
        if (length > best_length) {
          best_length = length;
          best_distance = distance;
          if (length == limit) break;
        }
        candidate = previous[size_t(candidate) % kWindow];
      }
    }
    MatchCommand match =
        best_length >= 3 ? EncodeMatch(best_distance, best_length) : MatchCommand{{}, 0, 0};
    if (match.size > 0) {
      FlushLiterals(tokens, &data[literal_start], p - literal_start);
      tokens.Command(match.bytes, match.size);
      for (size_t i = 0; i < match.length; ++i) insert(p + i);
      p += match.length;
      literal_start = p;
      continue;
    }
    insert(p);
    ++p;
  }
  FlushLiterals(tokens, &data[literal_start], p - literal_start);
  return tokens.Finish();
}

}  // namespace

std::vector<uint8_t> CompressRunLength(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  size_t literal_start = 0;
  auto flush = [&](size_t end) {
    while (literal_start < end) {
      size_t count = std::min<size_t>(end - literal_start, 128);
      out.push_back(static_cast<uint8_t>(count - 1));
      out.insert(out.end(), data.begin() + literal_start, data.begin() + literal_start + count);
      literal_start += count;
    }
  };
  size_t p = 0;
  while (p < data.size()) {
    size_t best_width = 0;
    size_t best_count = 0;
    for (size_t width = 1; width <= 4; ++width) {
      size_t count = RepeatCount(data, p, width, 8192);
      // A run token costs 2 + width bytes; take it when it saves at least one.
      if (count >= 2 && count * width >= width + 3 && count * width > best_count * best_width) {
        best_width = width;
        best_count = count;
      }
    }
    if (best_width == 0) {
      ++p;
      continue;
    }
    flush(p);
    size_t n = best_count - 1;
    out.push_back(static_cast<uint8_t>(0x80 | ((best_width - 1) << 5) | (n >> 8)));
    out.push_back(static_cast<uint8_t>(n & 0xFF));
    out.insert(out.end(), data.begin() + p, data.begin() + p + best_width);
    p += best_count * best_width;
    literal_start = p;
  }
  flush(p);
  return out;
}

std::vector<uint8_t> ApplyDelta(std::span<const uint8_t> data) {
  std::vector<uint8_t> out(data.begin(), data.end());
  // Eight byte-wise differences at a time: the high bits are set apart so no borrow crosses
  // from one byte into the next.
  constexpr uint64_t kHigh = 0x8080808080808080u;
  size_t i = 4;
  for (; i + 8 <= out.size(); i += 8) {
    uint64_t x, y;
    std::memcpy(&x, &data[i], 8);
    std::memcpy(&y, &data[i - 4], 8);
    uint64_t difference = ((x | kHigh) - (y & ~kHigh)) ^ ((x ^ ~y) & kHigh);
    std::memcpy(&out[i], &difference, 8);
  }
  for (; i < out.size(); ++i) out[i] = static_cast<uint8_t>(data[i] - data[i - 4]);
  return out;
}

std::vector<uint8_t> EncodeArchiveImage(std::span<const uint8_t> bgra, uint16_t width,
                                        uint16_t height, ArchiveImageStages stages) {
  CheckPixelBytes(bgra, width, height);
  std::vector<uint8_t> data = StagedData(bgra, stages);
  return Picture(data, CompressLz(data), width, height, stages);
}

std::vector<uint8_t> EncodeSmallestArchiveImage(std::span<const uint8_t> bgra, uint16_t width,
                                                uint16_t height) {
  CheckPixelBytes(bgra, width, height);
  std::vector<uint8_t> sample = RankingSample(bgra, width, height);
  ArchiveImageStages best{};
  size_t best_size = 0;
  for (ArchiveImageStages stages :
       {ArchiveImageStages{false, false}, {true, false}, {false, true}, {true, true}}) {
    size_t size = CompressLzWithin(StagedData(sample, stages), kRankingChainLimit).size();
    if (size < best_size || best_size == 0) {
      best = stages;
      best_size = size;
    }
  }
  std::vector<uint8_t> data = StagedData(bgra, best);
  return Picture(data, CompressLz(data), width, height, best);
}
