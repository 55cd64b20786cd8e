/*
 * Exercises the swappable table of file callbacks: the plain table's open, read, tell, eof, seek
 * and close on a real file, and ReadWholeFile following whichever table is installed.
 */
#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

TEST(FileOps, PlainTableReadsSeeksAndReportsEnd) {
  TempDir dir;
  auto path = dir.Write("a.bin", "hello");
  const FileOpTable& ops = GetFileOpTable();
  uint32_t handle = ops.open(path.c_str());
  // A handle of 0 means the open failed, as the check on a missing file at the end shows.
  ASSERT_NE(handle, 0u);
  char buffer[8] = {};
  EXPECT_EQ(ops.read(buffer, 1, 3, handle), 3u);
  EXPECT_EQ(ops.tell(handle), 3);
  EXPECT_EQ(ops.eof(handle), 0);
  // Origin 2 with offset -1 lands on the last byte, as the read of 'o' after it shows.
  EXPECT_EQ(ops.seek(handle, -1, 2), 0);
  EXPECT_EQ(ops.read(buffer, 1, 8, handle), 1u);
  EXPECT_EQ(buffer[0], 'o');
  // eof turns -1 only after a read has run past the end.
  EXPECT_EQ(ops.eof(handle), -1);
  EXPECT_EQ(ops.read(buffer, 0, 8, handle), 0u);
  EXPECT_EQ(ops.close(handle), 0);
  EXPECT_EQ(ops.close(handle), -1);
  EXPECT_EQ(ops.tell(handle), -1);
  EXPECT_EQ(ops.open((dir.Path() / "missing").c_str()), 0u);
}

TEST(FileOps, ReadWholeFileGoesThroughTheCurrentTable) {
  TempDir dir;
  auto path = dir.Write("b.bin", "bytes");
  std::vector<uint8_t> whole;
  ASSERT_TRUE(ReadWholeFile(path, whole));
  EXPECT_EQ(std::string(whole.begin(), whole.end()), "bytes");

  // Static so the table stays alive while SetFileOpTable holds a pointer to it.
  static const FileOpTable kNothingOpens = [] {
    FileOpTable table = PlainFileOpTable();
    table.open = [](const char*) -> uint32_t { return 0; };
    return table;
  }();
  SetFileOpTable(&kNothingOpens);
  EXPECT_FALSE(ReadWholeFile(path, whole));
  SetFileOpTable(nullptr);
  EXPECT_TRUE(ReadWholeFile(path, whole));
}
