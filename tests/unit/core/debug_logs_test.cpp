/*
 * Tests the debug logs and the startup log on disk. SaveDebugLogs writes the sequence and error
 * logs only while their line buffers are engaged, each line in the bytes Sjis gives and ended by
 * CR LF. StartupLog made with false writes nothing, and made with true it appends each step to its
 * file as soon as it is logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/sjis.h"
#include "core/pictures/debug_panes.h"
#include "core/startup/startup_log.h"
#include "temp_dir.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DebugLogs, WrittenOnlyWhileSwitchedOnInShiftJisWithCrLf) {
  TempDir dir;
  // Both loggers write into the working directory, so the test points it at the temporary one.
  std::filesystem::current_path(dir.Path());
  gSequenceLogLines.emplace();
  gErrorLogLines.emplace();
  AddDebugLine(kDebugSequencePane, "_start");
  AddDebugLine(kDebugSequencePane, Sjis("_start→sub"));
  SaveDebugLogs();
  EXPECT_EQ(ReadFile(dir.Path() / "_LOG_SEQ.TXT"), "_start\r\n" + Sjis("_start→sub") + "\r\n");
  ASSERT_TRUE(std::filesystem::exists(dir.Path() / "_LOG_ERR.TXT"));
  EXPECT_EQ(ReadFile(dir.Path() / "_LOG_ERR.TXT"), "");

  std::filesystem::remove(dir.Path() / "_LOG_SEQ.TXT");
  std::filesystem::remove(dir.Path() / "_LOG_ERR.TXT");
  // With both buffers reset, the save must create neither file.
  gSequenceLogLines.reset();
  gErrorLogLines.reset();
  SaveDebugLogs();
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_LOG_SEQ.TXT"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_LOG_ERR.TXT"));
}

TEST(StartupLog, FileHoldsEveryStepReachedUnderItsUtf8Name) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  const std::filesystem::path file = dir.Path() / "起動ログ.txt";
  StartupLog off(false);
  off.Log("初期化開始");
  EXPECT_FALSE(std::filesystem::exists(file));

  StartupLog log(true);
  log.Log("初期化開始");
  EXPECT_EQ(ReadFile(file), Sjis("初期化開始") + "\r\n");
  log.Log(" _SPRSET");
  EXPECT_EQ(ReadFile(file), Sjis("初期化開始") + "\r\n _SPRSET\r\n");
}
