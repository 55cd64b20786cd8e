/*
 * Checks the INI file that stands in for registry keys: where it lives, how Shift-JIS names and
 * values are escaped and read back, what a damaged or oversized file gives, and that writes keep
 * other lines and other writers' values. The fixture points XDG_CONFIG_HOME at a fresh temporary
 * folder before each test, so each test starts with no file, and reads the file raw to compare
 * exact bytes.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/sjis.h"
#include "temp_dir.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1); }

  std::filesystem::path File() const { return dir_.Path() / "zolt" / "registry.ini"; }
  std::string FileText() const {
    std::ifstream in(File(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteFile(std::string_view text) const { dir_.Write("zolt/registry.ini", text); }

  TempDir dir_;
};

TEST_F(RegistryTest, FileLivesUnderXdgConfigHomeOrHome) {
  EXPECT_EQ(RegistryFilePath(), File());
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(RegistryFilePath(), "/home/player/.config/zolt/registry.ini");
}

TEST_F(RegistryTest, ShiftJisTextsAndIntegersRoundTripByteExact) {
  // "ソ表" ends both characters in 0x5C; control bytes, "%" and "=" must survive too.
  const std::string name = Sjis("ソ表") + "a\\b%c=d\t\x01 ";
  RegIniFile game(Sjis("ゲーム"));
  ASSERT_TRUE(game.WriteString("SAVE", "NAME1", name));
  ASSERT_TRUE(game.WriteInteger("SAVE", "CFG_SCR", -2147483647 - 1));
  ASSERT_TRUE(game.WriteString("SAVE", "NAME2", ""));
  // Replaces the minimum int written above; its line stays before NAME2.
  ASSERT_TRUE(game.WriteInteger("SAVE", "CFG_SCR", 2));  // replaces, does not add

  EXPECT_EQ(game.ReadString("SAVE", "NAME1", "x"), name);
  EXPECT_EQ(game.ReadString("SAVE", "NAME2", "x"), "");
  EXPECT_EQ(game.ReadInteger("SAVE", "CFG_SCR", 0), 2);
  EXPECT_EQ(game.ReadString("SAVE", "CFG_SCR", ""), "2");
  EXPECT_EQ(game.ReadInteger("save", "cfg_scr", 0), 2);  // names ignore ASCII case

  // The key's "ー" (81 5B) has a "[" trail byte, escaped like any other.
  std::string expected =
      "[Software\\\x83Q\x81%5B\x83\x80\\SAVE]\nNAME1=\x83%5C\x95%5C"
      "a%5Cb%25c=d%09%01 \nCFG_SCR=2\nNAME2=\n";
  // Backslash becomes %5C, percent %25, tab %09 and 0x01 %01, while "=" and the trailing space
  // stay as written; each key's section is "[Software\\<key>\\<section>]".
  EXPECT_EQ(FileText(), expected);
  // Only registry.ini is in the folder, so the writes left no temporary.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()), {}), 1);
}

TEST_F(RegistryTest, MissingFileSectionOrValueGivesTheDefault) {
  RegIniFile game("Game");
  EXPECT_EQ(game.ReadInteger("S", "V", 3), 3);
  EXPECT_EQ(game.ReadString("S", "V", "dflt"), "dflt");
  // The file has section Other for this key but no section S.
  WriteFile("[Software\\Game\\Other]\nV=9\n");
  EXPECT_EQ(game.ReadInteger("S", "V", 3), 3);
  EXPECT_EQ(game.ReadInteger("Other", "W", 4), 4);
  EXPECT_EQ(game.ReadInteger("Other", "V", 4), 9);
}

TEST_F(RegistryTest, DamagedFileGivesDefaultsForBadValuesAndKeepsTheRest) {
  WriteFile(std::string(1, '\0') + "\xff junk line\r\n[broken\n=orphan\n" +
            "[Software\\Game\\S]\r\n"
            "GOOD=12\r\n"
            "SPACED= 34 \r\n"
            "TRAILING=12abc\n"
            "EMPTY=\n"
            "HUGE=99999999999\n"
            "HEX=$1F\n"
            "CUT=ab%4\n"
            "NOTHEX=%G1\n"
            "garbage without equals\n"
            "GOOD=99\n");
  RegIniFile game("Game");
  EXPECT_EQ(game.ReadInteger("S", "GOOD", -1), 12);  // the first of two wins
  // Spaces around an integer are ignored.
  EXPECT_EQ(game.ReadInteger("S", "SPACED", -1), 34);
  // 12abc, an empty value, one too large for int, a "$" hex form and a cut escape all give the
  // default.
  for (const char* bad : {"TRAILING", "EMPTY", "HUGE", "HEX", "CUT"}) {
    EXPECT_EQ(game.ReadInteger("S", bad, -1), -1) << bad;
  }
  // A broken escape fails the string read as well, while TRAILING is a valid string.
  EXPECT_EQ(game.ReadString("S", "CUT", "d"), "d");
  EXPECT_EQ(game.ReadString("S", "NOTHEX", "d"), "d");
  EXPECT_EQ(game.ReadString("S", "TRAILING", "d"), "12abc");

  std::string before = FileText();
  ASSERT_TRUE(game.WriteInteger("S", "NEW", 5));
  std::string after = FileText();
  EXPECT_EQ(after.substr(0, before.size()), before) << "other lines are kept as they were";
  // NEW goes at the end of section S, the file's last section, leaving the NUL, junk and CRLF
  // lines byte for byte.
  EXPECT_EQ(after.substr(before.size()), "NEW=5\n");
  EXPECT_EQ(game.ReadInteger("S", "NEW", 0), 5);
}

TEST_F(RegistryTest, NamesFromATitleCannotReachAnotherKeyOrSection) {
  RegIniFile maker("Pellwick");
  ASSERT_TRUE(maker.WriteInteger("ZOLT", "ZT_LOG_ERR", 0));
  RegIniFile nested("Pellwick\\ZOLT");
  ASSERT_TRUE(nested.WriteInteger("", "ZT_LOG_ERR", 1));
  // Brackets and newlines in the key, section and value names are escaped, so none of these writes
  // opens a section of its own.
  RegIniFile hostile("X]\n[Software\\Pellwick\\ZOLT");
  ASSERT_TRUE(hostile.WriteString("S", "A\nZT_LOG_ERR", "1"));
  ASSERT_TRUE(hostile.WriteInteger("S]\n[Software\\Pellwick\\ZOLT]", "ZT_LOG_ERR", 1));

  // maker's value stays 0 although nested and hostile wrote 1 under names that look like it.
  EXPECT_EQ(maker.ReadInteger("ZOLT", "ZT_LOG_ERR", -1), 0);
  EXPECT_EQ(nested.ReadInteger("", "ZT_LOG_ERR", -1), 1);
  EXPECT_EQ(hostile.ReadString("S", "A\nZT_LOG_ERR", ""), "1");
  std::string text = FileText();
  // The real section header appears once in the whole file.
  EXPECT_EQ(text.find("\n[Software\\Pellwick\\ZOLT]"), text.rfind("\n[Software\\Pellwick\\ZOLT]"));
}

TEST_F(RegistryTest, NewSectionsAndValuesGoAfterExistingOnes) {
  RegIniFile game("Game");
  ASSERT_TRUE(game.WriteInteger("A", "X", 1));
  ASSERT_TRUE(game.WriteInteger("B", "Y", 2));
  ASSERT_TRUE(game.WriteInteger("A", "Z", 3));
  // Z is placed after X in section A, ahead of the blank line that parts A from B.
  EXPECT_EQ(FileText(), "[Software\\Game\\A]\nX=1\nZ=3\n\n[Software\\Game\\B]\nY=2\n");
}

// The file is read no further than its first MiB: a value past it, or on the line the cap cuts,
// reads as missing (never as a shortened value), and a write keeps every line before it.
TEST_F(RegistryTest, AHugeFileIsReadByItsFirstMebibyteOnly) {
  constexpr size_t kCap = size_t{1} << 20;
  std::string text = "[Software\\G\\S]\nEARLY=5\n";
  // The header line is 15 bytes and EARLY=5 is 8, 23 in all; the filler brings the text to kCap -
  // 6 bytes, so the next six bytes, "CUT=12", end exactly at the cap.
  text += std::string(kCap - 6 - text.size() - 1, 'x') + "\n";
  text += "CUT=123456\nLATE=7\n";  // the cap falls after "CUT=12"
  WriteFile(text);
  RegIniFile key("G");
  EXPECT_EQ(key.ReadInteger("S", "EARLY", 0), 5);
  EXPECT_EQ(key.ReadInteger("S", "CUT", 0), 0);
  EXPECT_EQ(key.ReadInteger("S", "LATE", 0), 0);
  ASSERT_TRUE(key.WriteInteger("S", "NEW", 9));
  EXPECT_EQ(key.ReadInteger("S", "EARLY", 0), 5);
  EXPECT_EQ(key.ReadInteger("S", "NEW", 0), 9);
  // The write keeps the text before the cut line, drops that line and LATE, then adds NEW.
  EXPECT_EQ(FileText(), text.substr(0, kCap - 6) + "NEW=9\n");
}

TEST_F(RegistryTest, UnwritableLocationFailsAndChangesNothing) {
  // /dev/null is not a folder, so nothing can be made under it.
  setenv("XDG_CONFIG_HOME", "/dev/null/nowhere", 1);
  EXPECT_FALSE(RegIniFile("Game").WriteInteger("S", "V", 1));
  EXPECT_EQ(RegIniFile("Game").ReadInteger("S", "V", 8), 8);
}

}  // namespace

TEST_F(RegistryTest, ConcurrentWritersKeepEveryValue) {
  constexpr int kWriters = 8, kValues = 40;
  std::vector<std::thread> writers;
  std::atomic<int> failures = 0;
  for (int w = 0; w < kWriters; ++w) {
    // Each thread writes 40 names of its own to the same key through its own RegIniFile, so no
    // thread's rewrite of the file may drop another thread's values.
    writers.emplace_back([w, &failures] {
      RegIniFile registry("Maker");
      for (int i = 0; i < kValues; ++i)
        if (!registry.WriteInteger("Title", "W" + std::to_string(w) + "_" + std::to_string(i), i))
          ++failures;
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures, 0);
  RegIniFile registry("Maker");
  int kept = 0;
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValues; ++i)
      kept +=
          registry.ReadInteger("Title", "W" + std::to_string(w) + "_" + std::to_string(i), -1) == i;
  // All 8 * 40 = 320 values must read back.
  EXPECT_EQ(kept, kWriters * kValues);
}
