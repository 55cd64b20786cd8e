/*
 * Tests the file services used for saves and titles' files, each in a fresh TempDir: renames and
 * copies that never replace unless asked, reads capped at a byte count, a swap of two files
 * through a waiting name and its recovery, backups, and case-insensitive engine paths written with
 * backslashes. RefusingFileSystem and RefusingFolderFlush make the preferred system calls fail
 * with chosen errors, so the fallback paths are held to the same outcomes. Many tests end by
 * counting the folder's entries to show no temporary file was left.
 */
#include "platform/file_services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/sjis.h"
#include "platform/title_paths.h"
#include "refusing_file_system.h"
#include "temp_dir.h"

namespace {

// Reads a whole file back as raw bytes for comparison.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(FileServices, RenameNeverReplaces) {
  TempDir dir;
  auto a = dir.Write("a.sav", "A");
  auto b = dir.Write("B.SAV", "B");
  EXPECT_FALSE(RenameFile(a.string(), b.string()));
  EXPECT_FALSE(RenameFile(a.string(), (dir.Path() / "b.sav").string()));  // any letter case
  EXPECT_EQ(Contents(b), "B");
  EXPECT_TRUE(RenameFile(a.string(), (dir.Path() / "c.sav").string()));
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_EQ(Contents(dir.Path() / "c.sav"), "A");
  // a.sav is gone after the rename, so renaming it again fails.
  EXPECT_FALSE(RenameFile(a.string(), (dir.Path() / "d.sav").string()));
}

TEST(FileServices, CopyReplacesUnlessAskedNotTo) {
  TempDir dir;
  auto a = dir.Write("a.sav", "A");
  auto b = dir.Write("b.sav", "B");
  // True refuses an existing target; the last argument caps the bytes taken and is larger than any
  // file here.
  EXPECT_FALSE(CopyFile(a.string(), b.string(), true, 64));
  EXPECT_EQ(Contents(b), "B");
  EXPECT_TRUE(CopyFile(a.string(), b.string(), false, 64));
  EXPECT_EQ(Contents(b), "A");
  EXPECT_TRUE(CopyFile(a.string(), (dir.Path() / "c.sav").string(), true, 64));
  EXPECT_EQ(Contents(dir.Path() / "c.sav"), "A");
  EXPECT_FALSE(CopyFile((dir.Path() / "none").string(), b.string(), false, 64));
  // Three entries, a, b and c: no copy left a temporary, and the missing source made no file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

TEST(FileServices, CopyTakesNoMoreThanTheReaderOfTheFileTakes) {
  TempDir dir;
  auto a = dir.Write("a.sav", "ABCDEF");
  auto b = dir.Path() / "b.sav";
  // The cap of 4 takes the first four of the six bytes.
  EXPECT_TRUE(CopyFile(a.string(), b.string(), false, 4));
  EXPECT_EQ(Contents(b), "ABCD");
  // The file grows to 1 << 26 bytes (64 MiB) of zeros after its text, yet the copy capped at 6
  // holds only "ABCDEF".
  std::filesystem::resize_file(a, std::uintmax_t{1} << 26);  // sparse: nothing is written
  EXPECT_TRUE(CopyFile(a.string(), b.string(), false, 6));
  EXPECT_EQ(Contents(b), "ABCDEF");
}

TEST(FileServices, CopyLeavesNoTemporaryAndTouchesNoFileItDidNotMake) {
  TempDir dir;
  auto a = dir.Write("a.sav", "A");
  auto b = dir.Write("b.sav", "B");
  // A file already at a temporary-looking name must be neither reused nor removed.
  auto left = dir.Write("b.sav.tmp", "half of a killed copy");
  EXPECT_TRUE(CopyFile(a.string(), b.string(), false, 64));
  EXPECT_EQ(Contents(b), "A");
  EXPECT_EQ(Contents(left), "half of a killed copy");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

// The engine's own files are never reached through a link: it is not read, moved or copied, and
// deleting it removes the link alone. A pipe at the name is not waited on.
TEST(FileServices, TheEnginesOwnFilesAreNeverReachedThroughALink) {
  TempDir dir;
  auto file = dir.Write("elsewhere/file", "bytes");
  auto link = dir.Path() / "a.sav";
  std::filesystem::create_symlink(file, link);
  EXPECT_EQ(ReadFileBytes(link.string())->size(), 5u) << "a title's file may be a link";
  // The link is refused whether the cap covers the target's 5 bytes or not.
  EXPECT_FALSE(ReadOwnFileHead(link.string(), 64));
  EXPECT_FALSE(ReadOwnFileHead(link.string(), 2));
  EXPECT_FALSE(MoveFileReplacing(link.string(), (dir.Path() / "b.sav").string()));
  EXPECT_FALSE(CopyFile(link.string(), (dir.Path() / "c.sav").string(), false, 64));
  // Only the "elsewhere" folder and the link: the refused move and copy made nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  EXPECT_TRUE(DeleteFile(link.string()));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Contents(file), "bytes");

  std::filesystem::create_symlink(dir.Path() / "nowhere", link);
  EXPECT_TRUE(DeleteFile(link.string())) << "a link that leads nowhere";
  EXPECT_FALSE(std::filesystem::is_symlink(link));

  // With no writer on the pipe, a blocking open for reading would hang the test here, so both
  // calls must fail at once.
  ASSERT_EQ(mkfifo(link.c_str(), 0600), 0);
  EXPECT_FALSE(ReadOwnFileHead(link.string(), 64));
  EXPECT_FALSE(ReadFileBytes(link.string()));
}

TEST(FileServices, ExchangeSwapsTwoFilesOrKeepsBoth) {
  TempDir dir;
  auto a = dir.Write("a.sav", "A");
  auto b = dir.Write("b.sav", "BB");
  std::string waiting = (dir.Path() / "w").string();
  EXPECT_TRUE(ExchangeFiles(a.string(), b.string(), waiting));
  EXPECT_EQ(Contents(a), "BB");
  EXPECT_EQ(Contents(b), "A");
  EXPECT_FALSE(ExchangeFiles(a.string(), (dir.Path() / "none.sav").string(), waiting));
  EXPECT_FALSE(ExchangeFiles((dir.Path() / "none.sav").string(), a.string(), waiting));
  // A folder as the second file is refused like a missing one; after all three failures nothing
  // moved, nothing was made and the waiting name is free.
  EXPECT_FALSE(ExchangeFiles(a.string(), dir.Path().string(), waiting));
  EXPECT_EQ(Contents(a), "BB");
  EXPECT_EQ(Contents(b), "A");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.sav"));
  EXPECT_FALSE(std::filesystem::exists(waiting));
}

// The errors a file system gives for renameat2's flags and for hard links it does not offer.
TEST(FileServices, RenameCopyAndSwapKeepTheirRulesWhereTheFileSystemRefusesTheirCalls) {
  // Pairs of errors for renames and for links; each pair runs in a fresh folder.
  const std::pair<int, int> refusals[] = {
      {EINVAL, EPERM}, {ENOSYS, EOPNOTSUPP}, {EPERM, EPERM}, {EOPNOTSUPP, ENOSYS}};
  for (auto [rename_error, link_error] : refusals) {
    SCOPED_TRACE(std::to_string(rename_error) + " " + std::to_string(link_error));
    TempDir dir;
    RefusingFileSystem refusing(rename_error, link_error);
    auto a = dir.Write("a.sav", "A");
    auto b = dir.Write("B.SAV", "B");
    std::string waiting = (dir.Path() / "w").string();
    EXPECT_FALSE(RenameFile(a.string(), (dir.Path() / "b.sav").string()));  // any letter case
    EXPECT_FALSE(CopyFile(a.string(), b.string(), true, 64));
    EXPECT_EQ(Contents(b), "B");
    // b.sav names B.SAV case-insensitively, so this swaps the two existing files: a now holds "B"
    // and B.SAV holds "A".
    EXPECT_TRUE(ExchangeFiles(a.string(), (dir.Path() / "b.sav").string(), waiting));
    EXPECT_EQ(Contents(a), "B");
    EXPECT_EQ(Contents(b), "A");
    EXPECT_TRUE(RenameFile(a.string(), (dir.Path() / "c.sav").string()));
    EXPECT_EQ(Contents(dir.Path() / "c.sav"), "B");
    EXPECT_TRUE(CopyFile(b.string(), (dir.Path() / "d.sav").string(), true, 64));
    EXPECT_EQ(Contents(dir.Path() / "d.sav"), "A");
    // B.SAV, c.sav and d.sav: the fallback paths left no temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
  }
}

// A swap cut short at each of its steps keeps both files; finishing it swaps them.
TEST(FileServices, ASwapCutShortBetweenItsStepsIsFinished) {
  for (int cut_at = 1; cut_at <= 4; ++cut_at) {
    SCOPED_TRACE(cut_at);
    TempDir dir;
    auto a = dir.Write("a.sav", "A");
    auto b = dir.Write("b.sav", "B");
    std::string waiting = (dir.Path() / "w").string();
    // The refusing file system ends the process at rename number cut_at; a forked child takes that
    // exit so the test goes on.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RefusingFileSystem refusing;
      refusing.ExitAtRename(cut_at);
      ExchangeFiles(a.string(), b.string(), waiting);
      // Reached only if the swap was not cut; exit code 1 then fails the status check below.
      _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0) << "cut short";
    // With cut_at 1 or 2 no waiting file exists and FinishExchange returns false with both files
    // as they were; with 3 or 4 it exists and finishing swaps them.
    const bool begun = std::filesystem::exists(waiting);
    EXPECT_EQ(begun, cut_at > 2) << "the first step moves the second file aside";
    EXPECT_EQ(FinishExchange(a.string(), b.string(), waiting), begun);
    EXPECT_EQ(Contents(a), begun ? "B" : "A");
    EXPECT_EQ(Contents(b), begun ? "A" : "B");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  }
}

// The backup holds the file as its reader took it, whether the file system offers hard links or
// not, and never more of a longer file. A backup that is already the file itself, under a second
// name (a write cut short between its renames), leaves no temporary behind.
TEST(FileServices, ABackupHoldsTheFileAsReadOnEveryFileSystem) {
  const std::vector<uint8_t> read = {'O', 'L', 'D'};
  // Each run starts from a backup holding "older", which must be replaced.
  for (bool links_refused : {false, true}) {
    for (const char* file : {"OLD", "OLD and more"}) {
      SCOPED_TRACE(std::string(links_refused ? "links refused, " : "") + file);
      TempDir dir;
      std::optional<RefusingFileSystem> refusing;
      if (links_refused) refusing.emplace();
      auto a = dir.Write("a.sav", file);
      auto backup = dir.Write("a.sav.bak", "older");
      // read is what the caller took from a.sav; the backup gets those three bytes even when a.sav
      // now holds more.
      EXPECT_TRUE(KeepAsBackup(a.string(), backup.string(), read));
      EXPECT_EQ(Contents(backup), "OLD");
      EXPECT_EQ(Contents(a), file);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    }
  }
  TempDir dir;
  auto a = dir.Write("a.sav", "OLD");
  auto backup = dir.Path() / "a.sav.bak";
  // The hard link makes the backup the same file as a.sav before the call.
  std::filesystem::create_hard_link(a, backup);
  EXPECT_TRUE(KeepAsBackup(a.string(), backup.string(), read));
  EXPECT_EQ(Contents(backup), "OLD");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// Some file systems refuse to flush a folder (fsync answers EINVAL). Each change is still made
// and reported made, since the data is whole under its name; the refusal is only said.
TEST(FileServices, AFolderThatCannotBeFlushedFailsNoChangeThatWasMade) {
  for (bool renames_and_links_refused : {false, true}) {
    SCOPED_TRACE(renames_and_links_refused);
    TempDir dir;
    std::optional<RefusingFolderFlush> flush_refused;
    std::optional<RefusingFileSystem> all_refused;
    if (renames_and_links_refused) {
      // Either only the folder flush is refused, or renames and links are refused as well, so the
      // fallback paths meet the refused flush too.
      all_refused.emplace().RefuseFolderFlush();
    } else {
      flush_refused.emplace();
    }
    auto path = [&](const char* name) { return (dir.Path() / name).string(); };
    const uint8_t byte = 'W';
    dir.Write("d.sav", "D");
    // stderr is captured to find the message about the refused flush.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteFileReplacing(path("a.sav"), {{&byte, 1}}));
    EXPECT_TRUE(MoveFileReplacing(path("a.sav"), path("b.sav")));
    EXPECT_TRUE(CopyFile(path("b.sav"), path("c.sav"), false, 64));
    // c.sav holds "W" from the copy and d.sav "D", so the swap leaves c with "D" and d with "W".
    EXPECT_TRUE(ExchangeFiles(path("c.sav"), path("d.sav"), path("w")));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Contents(path("b.sav")), "W");
    EXPECT_EQ(Contents(path("c.sav")), "D");
    EXPECT_EQ(Contents(path("d.sav")), "W");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
    // "Invalid argument" is the system's text for EINVAL, the error the refused flush gives.
    EXPECT_NE(said.find(path("b.sav") +
                        " is in place, but its folder could not be flushed to disk (Invalid "
                        "argument)"),
              std::string::npos)
        << said;
  }
}

TEST(FileServices, ASwapIsNotFinishedOverAFileInItsWay) {
  TempDir dir;
  auto a = dir.Write("a.sav", "A");
  auto b = dir.Write("b.sav", "B");
  auto waiting = dir.Write("w", "W");
  // A file already at the waiting name is not taken for half of a begun swap, so nothing moves.
  EXPECT_FALSE(FinishExchange(a.string(), b.string(), waiting.string()));
  EXPECT_EQ(Contents(a), "A");
  EXPECT_EQ(Contents(b), "B");
  EXPECT_EQ(Contents(waiting), "W");
  // Under the refusing file system the swap goes through the waiting name, which is taken here.
  RefusingFileSystem refusing;
  EXPECT_FALSE(ExchangeFiles(a.string(), b.string(), waiting.string()))
      << "no free name to wait at";
  EXPECT_EQ(Contents(a), "A");
  EXPECT_EQ(Contents(b), "B");
}

TEST(FileServices, TheHeadOfAFileIsAtMostTheBytesAsked) {
  TempDir dir;
  auto a = dir.Write("a.sav", "ABCDEF");
  EXPECT_EQ(ReadFileHead(a.string(), 4), (std::vector<uint8_t>{'A', 'B', 'C', 'D'}));
  EXPECT_EQ(ReadFileHead(a.string(), 100)->size(), 6u);
  // A cap of 0 gives an empty result, not a failure.
  EXPECT_EQ(ReadFileHead(a.string(), 0)->size(), 0u);
  EXPECT_FALSE(ReadFileHead((dir.Path() / "none").string(), 4));
  // A folder is not read as a file.
  EXPECT_FALSE(ReadFileHead(dir.Path().string(), 4));
}

TEST(FileServices, ExistsCreateAndDelete) {
  TempDir dir;
  // Engine paths use backslashes and ignore letter case; they are matched against the names on
  // disk.
  std::string save = dir.Path().string() + "\\SAVE";
  EXPECT_FALSE(DirectoryExists(save));
  EXPECT_TRUE(CreateDir(save));
  // SAVE exists, so "save" counts as taken.
  EXPECT_FALSE(CreateDir(dir.Path().string() + "\\save"));
  EXPECT_TRUE(DirectoryExists(dir.Path().string() + "\\Save"));
  EXPECT_FALSE(FileExists(save));

  dir.Write("SAVE/save01.sav", "x");
  std::string slot = save + "\\Save01.sav";
  EXPECT_TRUE(FileExists(slot));
  EXPECT_TRUE(DeleteFile(slot));
  EXPECT_FALSE(FileExists(slot));
  EXPECT_FALSE(DeleteFile(slot));
  // DeleteFile removes files only; the folder stays.
  EXPECT_FALSE(DeleteFile(save));
}

TEST(FileServices, CurrentFolderIsAnEnginePath) {
  TempDir dir;
  auto sub = dir.Path() / "ゲーム";
  std::filesystem::create_directory(sub);
  // The engine path is Shift-JIS, and GetCurrentDir gives the canonical path back in Shift-JIS.
  ASSERT_TRUE(SetCurrentDir(dir.Path().string() + "\\" + Sjis("ゲーム")));
  EXPECT_EQ(GetCurrentDir(), Sjis(std::filesystem::canonical(sub).string()));
  EXPECT_FALSE(SetCurrentDir(dir.Path().string() + "\\missing"));
}

namespace {

// Sets a file's modification time to whole seconds plus nanoseconds since 1970.
void SetModificationTime(const std::filesystem::path& path, time_t seconds, long nanoseconds) {
  // UTIME_OMIT leaves the access time as it is; only the modification time is set.
  timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

}  // namespace

TEST(FileServices, ModificationTimeKeepsFullResolutionAndFollowsTheTitlesPathRules) {
  TempDir dir;
  auto file = dir.Write("メッセージ.txt", "a");
  std::string engine = dir.Path().string() + Sjis("\\メッセージ.TXT");
  SetModificationTime(file, 1'700'000'000, 100);
  // 1'700'000'000 s and 100 ns read as 1'700'000'000 * 10^9 + 100 nanoseconds, though the engine
  // path writes .TXT where the file has .txt.
  EXPECT_EQ(FileModificationTime(engine), 1'700'000'000'000'000'100);
  // Two writes within one second still read as different, later times.
  SetModificationTime(file, 1'700'000'000, 900'000'000);
  EXPECT_EQ(FileModificationTime(engine), 1'700'000'000'900'000'000);

  // A missing file and a folder give no time.
  EXPECT_FALSE(FileModificationTime(dir.Path().string() + "\\none.txt"));
  EXPECT_FALSE(FileModificationTime(dir.Path().string()));
}

TEST(FileServices, ModificationTimeOfACopyInTheWritableFallbackWins) {
  TempDir install, fallback;
  auto original = install.Write("msg.txt", "install");
  SetModificationTime(original, 1'000, 0);
  SetWritableFallback(install.Path(), fallback.Path());
  std::string engine = install.Path().string() + "\\MSG.TXT";
  // With only the install file present its 1'000 s reads as 10^12 ns.
  EXPECT_EQ(FileModificationTime(engine), 1'000'000'000'000);
  // The fallback copy's name differs in case from both the engine path and the original.
  auto copy = fallback.Write("MSG.txt", "fallback");
  SetModificationTime(copy, 2'000, 5);
  EXPECT_EQ(FileModificationTime(engine), 2'000'000'000'005);
  // The setting outlives the test, so it is set back to an empty fallback.
  SetWritableFallback(install.Path(), {});
}

// The caller tells the player why a save was lost: the reason is the failed step's, not that of
// the clean-up after it. (A folder of sysfs refuses new files to root as well.)
TEST(FileServices, AFailedReplacingWriteLeavesErrnoSayingWhy) {
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "save";
  // Root ignores permission bits, so for root the folder is a link to /sys, where creating files
  // fails; anyone else gets a folder without write permission.
  if (geteuid() == 0) {
    std::filesystem::create_directory_symlink("/sys", folder);
  } else {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  const uint8_t byte = 1;
  // errno is cleared first so the check sees only what the failed call left.
  errno = 0;
  EXPECT_FALSE(WriteFileReplacing((folder / "save01.sav").string(), {{&byte, 1}}));
  EXPECT_EQ(errno, EACCES);
  errno = 0;
  // The missing source must leave ENOENT, not an error from the clean-up after it.
  EXPECT_FALSE(MoveFileReplacing((folder / "none.sav").string(), (dir.Path() / "x").string()));
  EXPECT_EQ(errno, ENOENT);
}
