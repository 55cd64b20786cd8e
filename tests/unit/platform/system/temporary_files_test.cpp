/*
 * Checks the temporary names that WriteFileReplacing, KeepAsBackup, CopyFile and
 * ReplacingFileWriter use. Each is named <target>.<pid>.<count>, with the count taken from one
 * counter per process. When a name is already taken by a link or by someone else's file, the
 * writer moves on to the next count without following or changing what is there. The second test
 * checks RemoveOrphanedTemporariesOf. It deletes the <name>.<pid>.<count> entries whose pid no
 * longer runs, matching the name without regard to case. It also removes links at such names, and
 * it leaves other names alone.
 */
#include "platform/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/replacing_file_writer.h"
#include "refusing_file_system.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as binary. A missing file gives an empty string.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The count the next temporary of this process takes.
unsigned NextCount(const fs::path& folder) {
  std::string name;
  // OpenTemporary writes the name it chose into name. The count is the digits after the last dot,
  // so "probe.<pid>.5" means the next temporary takes 6.
  int fd = OpenTemporary((folder / "probe").string(), 0600, name);
  EXPECT_GE(fd, 0);
  close(fd);
  // Removes the probe, so the folder holds only what the test plants.
  unlink(name.c_str());
  return static_cast<unsigned>(std::stoul(name.substr(name.rfind('.') + 1))) + 1;
}

// A process id that no process has any more.
pid_t GonePid() {
  // The child exits at once and is reaped, so its pid belongs to no running process.
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// Every name a writer may try next holds a dangling link, a link to a file elsewhere or a file of
// someone else's, and the old fixed name a dangling link; each writer goes past them all, and
// nothing is followed or changed.
TEST(TemporaryFiles, WhatLiesAtTheNamesAWriterTriesIsNeverFollowedOrChanged) {
  using Write = std::function<bool(const std::string& source, const std::string& target)>;
  // backup marks the cases that also leave data.sav.bak holding the old bytes.
  struct Case {
    const char* name;
    Write write;
    bool backup = false;
  };
  const std::vector<uint8_t> fresh = {'n', 'e', 'w'};
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  // KeepAsBackup runs first, so the backup's temporary takes the first free counts and the data
  // file's temporary takes the counts after it.
  const Write write_keeping_backup = [&](auto&, auto& target) {
    return KeepAsBackup(target, target + ".bak", old) && WriteFileReplacing(target, {fresh});
  };
  const Case cases[] = {
      {"replacing write", [&](auto&, auto& target) { return WriteFileReplacing(target, {fresh}); }},
      {"replacing write keeping a backup", write_keeping_backup, true},
      {"replacing write keeping a copied backup",
       [&](auto& source, auto& target) {
         RefusingFileSystem refusing;
         return write_keeping_backup(source, target);
       },
       true},
      {"copy", [](auto& source, auto& target) { return CopyFile(source, target, false, 64); }},
      {"replacing writer",
       [](auto&, auto& target) {
         ReplacingFileWriter writer(target, 0600);
         return writer.Write("new") && writer.Commit();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path folder = dir.Path() / "save";
    const fs::path outside = dir.Path() / "outside";
    const fs::path elsewhere = dir.Write("outside/kept", "elsewhere");
    const fs::path target = dir.Write("save/data.sav", "old");
    const fs::path source = dir.Write("source.sav", "new");
    const std::string pid = std::to_string(getpid());
    // The first temporary takes the first free count, the second (the data file's, after its
    // backup's) the counts after it.
    const unsigned next = NextCount(folder);
    // The target and the dangling data.sav.tmp link must both still be there afterwards.
    std::set<std::string> expected = {"data.sav", "data.sav.tmp"};
    if (c.backup) expected.insert("data.sav.bak");
    // In the backup cases the .bak temporary is made first, so its prefix is planted at the lower
    // counts.
    const std::string first = c.backup ? "data.sav.bak." : "data.sav.";
    const std::string second = c.backup ? "data.sav." : "data.sav.bak.";
    // Twelve names are planted: six at counts next to next+5 for the first temporary, which then
    // takes next+6. The other six go at next+7 to next+12 (note the +1 skip), so the second
    // temporary takes next+13. In cases without a backup, the second set is just extra entries.
    for (unsigned k = 0; k < 12; ++k) {
      const std::string name =
          (k < 6 ? first : second) + pid + "." + std::to_string(next + k + (k < 6 ? 0 : 1));
      // k % 3 cycles through three obstacles: a dangling link into outside, a link to the existing
      // file elsewhere, and a plain file holding "someone's".
      if (k % 3 == 0) fs::create_symlink(outside / ("made" + std::to_string(k)), folder / name);
      if (k % 3 == 1) fs::create_symlink(elsewhere, folder / name);
      if (k % 3 == 2) dir.Write("save/" + name, "someone's");
      expected.insert(name);
    }
    // The old fixed name is a dangling link. Following it would create outside/made.tmp.
    fs::create_symlink(outside / "made.tmp", folder / "data.sav.tmp");

    ASSERT_TRUE(c.write(source.string(), target.string()));
    EXPECT_EQ(Contents(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
    if (c.backup) {
      EXPECT_EQ(Contents(folder / "data.sav.bak"), "old");
    }
    // outside must still hold only kept, so no link was written through.
    EXPECT_EQ(Names(outside), std::set<std::string>{"kept"}) << "nothing made through a link";
    EXPECT_EQ(Contents(elsewhere), "elsewhere");
    EXPECT_EQ(Names(folder), expected) << "no temporary of the writer left";
    // Each planted plain file still holds its bytes. Links and names without the pid (the target,
    // .bak and .tmp) are skipped.
    for (const std::string& name : expected) {
      if (!fs::is_symlink(folder / name) && name.find(pid) != std::string::npos) {
        EXPECT_EQ(Contents(folder / name), "someone's") << name;
      }
    }
  }
}

TEST(TemporaryFiles, AStartRemovesOnlyTheTemporariesOfWritersNoLongerRunning) {
  TempDir dir;
  // gone names no process. running is this process's parent, which is alive while the test runs.
  const std::string gone = std::to_string(GonePid());
  const std::string running = std::to_string(getppid());
  const fs::path outside = dir.Write("outside", "kept");
  // Only data.sav.<gone>.0 and DATA.SAV.<gone>.17 match as orphans. The running pid's entry, the
  // name without a count, the non-numeric count and the other target's name must stay.
  const std::vector<std::string> names = {"data.sav",
                                          "data.sav." + gone + ".0",
                                          "DATA.SAV." + gone + ".17",
                                          "data.sav." + running + ".3",
                                          "data.sav." + gone,
                                          "data.sav." + gone + ".x",
                                          "other.sav." + gone + ".0"};
  for (const std::string& name : names) {
    dir.Write("folder/" + name, "bytes");
  }
  // Both links go, even the one whose pid is running, since it is absent from the expected set.
  // The file it points to keeps its contents, and the dangling link's target is not created.
  fs::create_symlink(outside, dir.Path() / "folder" / ("data.sav." + running + ".4"));
  fs::create_symlink(dir.Path() / "made", dir.Path() / "folder" / ("data.sav." + gone + ".5"));

  // The target is spelled in mixed case, so matching ignores case.
  RemoveOrphanedTemporariesOf((dir.Path() / "folder" / "Data.Sav").string());
  EXPECT_EQ(Names(dir.Path() / "folder"),
            (std::set<std::string>{"data.sav", "data.sav." + running + ".3", "data.sav." + gone,
                                   "data.sav." + gone + ".x", "other.sav." + gone + ".0"}));
  EXPECT_EQ(Contents(outside), "kept");
  EXPECT_FALSE(fs::exists(dir.Path() / "made"));
}
