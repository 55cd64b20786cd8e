/*
 * Round-trips little-endian fields through ByteWriter and ByteReader, then checks the failure
 * rules: a read that does not fit returns no value and leaves the position where it was, and the
 * offset readers and patches check both ends of their range.
 */
#include "common/byte_reader.h"
#include "common/byte_writer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ByteReader, ReadsLittleEndianFields) {
  ByteWriter writer;
  writer.U8(0x12);
  writer.U16(0x3456);
  writer.I32(-2);
  writer.I16(-32768);
  writer.Text("ab");
  // Text("ab") writes just its two bytes, so the NUL comes from here; CString consumes it, which
  // is why Remaining is 0 afterwards.
  writer.U8(0);
  auto bytes = writer.Take();

  ByteReader reader(bytes);
  EXPECT_EQ(reader.U8(), 0x12);
  EXPECT_EQ(reader.U16(), 0x3456);
  EXPECT_EQ(reader.I32(), -2);
  EXPECT_EQ(reader.I16(), -32768);
  EXPECT_EQ(reader.CString(10), "ab");
  EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteReader, TruncatedReadsFailAndKeepPosition) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  ByteReader reader(bytes);
  ASSERT_EQ(reader.U8(), 1);
  // Only 2 of the 4 bytes a U32 needs remain, so it fails and so does Bytes(3), and the position
  // stays at 1.
  EXPECT_FALSE(reader.U32().has_value());
  EXPECT_FALSE(reader.Bytes(3).has_value());
  EXPECT_EQ(reader.Position(), 1u);
  // Bytes 2 and 3 read little-endian give 0x0302.
  EXPECT_EQ(reader.U16(), 0x0302);
  EXPECT_FALSE(reader.U8().has_value());
  EXPECT_FALSE(reader.Skip(1));
  // Seeking to the end (3) is allowed; one past it (4) is not.
  EXPECT_FALSE(reader.Seek(4));
  EXPECT_TRUE(reader.Seek(3));
}

TEST(ByteReader, CStringNeedsNulWithinReach) {
  const std::vector<uint8_t> bytes = {'a', 'b', 'c', 0};
  ByteReader short_reach(bytes);
  // A reach of 3 covers "abc" but not the NUL at index 3, so the read fails and does not move.
  EXPECT_FALSE(short_reach.CString(3).has_value());
  EXPECT_EQ(short_reach.Position(), 0u);
  const std::vector<uint8_t> no_nul = {'a', 'b'};
  ByteReader unterminated(no_nul);
  EXPECT_FALSE(unterminated.CString(100).has_value());
}

TEST(ByteReader, OffsetReadsCheckBothEnds) {
  const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x7F};
  // FF FF FF 7F read little-endian give 0x7FFFFFFF; the first two bytes as a signed 16-bit value
  // give -1.
  EXPECT_EQ(ReadI32At(bytes, 0), 0x7FFFFFFF);
  EXPECT_EQ(ReadI16At(bytes, 0), -1);
  EXPECT_FALSE(ReadU32At(bytes, 1).has_value());
  // An offset of SIZE_MAX must fail rather than wrap around the size check.
  EXPECT_FALSE(ReadU16At(bytes, SIZE_MAX).has_value());
  EXPECT_FALSE(ReadU16At({}, 0).has_value());
}

TEST(ByteWriter, PatchesOnlyWrittenBytes) {
  ByteWriter writer;
  writer.Zeros(4);
  EXPECT_TRUE(writer.PatchU32(0, 0xA1B2C3D4));
  // A U16 at offset 3 needs bytes 3 and 4, but only 4 bytes were written, so nothing is patched.
  EXPECT_FALSE(writer.PatchU16(3, 1));
  EXPECT_EQ(writer.Data(), (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
}
