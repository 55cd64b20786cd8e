/*
 * Tests DecodePackedMember on hand-built token streams and round-trips PackMemberBytes output.
 * Stream writes the head: the unpacked size and the packed size as little-endian 32-bit words,
 * then the escape byte, then the tokens. Decode mirrors the two-call use: first with an empty
 * output to learn the size, then into a buffer of that size. A size mismatch or any refusal
 * becomes nullopt.
 */
#include "core/archive/packed_member.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/archive/packed_member_encoder.h"

namespace {

// A stream from its tokens; the head's sizes are filled in.
std::vector<uint8_t> Stream(uint32_t unpacked_size, uint8_t escape, std::vector<uint8_t> tokens) {
  // The packed size counts the head as well as the tokens.
  uint32_t packed_size = static_cast<uint32_t>(tokens.size() + kPackedMemberHeadSize);
  std::vector<uint8_t> stream;
  for (int i = 0; i < 4; ++i) stream.push_back(static_cast<uint8_t>(unpacked_size >> (8 * i)));
  for (int i = 0; i < 4; ++i) stream.push_back(static_cast<uint8_t>(packed_size >> (8 * i)));
  stream.push_back(escape);
  stream.insert(stream.end(), tokens.begin(), tokens.end());
  return stream;
}

std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::optional<std::string> Decode(const std::vector<uint8_t>& stream) {
  // An empty output yields the unpacked size. The second call must report that same size into the
  // filled buffer.
  auto size = DecodePackedMember(stream, {});
  if (!size) return std::nullopt;
  std::vector<uint8_t> out(*size);
  if (DecodePackedMember(stream, out) != size) return std::nullopt;
  return std::string(out.begin(), out.end());
}

}  // namespace

TEST(PackedMember, DecodesTokens) {
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    std::optional<std::string> expected;
  };
  const uint8_t e = 0x40;
  // As the cases show, the byte after the escape keeps the distance width code in its low two bits
  // and the length field from bit 3 up. For "tokens end inside a match", 1 << 3 | 1 asks for a
  // two-byte distance but only one byte follows.
  std::vector<Case> cases = {
      {"literals", Stream(3, e, {'a', 'b', 'c'}), "abc"},
      {"escape twice is one literal escape", Stream(2, e, {'a', e, e}), "a@"},
      // Length field 6 (+4 = 10), distance width code 0, distance field 0 (+1).
      {"distance 1 repeats the last byte", Stream(11, e, {'z', e, 6 << 3, 0}),
       std::string(11, 'z')},
      // Code 2 is stored for 1 (above the escape): length 4, a two-byte distance field of 1.
      {"codes above the escape are one lower", Stream(6, 0x01, {'x', 'y', 0x01, 0x01 + 1, 1, 0}),
       "xyxyxy"},
      // Length 4 + 32 (low bits 0, extra byte 1), distance width code 1: two bytes, field 1.
      {"long length and two-byte distance", Stream(38, e, {'p', 'q', e, 4 | 1, 1, 1, 0}),
       Repeat("pq", 19)},
      {"distance width code 3 is refused", Stream(5, e, {'a', e, 3, 0}), std::nullopt},
      {"copy from before the output", Stream(6, e, {'a', e, 0, 1}), std::nullopt},
      {"match past the unpacked size", Stream(4, e, {'a', e, 0, 0}), std::nullopt},
      {"literal past the unpacked size", Stream(1, e, {'a', 'b'}), std::nullopt},
      {"tokens end inside a match", Stream(5, e, {'a', e, 1 << 3 | 1, 0}), std::nullopt},
      {"tokens end after the escape", Stream(2, e, {'a', e}), std::nullopt},
      {"output not filled", Stream(4, e, {'a'}), std::nullopt},
  };
  // Any refusal by Decode shows as nullopt, which the failure cases expect.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.stream), c.expected) << c.what;
}

TEST(PackedMember, RefusesABadHead) {
  std::vector<uint8_t> stream = Stream(1, 0, {'a'});
  std::vector<uint8_t> out(1);
  // Only 8 bytes remain, so the head is incomplete.
  EXPECT_FALSE(DecodePackedMember(std::span(stream).first(8), out));
  stream[4] = 8;  // packed size below its own head
  EXPECT_FALSE(DecodePackedMember(stream, out));
  stream[4] = 11;  // packed size past the stream
  EXPECT_FALSE(DecodePackedMember(stream, out));
  stream[4] = 10;
  std::vector<uint8_t> wrong_size(2);
  // An output size that differs from the head's unpacked size is refused. The correct size then
  // decodes the one byte.
  EXPECT_FALSE(DecodePackedMember(stream, wrong_size));
  EXPECT_EQ(DecodePackedMember(stream, out), 1u);
}

TEST(PackedMember, EncoderRoundTrips) {
  std::mt19937 random(7);
  // Empty input, a single zero, and 100000 identical bytes.
  std::vector<std::vector<uint8_t>> inputs = {{}, {0x00}, std::vector<uint8_t>(100000, 0xFF)};
  std::vector<uint8_t> noise(5000), text, all_bytes;
  for (auto& byte : noise) byte = static_cast<uint8_t>(random());
  for (int i = 0; i < 3000; ++i)
    text.push_back(static_cast<uint8_t>("spoken line "[i % 12] + i / 700));
  // 7 is odd, so i * 7 runs through all 256 values in each block of 256, and adding i / 256 keeps
  // that true. Every byte value appears 40 times.
  for (int i = 0; i < 256 * 40; ++i) all_bytes.push_back(static_cast<uint8_t>(i * 7 + i / 256));
  inputs.push_back(noise);
  inputs.push_back(text);
  inputs.push_back(all_bytes);
  // Repeats far apart need three-byte distances.
  std::vector<uint8_t> far = noise;
  // The second copy of the noise starts at offset 70000, more than a 16-bit distance can reach.
  far.resize(70000, 0x11);
  far.insert(far.end(), noise.begin(), noise.end());
  inputs.push_back(far);

  for (const auto& input : inputs) {
    std::vector<uint8_t> stream = PackMemberBytes(input);
    std::vector<uint8_t> out(input.size());
    EXPECT_EQ(DecodePackedMember(stream, out), input.size());
    EXPECT_EQ(out, input);
  }
  // The long run packs under 200 bytes. far must stay near one copy of the noise, so the second
  // copy was matched rather than stored as literals.
  EXPECT_LT(PackMemberBytes(inputs[2]).size(), 200u);
  EXPECT_LT(PackMemberBytes(far).size(), noise.size() + 500);
}
