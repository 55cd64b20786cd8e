/*
 * Tests the archive image decoder and encoder: LZ tokens, run-length tokens wrapped in a
 * literal-only LZ stream, the four-byte delta stage, header parsing and checks, and encode/decode
 * round trips. Every decode goes through DecodeArchiveImagePixels, with a header built here or
 * parsed from an encoded file. The size of the pixel buffer sets how much output is wanted.
 * Encoder tests compare CompressLz, CompressRunLength and ApplyDelta against exact token bytes.
 * The round trips check that the flags and stored size written by EncodeArchiveImage let the
 * decoder restore each picture.
 */
#include "core/archive/archive_image.h"

#include <gtest/gtest.h>

#include <random>

#include "core/archive/archive_image_encoder.h"
#include "test_pictures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Describes a picture of one row with pixel_bytes / 4 four-byte pixels, so the decoder's wanted
// output is exactly pixel_bytes. stream_size fills stored_size, and lz_size fills the LZ-size
// field, which only the run-length tests set.
ArchiveImageHeader Header(uint8_t flags, size_t stream_size, size_t pixel_bytes,
                          size_t lz_size = 0) {
  return ArchiveImageHeader{flags,
                            4,
                            static_cast<int32_t>(stream_size),
                            static_cast<int32_t>(lz_size),
                            static_cast<uint16_t>(pixel_bytes / 4),
                            1};
}

// Decodes a stream whose output is `size` bytes (a multiple of 4); nullopt when refused.
std::optional<Bytes> Decode(uint8_t flags, const Bytes& stream, size_t size, size_t lz_size = 0) {
  ArchiveImageHeader header = Header(flags, stream.size(), size, lz_size);
  Bytes pixels(size);
  if (!DecodeArchiveImagePixels(header, stream, pixels)) return std::nullopt;
  return pixels;
}

// An LZ stream of literal tokens only.
Bytes LiteralLz(const Bytes& bytes) {
  Bytes stream;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A 0x00 control byte before each group of up to eight bytes marks them all as literals. For
    // example, 9 bytes become 0x00, eight bytes, 0x00, one byte, and a length that is a multiple
    // of eight gets no trailing control byte.
    if (i % 8 == 0) stream.push_back(0x00);
    stream.push_back(bytes[i]);
  }
  return stream;
}

// Concatenates `times` copies of unit, e.g. Repeat("ab", 3) gives "ababab".
Bytes Repeat(std::string_view unit, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(ArchiveImageLz, TokensDecodeAsSpecified) {
  struct Case {
    const char* what;
    Bytes stream;
    Bytes expected;
  };
  // Each control byte's bits, high bit first, mark which of the following up to eight tokens are
  // commands. For example, 0x20 before 'a', 'b', 0x04 makes the third token a match that copies
  // "ab" from distance 2. The last cases show that a match or literal run longer than the
  // remaining output is cut to fit instead of refused, and that a control byte with no tokens
  // after it is accepted at the end.
  const Case cases[] = {
      {"control 0x00: eight literals", Concat({{0x00}, Text("abcdefgh")}), Text("abcdefgh")},
      {"literal run of 9", Concat({{0x80, 0x03}, Text("123456789"), {'x', 'y', 'z'}}),
       Text("123456789xyz")},
      {"literal run of 40", Concat({{0x80, 0x7F}, Repeat("0123456789", 4), {'a', 'b', 'c', 'd'}}),
       Concat({Repeat("0123456789", 4), Text("abcd")})},
      {"one-byte match, distance 2 length 2", {0x20, 'a', 'b', 0x04}, Text("abab")},
      {"one-byte match, distance 32 length 4",
       Concat({{0x00},
               Repeat("ABCDEFGH", 1),
               {0x00},
               Text("IJKLMNOP"),
               {0x00},
               Text("QRSTUVWX"),
               {0x00},
               Text("YZ012345"),
               {0x80, 0x7E}}),
       Concat({Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), Text("ABCD")})},
      {"two-byte match, distance 6 length 4",
       Concat({{0x00}, Text("abcdefgh"), {0x80, 0x80, 0x51}}), Text("abcdefghcdef")},
      {"two-byte match, distance 1 length 18",
       {0x40, 'a', 0x80, 0x0F, 'b'},
       Concat({Repeat("a", 19), Text("b")})},
      {"three-byte match, distance 6 length 4",
       Concat({{0x00}, Text("abcdefgh"), {0x80, 0xC0, 0x05, 0x01}}), Text("abcdefghcdef")},
      {"C0 00 FF: 4096 bytes at distance 1",
       {0x40, 'x', 0xC0, 0x00, 0xFF, 'y', 'y', 'y'},
       Concat({Repeat("x", 4097), Text("yyy")})},
      {"C0 00 FC: 255 bytes", {0x40, 'x', 0xC0, 0x00, 0xFC}, Repeat("x", 256)},
      {"C0 00 FE: 1024 bytes",
       {0x40, 'x', 0xC0, 0x00, 0xFE, 'y', 'y', 'y'},
       Concat({Repeat("x", 1025), Text("yyy")})},
      {"C0 00 FD: 256 bytes",
       {0x40, 'x', 0xC0, 0x00, 0xFD, 'y', 'y', 'y'},
       Concat({Repeat("x", 257), Text("yyy")})},
      {"control 0xFF: eight commands", Concat({{0x00}, Text("abcdefgh"), {0xFF}, Bytes(8, 0x0E)}),
       Concat({Text("abcdefgh"), Repeat("efgh", 8)})},
      {"a match cut at the end", {0x40, 'z', 0x80, 0x0F}, Repeat("z", 4)},
      {"a literal run cut at the end", Concat({{0x80, 0x03}, Text("123456789")}), Text("12345678")},
      {"the padding control byte is accepted", Concat({{0x00}, Text("abcdefgh"), {0x00}}),
       Text("abcdefgh")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Flags 0x00 select plain LZ with no later stage, so the expected bytes are the pixels
    // themselves and their count is the output size.
    EXPECT_EQ(Decode(0x00, c.stream, c.expected.size()), c.expected);
  }
}

TEST(ArchiveImageLz, TheLongestDistanceReachesTheFirstByte) {
  // 16384 bytes of counting pattern (no two equal nearby), then a match of 4 from distance 16384.
  Bytes plain(16384);
  // i * 7 alone would repeat every 256 bytes; adding i / 256 shifts each block of 256, and the sum
  // wraps to a byte.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + i / 256);
  Bytes stream = LiteralLz(plain);
  // Control 0x80 makes the next token a command, and its three bytes ask for 4 bytes from distance
  // 16384. With 16384 bytes already written, that starts at byte 0.
  Bytes command = {0x80, 0xFF, 0xFF, 0x01};
  stream.insert(stream.end(), command.begin(), command.end());
  Bytes expected = plain;
  // The expected output is the plain bytes followed by their own first four.
  expected.insert(expected.end(), plain.begin(), plain.begin() + 4);
  EXPECT_EQ(Decode(0x00, stream, expected.size()), expected);
}

TEST(ArchiveImageLz, MalformedStreamsAreRefused) {
  struct Case {
    const char* what;
    Bytes stream;
    size_t size;
  };
  // Each case asks for more output than the stream can give, or copies from before the output
  // start. For example, 0x04 is the distance-2 match from the earlier table, but only 'a' has been
  // written. In every case the decoder must return false.
  const Case cases[] = {
      {"empty stream", {}, 4},
      {"match before any output", {0x80, 0x00}, 4},
      {"match reaching before the start", {0x40, 'a', 0x04, 'b', 'c'}, 4},
      {"stream ends in the literals", {0x00, 'a', 'b'}, 4},
      {"stream ends inside a command", {0x40, 'a', 0xC0, 0x00}, 8},
      {"literal run longer than the stream", {0x80, 0x07, 'a', 'b', 'c'}, 8},
      {"next control byte missing", Concat({{0x00}, Text("abcdefgh")}), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(0x00, c.stream, c.size), std::nullopt);
  }
}

TEST(ArchiveImageRunLength, TokensDecodeAsSpecified) {
  struct Case {
    const char* what;
    Bytes tokens;
    Bytes expected;
  };
  // A first byte n up to 0x7F is a literal of n + 1 bytes. 0x80, 0xA0, 0xC0 and 0xE0 start runs of
  // 1-, 2-, 3- and 4-byte units, repeated (low five bits * 256 + next byte) + 1 times, e.g. 0x81
  // 0x00 gives 257. A run cut by the output end keeps whole units only: with 8 bytes wanted, C0 04
  // abc writes "abcabc" and the literal "de" fills the rest.
  const Case cases[] = {
      {"80 09 x writes x ten times",
       {0x80, 0x09, 'x', 0x01, 'a', 'b'},
       Concat({Repeat("x", 10), Text("ab")})},
      {"C0 00 abc writes abc once", {0xC0, 0x00, 'a', 'b', 'c', 0x00, 'd'}, Text("abcd")},
      {"E0 02 abcd writes abcd three times", {0xE0, 0x02, 'a', 'b', 'c', 'd'}, Repeat("abcd", 3)},
      {"A0 63 pq writes pq a hundred times", {0xA0, 0x63, 'p', 'q'}, Repeat("pq", 100)},
      {"C0 FF abc writes abc 256 times", {0xC0, 0xFF, 'a', 'b', 'c'}, Repeat("abc", 256)},
      {"count high bits",
       {0x81, 0x00, 'q', 0x82, 0xFF, 'r'},
       Concat({Repeat("q", 257), Repeat("r", 768 - 257)})},
      {"literal of 128", Concat({{0x7F}, Repeat("0123456789abcdef", 8)}),
       Repeat("0123456789abcdef", 8)},
      {"a run cut at the end", {0x9F, 0xFF, 'z'}, Repeat("z", 8)},
      {"a run cut to whole units", {0xC0, 0x04, 'a', 'b', 'c', 0x01, 'd', 'e'}, Text("abcabcde")},
      {"a run with no room for one unit writes nothing",
       {0x00, 'a', 0x01, 'b', 'c', 0xE0, 0x05, '1', '2', '3', '4', 0x00, 'd'},
       Text("abcd")},
      {"a literal cut at the end", {0x07, '1', '2', '3', '4', '5', '6', '7', '8'}, Text("1234")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tokens travel inside a literal-only LZ stream, and its output length, tokens.size(),
    // goes in as lz_size. The run-length stage then expands that output to the picture size.
    EXPECT_EQ(
        Decode(kArchiveImageRunLength, LiteralLz(c.tokens), c.expected.size(), c.tokens.size()),
        c.expected);
  }
}

TEST(ArchiveImageRunLength, MalformedTokensAreRefused) {
  // In order: no tokens, a run missing its count byte, a four-byte unit with only two bytes, a
  // literal of six with two bytes, and a run writing 2 bytes where 4 are wanted.
  for (const Bytes& tokens : {Bytes{}, Bytes{0x80}, Bytes{0xE0, 0x02, 'a', 'b'},
                              Bytes{0x05, 'a', 'b'}, Bytes{0x80, 0x01, 'x'}}) {
    EXPECT_EQ(Decode(kArchiveImageRunLength, LiteralLz(tokens), 4, tokens.size()), std::nullopt);
  }
}

TEST(ArchiveImageDelta, EachLaneAddsAcrossRowEnds) {
  // Two rows of two pixels: lanes continue from the end of one row into the next.
  Bytes stored = {1, 2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1, 255, 0, 0, 0xFF};
  // Pixel 2 starts row 1 and adds to pixel 1 at the end of row 0, giving 3, 4, 5, 6. Adding to the
  // pixel above would have given 2, 3, 4, 5.
  Bytes expected = {1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6, 2, 4, 5, 5};
  ArchiveImageHeader header{kArchiveImageDelta, 4, 0, 0, 2, 2};
  Bytes stream = LiteralLz(stored);
  // stored_size can only be filled in once the LZ stream exists.
  header.stored_size = static_cast<int32_t>(stream.size());
  Bytes pixels(16);
  ASSERT_TRUE(DecodeArchiveImagePixels(header, stream, pixels));
  EXPECT_EQ(pixels, expected);
}

TEST(ArchiveImageDelta, LongPicturesMatchTheRunningSums) {
  Bytes stored = NoisePicture(37, 5, 3);
  Bytes expected = stored;
  // Reference result: every byte from index 4 on adds the already summed byte four earlier, in
  // uint8_t arithmetic, over the whole 37 x 5 buffer with no break at row ends.
  for (size_t i = 4; i < expected.size(); ++i) expected[i] += expected[i - 4];
  Bytes stream = LiteralLz(stored);
  ArchiveImageHeader header{kArchiveImageDelta, 4, int32_t(stream.size()), 0, 37, 5};
  Bytes pixels(stored.size());
  ASSERT_TRUE(DecodeArchiveImagePixels(header, stream, pixels));
  EXPECT_EQ(pixels, expected);
}

TEST(ArchiveImageHeader, ParsesTheFieldsAndRefusesWhatCannotBeDecoded) {
  // Offset 2 holds the flags and offset 3 the bytes per pixel. Offsets 4 to 7 and 8 to 11 hold the
  // stored size and LZ size as little-endian 32-bit values, and 12 to 13 and 14 to 15 hold width
  // and height as 16-bit values. Width bytes 3, 1 read as 1 * 256 + 3 = 259, and the first two
  // bytes are not among the parsed fields.
  const uint8_t bytes[16] = {0xAA, 0xBB, 0xC1, 4, 0x10, 0, 0, 0, 0x20, 0, 0, 0, 3, 1, 2, 0};
  ArchiveImageHeader header = ParseArchiveImageHeader(std::span<const uint8_t, 16>(bytes));
  EXPECT_EQ(header.flags, 0xC1);
  EXPECT_EQ(header.bytes_per_pixel, 4);
  EXPECT_EQ(header.stored_size, 16);
  EXPECT_EQ(header.lz_size, 32);
  EXPECT_EQ(header.width, 259);
  EXPECT_EQ(header.height, 2);

  struct Case {
    const char* what;
    ArchiveImageHeader header;
  };
  // Each header must be reported as a problem and must also make DecodeArchiveImagePixels return
  // false, even when given a 100-byte stream and a 64-byte buffer. The size cases fail on their
  // fields alone, e.g. a 10-byte stream for a 1000 x 1000 picture.
  const Case cases[] = {
      {"3 bytes per pixel", {0, 3, 100, 0, 4, 4}},
      {"zero width", {0, 4, 100, 0, 0, 4}},
      {"zero height", {0, 4, 100, 0, 4, 0}},
      {"negative stored size", {0, 4, -1, 0, 4, 4}},
      {"negative LZ size", {kArchiveImageRunLength, 4, 100, -5, 4, 4}},
      {"too large a picture", {0, 4, 0x7FFFFFFF, 0, 65535, 65535}},
      {"too large an LZ size", {kArchiveImageRunLength, 4, 0x7FFFFFFF, 0x7FFFFFFF, 4, 4}},
      {"a stream too short for the picture", {0, 4, 10, 0, 1000, 1000}},
      {"an LZ output too short for the picture", {kArchiveImageRunLength, 4, 100, 1, 1000, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(ArchiveImageHeaderProblem(c.header), "");
    Bytes stream(100), pixels(64);
    EXPECT_FALSE(DecodeArchiveImagePixels(c.header, stream, pixels));
  }
  // Flags 0xBF, with delta set, run-length clear and the low bits set, pass the check for a 1 x 1
  // picture with one stored byte and LZ size 0.
  EXPECT_EQ(ArchiveImageHeaderProblem({0xBF, 4, 1, 0, 1, 1}), "");
}

TEST(ArchiveImageRoundTrip, EveryStageCombinationOnEveryKindOfPicture) {
  struct Picture {
    const char* what;
    int width, height;
    Bytes pixels;
  };
  const Picture pictures[] = {
      {"photo-like", 160, 90, PhotoLikePicture(160, 90, 1)},
      {"sprite-like", 64, 128, SpriteLikePicture(64, 128, 2)},
      {"noise", 33, 17, NoisePicture(33, 17, 3)},
      {"flat", 300, 200, Bytes(300 * 200 * 4, 0x5A)},
      {"one pixel", 1, 1, {9, 8, 7, 6}},
  };
  for (const Picture& picture : pictures) {
    for (ArchiveImageStages stages :
         {ArchiveImageStages{false, false}, {true, false}, {false, true}, {true, true}}) {
      SCOPED_TRACE(testing::Message()
                   << picture.what << " rle " << stages.run_length << " delta " << stages.delta);
      Bytes file = EncodeArchiveImage(picture.pixels, uint16_t(picture.width),
                                      uint16_t(picture.height), stages);
      ArchiveImageHeader header = ParseArchiveImageHeader(
          std::span<const uint8_t, kArchiveImageHeaderSize>(file.data(), kArchiveImageHeaderSize));
      // Run-length sets flag 0x40 and delta sets 0x80, with no other flag bit written.
      EXPECT_EQ(header.flags, (stages.run_length ? 0x40 : 0) | (stages.delta ? 0x80 : 0));
      // The stored size covers exactly the bytes after the header, so the subspan passed below is
      // the whole stream.
      ASSERT_EQ(size_t(header.stored_size), file.size() - kArchiveImageHeaderSize);
      Bytes pixels(picture.pixels.size());
      ASSERT_TRUE(DecodeArchiveImagePixels(header, std::span(file).subspan(kArchiveImageHeaderSize),
                                           pixels));
      EXPECT_EQ(pixels, picture.pixels);
    }
  }
}

// The stage set chosen by the short search is the smallest of the four on pictures whose sets
// differ clearly, small ones and large ones ranked on bands of their rows, and the picture decodes
// to its pixels.
TEST(ArchiveImageRoundTrip, TheSmallestStagesAreChosen) {
  struct Picture {
    uint16_t width, height;
    Bytes pixels;
  };
  for (const Picture& picture : {Picture{64, 128, SpriteLikePicture(64, 128, 2)},
                                 {160, 90, PhotoLikePicture(160, 90, 1)},
                                 Picture{96, 300, SpriteLikePicture(96, 300, 3)},
                                 {320, 270, PhotoLikePicture(320, 270, 4)}}) {
    Bytes file = EncodeSmallestArchiveImage(picture.pixels, picture.width, picture.height);
    size_t smallest = file.size();
    for (ArchiveImageStages stages :
         {ArchiveImageStages{false, false}, {true, false}, {false, true}, {true, true}}) {
      smallest = std::min(
          smallest,
          EncodeArchiveImage(picture.pixels, picture.width, picture.height, stages).size());
    }
    EXPECT_EQ(file.size(), smallest);
    ArchiveImageHeader header = ParseArchiveImageHeader(
        std::span<const uint8_t, kArchiveImageHeaderSize>(file.data(), kArchiveImageHeaderSize));
    Bytes pixels(picture.pixels.size());
    // The chosen stages are read back from the header flags, so decoding needs no knowledge of
    // which set won.
    ASSERT_TRUE(
        DecodeArchiveImagePixels(header, std::span(file).subspan(kArchiveImageHeaderSize), pixels));
    EXPECT_EQ(pixels, picture.pixels);
  }
}

TEST(ArchiveImageRoundTrip, CompressionPaysOnPicturesThatRepeat) {
  Bytes flat(300 * 200 * 4, 0x5A);
  // The flat picture's 240000 bytes must shrink below 1% with default stages, and the sprite must
  // beat a quarter of its size with both stages.
  EXPECT_LT(EncodeArchiveImage(flat, 300, 200, {}).size(), flat.size() / 100);
  Bytes sprite = SpriteLikePicture(64, 128, 2);
  EXPECT_LT(EncodeArchiveImage(sprite, 64, 128, {true, true}).size(), sprite.size() / 4);
}

TEST(ArchiveImageEncoder, PadsTheControlByteAfterAMultipleOfEightTokens) {
  // Eight literals fill a control byte, so a fresh 0x00 follows them; seven literals do not.
  EXPECT_EQ(CompressLz(Text("abcdefgh")), Concat({{0x00}, Text("abcdefgh"), {0x00}}));
  EXPECT_EQ(CompressLz(Text("abcdefg")), Concat({{0x00}, Text("abcdefg")}));
  // Eight tokens: seven literals and a match.
  Bytes stream = CompressLz(Text("abcdefgabcdefg"));
  EXPECT_EQ(stream.back(), 0x00);
  // The 11 bytes are a control byte, seven literals, two bytes for the match of "abcdefg", and the
  // padding control byte.
  EXPECT_EQ(stream.size(), 1 + 7 + 1 + 1 + 1u);
}

TEST(ArchiveImageEncoder, StagesProduceTheirTokenForms) {
  // Ten 'x' become a one-byte-unit run with count byte 9, three "abcd" become a four-byte-unit run
  // with count 2, and two bytes that do not repeat become a literal of two.
  EXPECT_EQ(CompressRunLength(Repeat("x", 10)), (Bytes{0x80, 0x09, 'x'}));
  EXPECT_EQ(CompressRunLength(Repeat("abcd", 3)), (Bytes{0xE0, 0x02, 'a', 'b', 'c', 'd'}));
  EXPECT_EQ(CompressRunLength(Text("ab")), (Bytes{0x01, 'a', 'b'}));
  // The widest cover wins: 4097 units of "yy" beat 8192 of "y".
  EXPECT_EQ(CompressRunLength(Repeat("y", 8192 + 3)), (Bytes{0xB0, 0x00, 'y', 'y', 0x00, 'y'}));
  // 0xBF 0xFF is the largest count: 0x1F * 256 + 255 + 1 = 8192 units of "yy", exactly 16384
  // bytes.
  EXPECT_EQ(CompressRunLength(Repeat("y", 8192 * 2)), (Bytes{0xBF, 0xFF, 'y', 'y'}));
  // Each byte minus the byte four before it, modulo 256. The ninth byte gives 0 - 2 = 254, so a
  // trailing partial pixel is included.
  EXPECT_EQ(ApplyDelta(Bytes{1, 2, 3, 4, 2, 3, 4, 5, 0}), (Bytes{1, 2, 3, 4, 1, 1, 1, 1, 254}));
  // Long matches are said as 4096, then 256s, then the rest.
  EXPECT_EQ(CompressLz(Concat({Text("q"), Repeat("r", 5000)})),
            (Bytes{0x3E, 'q', 'r', 0xC0, 0, 0xFF, 0xC0, 0, 0xFD, 0xC0, 0, 0xFD, 0xC0, 0, 0xFD, 0xC0,
                   0, 0x84}));
}

}  // namespace
