/*
 * Packs bytes greedily, LZ style. At each position a hash chain over the next four bytes gives the
 * longest earlier match. The match is emitted when its tokens are shorter than the bytes it
 * covers; otherwise one literal is emitted. Every consumed position is then pushed onto its chain.
 * The head is reserved first and patched once the sizes are known.
 */
#include "core/archive/packed_member_encoder.h"

#include <algorithm>
#include <array>

#include "common/byte_writer.h"
#include "core/archive/packed_member.h"

namespace {

// The hash table grows with the input up to 2^16 heads, so small members stay cheap to pack.
constexpr int kMinHashBits = 10;
// This caps the candidates tried per position, trading ratio for time on repetitive data.
constexpr int kMaxHashBits = 16;
constexpr int kMaxChain = 48;

// The rarest byte as escape keeps doubled literals to a minimum. On a tie, min_element returns the
// lowest byte value.
uint8_t LeastFrequentByte(std::span<const uint8_t> data) {
  std::array<size_t, 256> counts{};
  for (uint8_t byte : data) ++counts[byte];
  return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

// Grows to the smallest power of two not below the size, held to 10..16 bits. 3000 bytes give 12
// bits, or 4096 heads.
int HashBits(size_t size) {
  int bits = kMinHashBits;
  while (bits < kMaxHashBits && (size_t{1} << bits) < size) ++bits;
  return bits;
}

// Bytes needed for the stored distance minus one. Distance 256 fits in one byte, and 257 needs
// two.
size_t DistanceWidth(size_t distance) {
  size_t field = distance - 1;
  if (field <= 0xFF) return 1;
  return field <= 0xFFFF ? 2 : 3;
}

// Counts escape, code, one extra length byte past length 35, and the distance bytes. A 5-byte
// match at distance 300 costs 2 + 0 + 2 = 4, so it is taken.
size_t MatchCost(size_t length, size_t distance) {
  return 2 + (length - kPackedMatchMinLength > 31 ? 1 : 0) + DistanceWidth(distance);
}

class Encoder {
 public:
  explicit Encoder(std::span<const uint8_t> data)
      : data_(data),
        escape_(LeastFrequentByte(data)),
        hash_bits_(HashBits(data.size())),
        head_(size_t{1} << hash_bits_, -1),
        previous_(data.size(), -1) {}

  std::vector<uint8_t> Run() {
    out_.Zeros(kPackedMemberHeadSize);
    size_t at = 0;
    while (at < data_.size()) {
      auto [length, distance] = LongestMatch(at);
      if (length >= kPackedMatchMinLength && MatchCost(length, distance) < length) {
        Match(length, distance);
      } else {
        length = 1;
        Literal(data_[at]);
      }
      // Positions inside a match are inserted too, so later matches can start within it.
      for (size_t i = 0; i < length; ++i) Insert(at + i);
      at += length;
    }
    out_.PatchU32(0, static_cast<uint32_t>(data_.size()));
    out_.PatchU32(4, static_cast<uint32_t>(out_.Size()));
    std::vector<uint8_t> stream = out_.Take();
    // Bytes 0..7 hold the two patched sizes, and the escape goes in last at byte 8.
    stream[8] = escape_;
    return stream;
  }

 private:
  // The chain runs newest first because Insert pushes to the front. A hash collision only yields a
  // short or zero length.
  std::pair<size_t, size_t> LongestMatch(size_t at) const {
    size_t best_length = 0;
    size_t best_distance = 0;
    if (data_.size() - at < kPackedMatchMinLength) return {0, 0};
    size_t reach = std::min(kPackedMatchMaxLength, data_.size() - at);
    int64_t candidate = head_[Hash(at)];
    for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
      size_t distance = at - static_cast<size_t>(candidate);
      // Chains run from near to far, so once one candidate is too far away, every later one is
      // too.
      if (distance > kPackedMatchMaxDistance) break;
      size_t length = 0;
      while (length < reach && data_[candidate + length] == data_[at + length]) ++length;
      if (length > best_length) {
        best_length = length;
        best_distance = distance;
        if (length == reach) break;
      }
      candidate = previous_[candidate];
    }
    return {best_length, best_distance};
  }

  void Insert(size_t at) {
    // Positions with fewer than four bytes left are never hashed, because Hash reads four bytes.
    if (data_.size() - at < kPackedMatchMinLength) return;
    int64_t& head = head_[Hash(at)];
    previous_[at] = head;
    head = static_cast<int64_t>(at);
  }

  void Literal(uint8_t byte) {
    out_.U8(byte);
    if (byte == escape_) out_.U8(escape_);
  }

  // Example: length 40 at distance 10 gives extra 36. The code is (36 & 31) << 3 | 4 | 0 = 0x24,
  // followed by the byte 36 >> 5 = 1 and the distance byte 9.
  void Match(size_t length, size_t distance) {
    size_t extra = length - kPackedMatchMinLength;
    size_t width = DistanceWidth(distance);
    size_t code = (extra & 31) << 3 | (extra > 31 ? 4 : 0) | (width - 1);
    // Codes at or above the escape byte are stored one higher, so the escape itself stays free.
    out_.U8(escape_);
    out_.U8(static_cast<uint8_t>(code < escape_ ? code : code + 1));
    if (extra > 31) out_.U8(static_cast<uint8_t>(extra >> 5));
    for (size_t i = 0; i < width; ++i) out_.U8(static_cast<uint8_t>((distance - 1) >> (8 * i)));
  }

  uint32_t Hash(size_t at) const {
    uint32_t word =
        data_[at] | data_[at + 1] << 8 | data_[at + 2] << 16 | uint32_t{data_[at + 3]} << 24;
    // A multiplicative hash: the top hash_bits_ bits of the product index head_.
    return (word * 2654435761u) >> (32 - hash_bits_);
  }

  std::span<const uint8_t> data_;
  uint8_t escape_;
  int hash_bits_;
  // head_ holds the newest position for each hash, and previous_ links each position to the next
  // older one with the same hash. -1 ends a chain.
  std::vector<int64_t> head_;
  std::vector<int64_t> previous_;
  ByteWriter out_;
};

}  // namespace

std::vector<uint8_t> PackMemberBytes(std::span<const uint8_t> data) {
  return Encoder(data).Run();
}
