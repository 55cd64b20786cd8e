/*
 * Checks the mapping between engine paths (backslash-separated Shift-JIS bytes) and host paths.
 * HostPath matches each component to an existing entry ignoring ASCII case and turns Shift-JIS
 * into UTF-8, and EnginePathFromHost goes the other way. A fallback set by SetWritableFallback or
 * ChooseWritableLocation sends writes under the install folder elsewhere. Reads prefer a fallback
 * copy once one exists.
 */
#include "platform/title_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "common/sjis.h"
#include "platform/file_ops.h"
#include "temp_dir.h"

namespace {

// Joins the folder's host path and an engine-relative part with a backslash, for example
// <dir>\_CONFIG.ZLK.
std::string Under(const TempDir& dir, std::string_view engine_relative) {
  return dir.Path().string() + "\\" + std::string(engine_relative);
}

}  // namespace

TEST(TitlePaths, FindsFilesIgnoringAsciiCase) {
  TempDir dir;
  dir.Write("_config.zlk", "c");
  dir.Write("Save/save01.sav", "s");
  EXPECT_EQ(HostPath(Under(dir, "_CONFIG.ZLK")), (dir.Path() / "_config.zlk").string());
  EXPECT_EQ(HostPath(Under(dir, "SAVE\\SAVE01.SAV")), (dir.Path() / "Save/save01.sav").string());
  // A missing component keeps the rest as given, so new files get the engine's spelling.
  EXPECT_EQ(HostPath(Under(dir, "save\\NEW\\A.TXT")), (dir.Path() / "Save/NEW/A.TXT").string());

  std::vector<uint8_t> bytes;
  // ReadWholeFile takes an engine path and resolves its case the same way.
  ASSERT_TRUE(ReadWholeFile(Under(dir, "_Config.Zlk"), bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>{'c'});
}

TEST(TitlePaths, ShiftJisNamesBecomeUtf8AndKeepTrailBytes) {
  TempDir dir;
  // "ソ" and "表" end in the byte 0x5C, which must not split the name.
  dir.Write("ソフト/表.txt", "x");
  std::string engine = Under(dir, Sjis("ソフト\\表.TXT"));
  EXPECT_EQ(HostPath(engine), (dir.Path() / "ソフト/表.txt").string());
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(engine, bytes));
  // Going from host to engine form keeps the slashes and only re-encodes the characters.
  EXPECT_EQ(EnginePathFromHost("ソフト/表.txt"), Sjis("ソフト/表.txt"));
}

TEST(TitlePaths, ReadOnlyInstallFolderWritesToTheFallback) {
  TempDir install, fallback;
  install.Write("save/save00.sav", "old");
  // The install folder here is writable, so the redirect comes from this call alone.
  SetWritableFallback(install.Path(), fallback.Path() / "title");
  std::string engine = Under(install, "save\\save00.sav");

  EXPECT_EQ(HostReadPath(engine), (install.Path() / "save/save00.sav").string());
  // No fallback copy exists yet, so the write path keeps the engine's spelling "save".
  EXPECT_EQ(HostWritePath(engine), (fallback.Path() / "title/save/save00.sav").string());
  fallback.Write("title/SAVE/save00.sav", "new");
  // Once a copy exists in the fallback, reads go there and find it under its own spelling "SAVE".
  EXPECT_EQ(HostReadPath(engine), (fallback.Path() / "title/SAVE/save00.sav").string());
  // Paths outside the install folder are untouched.
  std::string outside = (fallback.Path() / "elsewhere.txt").string();
  EXPECT_EQ(HostWritePath(outside), outside);
}

// Engine paths built on a host path without a Shift-JIS form lead back to it exactly.
TEST(TitlePaths, HostPathsOutsideShiftJisRoundTrip) {
  TempDir dir;
  // These names have no Shift-JIS form; one of them includes an invalid UTF-8 byte.
  const std::string names[] = {"café 🎮 这个", "ü", "bad \xFF byte", "wave 〜 dash"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::filesystem::path folder = dir.Path() / name;
    std::filesystem::create_directories(folder / "save");
    std::string engine = EnginePathFromHost(folder.string());
    EXPECT_EQ(HostPath(engine), folder.string());
    EXPECT_EQ(HostPath(engine + "\\save\\save01.sav"), (folder / "save/save01.sav").string());
    // A Shift-JIS component appended after such a prefix still becomes UTF-8.
    EXPECT_EQ(HostPath(engine + Sjis("\\表.TXT")), (folder / "表.TXT").string());
  }
  // A plain ASCII path comes back unchanged.
  EXPECT_EQ(EnginePathFromHost(dir.Path().string() + "/plain"), dir.Path().string() + "/plain");
}

TEST(TitlePaths, AnUnwritableInnerFolderSendsWritesToTheFallback) {
  TempDir install, data;
  // The fallback root is built from XDG_DATA_HOME, giving <data>/zolt/T for title "T".
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  std::filesystem::current_path(install.Path());
  ChooseWritableLocation("T", "save");
  // The current folder is writable, so the relative path only swaps backslashes for slashes.
  EXPECT_EQ(HostWritePath("save\\save01.sav"), "save/save01.sav");

  // sysfs refuses new files to every user, root included.
  std::filesystem::create_directory_symlink("/sys", install.Path() / "save");
  // Once save points at sysfs, choosing again sends every write to the fallback, including
  // other.txt, which is outside save.
  ChooseWritableLocation("T", "save");
  EXPECT_EQ(HostWritePath("save\\save01.sav"), (data.Path() / "zolt/T/save/save01.sav").string());
  EXPECT_EQ(HostWritePath("other.txt"), (data.Path() / "zolt/T/other.txt").string());
  // Clears the fallback, so later tests in this process are not redirected.
  SetWritableFallback(install.Path(), {});
}
