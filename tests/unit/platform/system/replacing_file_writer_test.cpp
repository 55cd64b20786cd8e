/*
 * Checks that ReplacingFileWriter leaves the target untouched until Commit and then puts the
 * written bytes in its place, leaving no other entry in the folder. It also checks that a writer
 * dropped before Commit, one whose writes fail, or one aimed at a missing folder leaves nothing
 * behind. After a failed Write, further writes and Commit report failure too.
 */
#include "platform/replacing_file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as binary. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace

TEST(ReplacingFileWriter, ReplacesTheFileOnlyAtCommit) {
  TempDir dir;
  fs::path target = dir.Write("data.bin", "old");
  {
    ReplacingFileWriter writer(target, 0600);
    EXPECT_TRUE(writer.Write("new "));
    EXPECT_TRUE(writer.Write("bytes"));
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadFile(target), "new bytes");
  // Only the target remains, so the writer's temporary is gone after Commit.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"data.bin"});
}

TEST(ReplacingFileWriter, AWriterDroppedOrFailedLeavesNoTrace) {
  TempDir dir;
  fs::path target = dir.Path() / "data.bin";
  {
    ReplacingFileWriter writer(target, 0600);
    writer.Write("partial");
  }
  EXPECT_TRUE(Names(dir.Path()).empty());

  // With SIGXFSZ ignored, writing past the file size limit fails with an error instead of killing
  // the test process. The 4096-byte limit makes the 8192-byte write below fail.
  signal(SIGXFSZ, SIG_IGN);
  rlimit kept{};
  getrlimit(RLIMIT_FSIZE, &kept);
  rlimit small = kept;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = true;
  {
    ReplacingFileWriter writer(target, 0600);
    written = writer.Write(std::string(8192, 'x'));
    // Once a write has failed, later writes and Commit fail as well.
    EXPECT_FALSE(writer.Write("more"));
    EXPECT_FALSE(writer.Commit());
  }
  // Restores the size limit before the remaining checks, so the rest of the process is not capped
  // at 4096 bytes.
  setrlimit(RLIMIT_FSIZE, &kept);
  EXPECT_FALSE(written);
  EXPECT_TRUE(Names(dir.Path()).empty());

  // The parent folder does not exist, so nothing can be opened there.
  ReplacingFileWriter nowhere(dir.Path() / "missing" / "data.bin", 0600);
  EXPECT_FALSE(nowhere.Write("x"));
  EXPECT_FALSE(nowhere.Commit());
}
