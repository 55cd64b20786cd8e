/*
 * Checks MappedMemory: whole files mapped read-only, found by name in the working folder without
 * regard to case, and zero-filled writable reservations. Empty, missing and folder paths, and a
 * zero-size reservation, give an Empty object.
 */
#include "platform/mapped_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "temp_dir.h"

TEST(MappedMemory, FileIsMappedWholeAndReadOnly) {
  TempDir dir;
  // The bare names below resolve in the working folder, so it is moved into the temporary folder.
  std::filesystem::current_path(dir.Path());
  dir.Write("table.bin", "abcdef");
  MappedMemory file = MappedMemory::MapFileReadOnly("TABLE.BIN");
  ASSERT_FALSE(file.Empty());
  EXPECT_EQ(file.Size(), 6u);
  EXPECT_EQ(std::memcmp(file.Data(), "abcdef", 6), 0);
  EXPECT_EQ(file.WritableData(), nullptr);
  // Moving takes the mapping and leaves the source Empty.
  MappedMemory moved = std::move(file);
  EXPECT_TRUE(file.Empty());
  EXPECT_EQ(moved.Data()[5], 'f');

  dir.Write("empty.bin", "");
  EXPECT_TRUE(MappedMemory::MapFileReadOnly("empty.bin").Empty());
  EXPECT_TRUE(MappedMemory::MapFileReadOnly("missing.bin").Empty());
  EXPECT_TRUE(MappedMemory::MapFileReadOnly(".").Empty());
}

TEST(MappedMemory, ReservedMemoryStartsZeroAndIsWritable) {
  // 1 << 32 bytes is 4 GiB; an untouched byte reads as zero and the very last byte can be written.
  MappedMemory memory = MappedMemory::ReserveZeroed(size_t{1} << 32);
  ASSERT_FALSE(memory.Empty());
  uint8_t* data = memory.WritableData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[12345678], 0);
  data[(size_t{1} << 32) - 1] = 7;
  EXPECT_EQ(memory.Data()[(size_t{1} << 32) - 1], 7);
  EXPECT_TRUE(MappedMemory::ReserveZeroed(0).Empty());
}
