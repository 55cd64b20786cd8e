/*
 * Tests reading archive tables made by the table archive writer. Plain and scrambled script
 * archives and graphic archives are written into a temporary directory, then read back with
 * ReadArchiveTable and ReadArchiveEntry. The checks cover header fields, upper-cased names,
 * running read-flag bases, case-insensitive Find and which marks each kind accepts. They also
 * cover how damaged tables and entries are reported through the script error hook while the bad
 * entries are left out.
 */
#include "core/archive/archive_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/byte_reader.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/table_archive_writer.h"
#include "core/input/script_entry_key.h"
#include "script/compiler/compiled_script_writer.h"
#include "temp_dir.h"

namespace {

// A compiled script of `lines` source lines whose string table holds `text`.
std::vector<uint8_t> Script(uint16_t lines, std::string_view text) {
  // Only `lines` and the single string-table text vary between calls.
  return WriteCompiledScript({{0}, {std::string(text)}, {}, lines, {}});
}

// Collects every script error text while the object lives. The destructor clears the hook, so the
// lambda that captures this is not called after the object is gone.
struct Reports {
  Reports() {
    SetScriptErrorHook([this](int, std::string_view text) { texts.emplace_back(text); });
  }
  ~Reports() { SetScriptErrorHook(nullptr); }
  std::vector<std::string> texts;
};

class ArchiveTableTest : public ::testing::Test {
 protected:
  // Archives are written and read by bare file name, so each test runs inside its own temporary
  // directory.
  void SetUp() override { std::filesystem::current_path(dir.Path()); }
  TempDir dir;
};

TEST_F(ArchiveTableTest, ScriptArchivesRoundTripPlainAndScrambled) {
  std::vector<TableArchiveEntry> entries = {{"_start", Script(7, "first body bytes")},
                                            {"longer_name", Script(300, "second")},
                                            {"c", Script(2, "")}};
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled);
    std::vector<uint8_t> bytes = WriteScriptArchive(entries, scrambled);
    // Bytes 0 to 3 are the mark, ZTE0 when scrambled and ZTN0 when plain. Bytes 4 to 5 hold the
    // entry size and 6 to 7 the entry count.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), scrambled ? "ZTE0" : "ZTN0");
    // 24 is 11, the length of the longest name "longer_name", plus 13.
    EXPECT_EQ(ReadU16At(bytes, 4), 11 + 13);
    EXPECT_EQ(ReadU16At(bytes, 6), 3);
    dir.Write("zt_scr.zlk", bytes);

    ArchiveTable table;
    ASSERT_TRUE(ReadArchiveTable("zt_scr.zlk", ArchiveKind::kScript, table));
    EXPECT_EQ(table.scrambled, scrambled ? 1 : 0);
    // Names come back upper-cased.
    EXPECT_EQ(table.names, (std::vector<std::string>{"_START", "LONGER_NAME", "C"}));
    // Each base is the sum of the line counts before it: 0, 7, and 7 + 300 = 307.
    EXPECT_EQ(table.read_flag_bases, (std::vector<int32_t>{0, 7, 307}));
    // Data follows the table in order, without gaps.
    EXPECT_EQ(table.offsets[0], 16 + 3 * 24);
    EXPECT_EQ(table.offsets[1], table.offsets[0] + table.sizes[0]);
    EXPECT_EQ(table.offsets[2], table.offsets[1] + table.sizes[1]);
    for (int i = 0; i < 3; ++i) {
      std::vector<uint8_t> data;
      ASSERT_TRUE(ReadArchiveEntry(table, i, data));
      // Scrambled entries differ from the written data until UnscrambleScriptEntry runs.
      EXPECT_EQ(data != entries[i].data, scrambled);
      if (table.scrambled) UnscrambleScriptEntry(data);
      EXPECT_EQ(data, entries[i].data);
    }
  }
}

TEST_F(ArchiveTableTest, ScramblingLeavesTheHeaderAndUsesTheKeyByPosition) {
  // With all-zero input, each scrambled byte is the negated key byte, so stored + key must wrap to
  // 0.
  std::vector<uint8_t> entry(41, 0);
  std::vector<uint8_t> stored = entry;
  ScrambleScriptEntry(stored);
  EXPECT_TRUE(std::equal(entry.begin(), entry.begin() + 16, stored.begin()));
  for (size_t p = 16; p < stored.size(); ++p) {
    // The key index is the absolute position p modulo 20, not a count from the end of the 16
    // unchanged bytes.
    EXPECT_EQ(uint8_t(stored[p] + ScriptEntryKey[p % 20]), 0) << p;
  }
  EXPECT_EQ(ScriptEntryKey.size(), 20u);
}

TEST_F(ArchiveTableTest, FindIgnoresCaseAndTheFirstDuplicateWins) {
  // Two names differ only in case, and one is Shift JIS text ending in an ASCII letter.
  dir.Write("g.zlk", WriteGraphicArchive(
                         {{"bg01", {1}}, {"BG01", {2, 2}}, {Sjis("背景a"), {3}}, {"Bg02", {4}}}));
  ArchiveTable table;
  ASSERT_TRUE(ReadArchiveTable("g.zlk", ArchiveKind::kGraphic, table));
  EXPECT_TRUE(table.read_flag_bases.empty());
  // Both "bg01" and "BG01" match, and the earlier index 0 wins.
  EXPECT_EQ(table.Find("bg01"), 0);
  EXPECT_EQ(table.Find("Bg01"), 0);
  EXPECT_EQ(table.Find("BG02"), 3);
  // Case folding reaches the ASCII letter after the Shift JIS characters.
  EXPECT_EQ(table.Find(Sjis("背景A")), 2);
  // A prefix or an empty name finds nothing and gives -1.
  EXPECT_EQ(table.Find("bg0"), -1);
  EXPECT_EQ(table.Find(""), -1);
}

TEST_F(ArchiveTableTest, MarksDecideWhichArchivesAreRead) {
  struct Case {
    const char* mark;
    ArchiveKind kind;
    bool accepted;
  };
  // Script archives pass only with ZTN0 or ZTE0. Graphic archives pass with ZTG1 and ZT?1 but not
  // with ZTG0 or a lower-case z. A music archive takes RIFF.
  const Case cases[] = {
      {"ZTN0", ArchiveKind::kScript, true},   {"ZTE0", ArchiveKind::kScript, true},
      {"ZTX0", ArchiveKind::kScript, false},  {"ZTN1", ArchiveKind::kScript, false},
      {"ZTG1", ArchiveKind::kGraphic, true},  {"ZT?1", ArchiveKind::kGraphic, true},
      {"ZTG0", ArchiveKind::kGraphic, false}, {"zTG1", ArchiveKind::kGraphic, false},
      {"RIFF", ArchiveKind::kMusic, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    std::vector<uint8_t> bytes = WriteGraphicArchive({{"A", {9}}});
    if (c.kind == ArchiveKind::kScript) bytes = WriteScriptArchive({{"A", Script(1, "")}}, false);
    // Overwrites the written archive's own mark with the case's four bytes.
    std::copy(c.mark, c.mark + 4, bytes.begin());
    dir.Write("a.zlk", bytes);
    ArchiveTable table;
    ASSERT_TRUE(ReadArchiveTable("a.zlk", c.kind, table));
    EXPECT_EQ(table.present, 1);
    // A refused mark still reads as true with present 1, but yields no entries.
    EXPECT_EQ(table.Count(), c.accepted ? 1 : 0);
  }
  ArchiveTable missing;
  // A missing file makes ReadArchiveTable return false and leaves present at 0.
  EXPECT_FALSE(ReadArchiveTable("none.zlk", ArchiveKind::kGraphic, missing));
  EXPECT_EQ(missing.present, 0);
}

TEST_F(ArchiveTableTest, DamagedTablesAreReportedNeverTrusted) {
  // Archive of two entries "A" and "BB": E = 2 + 9 = 11, data at 16 + 22 = 38.
  const std::vector<uint8_t> good = WriteGraphicArchive({{"A", {1, 2, 3}}, {"BB", {4, 5}}});
  struct Case {
    const char* what;
    size_t at;  // byte patched (or the new file length for a cut)
    std::vector<uint8_t> patch;
    size_t cut;
    std::vector<std::string> names;
  };
  // Damage to the header or table drops every entry; damage to one entry drops only that entry.
  // "AAA" overwrites A's NUL, and offset 16 + 11 + 3 sets BB's size to 3 so it runs past the
  // 43-byte file. A cut to 42 leaves BB one byte short.
  const Case cases[] = {
      {"entry size below the fields", 4, {7, 0}, 0, {}},
      {"entry count past the file", 6, {200, 0}, 0, {}},
      {"file cut inside the table", 0, {}, 30, {}},
      {"name without its NUL", 16, {'A', 'A', 'A'}, 0, {"BB"}},
      {"negative size", 16 + 3, {0xFF, 0xFF, 0xFF, 0xFF}, 0, {"BB"}},
      {"data past the end", 16 + 11 + 3, {3, 0, 0, 0}, 0, {"A"}},
      {"offset past the end", 16 + 7, {0xFF, 0, 0, 0}, 0, {"BB"}},
      {"file cut inside the data", 0, {}, 42, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + c.at);
    if (c.cut) bytes.resize(c.cut);
    dir.Write("d.zlk", bytes);
    Reports reports;
    ArchiveTable table;
    // Damaged tables still read as true; the damage shows only as fewer entries and as reports
    // that begin with the file name.
    ASSERT_TRUE(ReadArchiveTable("d.zlk", ArchiveKind::kGraphic, table));
    EXPECT_EQ(table.names, c.names);
    EXPECT_EQ(table.offsets.size(), c.names.size());
    EXPECT_FALSE(reports.texts.empty());
    EXPECT_EQ(reports.texts[0].rfind("d.zlk: ", 0), 0u);
  }
}

TEST_F(ArchiveTableTest, ScriptEntriesNeedRoomForTheReadFlagBase) {
  std::vector<uint8_t> bytes = WriteScriptArchive({{"A", Script(1, "")}}, false);
  bytes[4] = 11;  // a graphic archive's field size is not enough for a script
  dir.Write("s.zlk", bytes);
  Reports reports;
  ArchiveTable table;
  // The table loads but its one entry is refused, with exactly one report.
  ASSERT_TRUE(ReadArchiveTable("s.zlk", ArchiveKind::kScript, table));
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(reports.texts.size(), 1u);
}

TEST_F(ArchiveTableTest, AnEntryThatCanNoLongerBeReadIsReported) {
  dir.Write("g.zlk", WriteGraphicArchive({{"A", {1, 2, 3}}}));
  ArchiveTable table;
  ASSERT_TRUE(ReadArchiveTable("g.zlk", ArchiveKind::kGraphic, table));
  std::filesystem::resize_file("g.zlk", 20);
  Reports reports;
  std::vector<uint8_t> data;
  EXPECT_FALSE(ReadArchiveEntry(table, 0, data));
  EXPECT_FALSE(ReadArchiveEntry(table, 1, data));
  // Index 1 is past the single entry and fails without a report, so the only text is entry 0's
  // read failure, named by entry.
  EXPECT_EQ(reports.texts, (std::vector<std::string>{"g.zlk: cannot read entry A"}));
}

}  // namespace
