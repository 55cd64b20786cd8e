/*
 * Decodes a packed member into a buffer the caller has sized. The head is checked first, then the
 * literal and back-reference tokens are walked until the packed size is used up. Any token that
 * would read past the tokens, write past the output or copy from before its start fails the whole
 * decode.
 */
#include "core/archive/packed_member.h"

#include <cstring>

#include "common/byte_reader.h"

std::optional<uint32_t> DecodePackedMember(std::span<const uint8_t> stream,
                                           std::span<uint8_t> output) {
  ByteReader head(stream);
  auto unpacked_size = head.U32();
  auto packed_size = head.U32();
  auto escape = head.U8();
  if (!unpacked_size || !packed_size || !escape) return std::nullopt;
  if (*packed_size < kPackedMemberHeadSize || *packed_size > stream.size()) return std::nullopt;
  // A null output only probes the head, so a caller can size its buffer from the returned unpacked
  // size and call again.
  if (output.data() == nullptr) return unpacked_size;
  if (output.size() != *unpacked_size) return std::nullopt;

  // The packed size counts the 9-byte head, and any stream bytes past it are ignored.
  std::span<const uint8_t> tokens =
      stream.subspan(kPackedMemberHeadSize, *packed_size - kPackedMemberHeadSize);
  size_t in = 0;
  size_t out = 0;
  auto literal = [&](uint8_t value) {
    if (out == output.size()) return false;
    output[out++] = value;
    return true;
  };
  while (in < tokens.size()) {
    uint8_t byte = tokens[in++];
    if (byte != *escape) {
      if (!literal(byte)) return std::nullopt;
      continue;
    }
    if (in == tokens.size()) return std::nullopt;
    uint8_t code = tokens[in++];
    // A doubled escape byte is the literal escape itself.
    if (code == *escape) {
      if (!literal(code)) return std::nullopt;
      continue;
    }
    // This undoes the writer's shift. With escape 0x05, a stored code 0x0A means code 0x09.
    if (code > *escape) --code;
    // Bits 3 to 7 are the low five length bits, and bit 2 means a next byte carries bits 5 and up.
    // Code 0x0C followed by byte 2 gives 1 | 64 = 65, plus 4 = 69, with width 1.
    size_t length = code >> 3;
    if (code & 4) {
      if (in == tokens.size()) return std::nullopt;
      length |= size_t{tokens[in++]} << 5;
    }
    length += kPackedMatchMinLength;
    // Width code 3 carries no distance field; no writer emits it.
    size_t width = (code & 3) + 1u;
    if (width > 3 || tokens.size() - in < width) return std::nullopt;
    size_t distance = 0;
    for (size_t i = 0; i < width; ++i) distance |= size_t{tokens[in++]} << (8 * i);
    distance += 1;
    // Because of the +1, a zero distance field copies from the byte just written.
    if (distance > out || length > output.size() - out) return std::nullopt;
    if (distance >= length) {
      std::memcpy(&output[out], &output[out - distance], length);
    } else {
      // Overlapping on purpose: a short distance repeats the recent bytes.
      for (size_t i = 0; i < length; ++i) output[out + i] = output[out + i - distance];
    }
    out += length;
  }
  // Tokens that end before the output is full also count as damage.
  if (out != output.size()) return std::nullopt;
  return unpacked_size;
}
