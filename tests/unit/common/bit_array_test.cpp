/*
 * Checks the bit array helpers: bit i lies in byte i/8 at position i%8, so bit 9 is mask 0x02 of
 * byte 1, and an index past the end reads as false, is not written, and makes SetBit return false.
 */
#include "common/bit_array.h"

#include <gtest/gtest.h>

#include <array>

TEST(BitArray, BitIIsInByteIOver8) {
  std::array<uint8_t, 2> bits{};
  EXPECT_TRUE(SetBit(bits, 9, true));
  EXPECT_EQ(bits[1], 0x02);
  EXPECT_TRUE(GetBit(bits, 9));
  EXPECT_FALSE(GetBit(bits, 8));
  EXPECT_TRUE(SetBit(bits, 9, false));
  EXPECT_EQ(bits[1], 0);
}

TEST(BitArray, OutOfRangeIsNeitherReadNorWritten) {
  std::array<uint8_t, 1> bits{0xFF};
  EXPECT_FALSE(GetBit(bits, 8));
  EXPECT_FALSE(SetBit(bits, 8, false));
  EXPECT_EQ(bits[0], 0xFF);
}
