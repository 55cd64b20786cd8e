/*
 * Tests LoadScript and LoadScriptFromArchive against script archives the fixture writes into a
 * fresh current folder and indexes with LoadArchiveTables. The checks cover which archive wins a
 * name, scrambled entries, the read-flag base kept globally and per slot, failed and damaged loads
 * that must leave the slot's previous script in place, and the sequence log that slot 0 loads
 * append to. Pack must be followed by Index before any load sees the new files, and every report
 * is expected with kind 1.
 */
#include "script/script_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/pictures/debug_panes.h"
#include "script/call_stack.h"
#include "script/compiled_script.h"
#include "script/compiler/compiled_script_writer.h"
#include "script/script_slots.h"
#include "temp_dir.h"

namespace {

// A script whose one string tells where it came from, with one label on its END record.
CompiledScriptParts Script(const std::string& marker, uint16_t source_lines = 3) {
  // Two records and a closing 0 byte; the label "Last" at offset 5 marks the second record.
  // source_lines sets how many read-flag lines the entry takes, which moves the base of the
  // entries after it.
  CompiledScriptParts parts;
  AppendInstruction(parts.code, 0, 1, std::vector<uint8_t>{0, 0});
  AppendInstruction(parts.code, 1, 31);
  parts.code.push_back(0);
  // The first string is the marker that tests read back to see which entry was loaded.
  parts.strings = {marker, "\x82\xa0\x5c"};
  parts.labels = {{"Last", 5}};
  parts.source_lines = source_lines;
  return parts;
}

TableArchiveEntry Entry(const std::string& name, const CompiledScriptParts& parts) {
  return {name, WriteCompiledScript(parts)};
}

class ScriptLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    SetScriptErrorHook([this](int kind, std::string_view text) {
      // Every load failure in these tests must be reported with kind 1.
      EXPECT_EQ(kind, 1);
      reports.emplace_back(text);
    });
  }
  void TearDown() override { SetScriptErrorHook({}); }

  void Pack(const char* file, const std::vector<TableArchiveEntry>& entries,
            bool scrambled = false) {
    dir.Write(file, WriteScriptArchive(entries, scrambled));
  }
  // LoadArchiveTables is run again after each Pack, because loads only see archives indexed at the
  // last call.
  void Index() { ASSERT_EQ(LoadArchiveTables(), 0); }

  TempDir dir;
  std::vector<std::string> reports;
};

// Names match whatever their case, and zt_scr3 outranks ZT_SCR2, which outranks the unnumbered
// zt_scr; "one" exists only in zt_scr, so it still loads from there.
TEST_F(ScriptLoader, TheHighestNumberedArchiveHoldingANameWinsWhateverItsCase) {
  Pack("zt_scr.zlk", {Entry("intro", Script("first")), Entry("one", Script("first")),
                      Entry("two", Script("first"))});
  Pack("ZT_SCR2.ZLK", {Entry("Intro", Script("second")), Entry("TWO", Script("second"))});
  Pack("zt_scr3.zlk", {Entry("INTRO", Script("third"))});
  Index();
  const std::pair<const char*, const char*> cases[] = {
      {"intro", "third"}, {"Intro", "third"}, {"TWO", "second"}, {"one", "first"}};
  for (const auto& [name, marker] : cases) {
    SCOPED_TRACE(name);
    ASSERT_EQ(LoadScript(name, 1), 0);
    EXPECT_EQ(gScriptSlots[1].strings[0], marker);
    // The slot stores the name in upper case, whatever case was asked for.
    EXPECT_EQ(gScriptSlots[1].name, ToUpperAscii(name));
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(ScriptLoader, ScrambledAndPlainEntriesLoadAlike) {
  CompiledScriptParts parts = Script("text");
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled);
    // A "pad" entry comes first, so "s" is not at the archive's start in either form.
    Pack("zt_scr.zlk", {Entry("pad", Script("pad")), Entry("s", parts)}, scrambled);
    Index();
    gScriptSlots[2].pc = 7;
    ASSERT_EQ(LoadScriptFromArchive("s", 2), 0);
    const ScriptSlot& slot = gScriptSlots[2];
    EXPECT_EQ(std::vector<uint8_t>(slot.code.begin(), slot.code.begin() + slot.code_size),
              parts.code);
    EXPECT_EQ(slot.strings, parts.strings);
    EXPECT_EQ(slot.label_names, std::vector<std::string>{"Last"});
    EXPECT_EQ(slot.label_offsets[0], 5);
    // pc was set to 7 before the load and is still 7 after it.
    EXPECT_EQ(slot.pc, 7);  // the archive load leaves the pc to LoadScript
  }
}

// Each slot keeps its own script's base; the global one is slot 0's.
TEST_F(ScriptLoader, OnlySlot0TakesTheReadFlagBaseEvenANegativeOne) {
  // "b" follows "a", whose 40 source lines give "b" a read-flag base of 40.
  Pack("zt_scr.zlk", {Entry("a", Script("a", 40)), Entry("b", Script("b"))});
  Index();
  gReadFlagBase = 123;
  // Loading into slot 2 sets only that slot's base; the global stays 123.
  ASSERT_EQ(LoadScript("b", 2), 0);
  EXPECT_EQ(gReadFlagBase, 123);
  EXPECT_EQ(gScriptSlots[2].read_flag_base, 40);
  ASSERT_EQ(LoadScript("b", 0), 0);
  EXPECT_EQ(gReadFlagBase, 40);  // after the 40 source lines of "a"
  EXPECT_EQ(gScriptSlots[0].read_flag_base, 40);
  // Entry 0 is "a"; a base of -1 in the table is taken as is by slot 0, while slot 2 keeps the 40
  // it loaded with.
  gScriptArchives[0].read_flag_bases[0] = -1;
  ASSERT_EQ(LoadScript("a", 0), 0);
  EXPECT_EQ(gReadFlagBase, -1);
  EXPECT_EQ(gScriptSlots[0].read_flag_base, -1);
  EXPECT_EQ(gScriptSlots[2].read_flag_base, 40);
}

TEST_F(ScriptLoader, AFailedLoadReportsAndKeepsThePreviousScript) {
  Pack("zt_scr.zlk", {Entry("a", Script("a", 40)), Entry("b", Script("b"))});
  Index();
  ASSERT_EQ(LoadScript("b", 0), 0);
  gScriptSlots[0].pc = 5;
  // The successful load posted one line to the sequence pane; the failed load below must not add
  // another.
  ASSERT_EQ(gDebugPanes[kDebugSequencePane].size(), 1u);

  EXPECT_EQ(LoadScript("Missing", 0), 1);
  EXPECT_EQ(reports, std::vector<std::string>{Sjis("スクリプトMissingがない")});
  EXPECT_EQ(gScriptSlots[0].strings[0], "b");
  EXPECT_EQ(gScriptSlots[0].pc, 5);
  EXPECT_EQ(gScriptSlots[0].name, "B");
  // The failed load changes none of the slot's strings, pc or name, nor the global base.
  EXPECT_EQ(gReadFlagBase, 40);
  EXPECT_EQ(gDebugPanes[kDebugSequencePane].size(), 1u);
}

TEST_F(ScriptLoader, DamagedRecordsAreRefusedAndTheSlotKeepsItsScript) {
  using Damage = std::function<void(CompiledScriptParts&, std::vector<uint8_t>&)>;
  const std::pair<const char*, Damage> cases[] = {
      {"code over 60000 bytes",
       [](CompiledScriptParts& parts, std::vector<uint8_t>& record) {
         // One byte over kScriptCodeCapacity.
         parts.code.assign(kScriptCodeCapacity + 1, 0);
         record = WriteCompiledScript(parts);
       }},
      {"257 labels",
       [](CompiledScriptParts& parts, std::vector<uint8_t>& record) {
         // Script already has one label, so adding kMaxScriptLabels gives one more than the limit.
         for (int i = 0; i < kMaxScriptLabels; ++i) parts.labels.push_back({"L", 0});
         record = WriteCompiledScript(parts);
       }},
      {"a label beyond the code",
       [](CompiledScriptParts& parts, std::vector<uint8_t>& record) {
         // The offset equals the code size, one past the last code byte.
         parts.labels[0].offset = static_cast<uint16_t>(parts.code.size());
         record = WriteCompiledScript(parts);
       }},
      {"code running past the entry",
       [](CompiledScriptParts&, std::vector<uint8_t>& record) { record[4] = 0xF0; }},
      {"a negative code size",
       [](CompiledScriptParts&, std::vector<uint8_t>& record) { record[7] = 0x80; }},
      {"more strings than the entry holds",
       [](CompiledScriptParts&, std::vector<uint8_t>& record) { record[8] = 9; }},
      {"label offsets cut short",
       [](CompiledScriptParts& parts, std::vector<uint8_t>& record) {
         // Cuts the record one byte after the code, leaving the label offsets cut short.
         record.resize(kCompiledScriptHeaderSize + parts.code.size() + 1);
       }},
      {"the last label name without its NUL",
       [](CompiledScriptParts&, std::vector<uint8_t>& record) { record.pop_back(); }},
      {"a header cut short",
       [](CompiledScriptParts&, std::vector<uint8_t>& record) { record.resize(15); }},
  };
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    CompiledScriptParts parts = Script("bad");
    std::vector<uint8_t> record = WriteCompiledScript(parts);
    // The cases at fixed indexes change single header bytes of the written record, and the others
    // rewrite or cut it, as each case name says.
    damage(parts, record);
    // The archive is scrambled, so the damage is checked after the entry is unscrambled.
    Pack("zt_scr.zlk", {Entry("good", Script("good")), {"bad", record}}, true);
    Index();
    // A good script is loaded first and its pc set to 5, so the checks below can show the refused
    // load kept all of it.
    ASSERT_EQ(LoadScript("good", 0), 0);
    gScriptSlots[0].pc = 5;
    reports.clear();

    EXPECT_EQ(LoadScript("bad", 0), 1);
    EXPECT_EQ(reports, std::vector<std::string>{Sjis("スクリプトbadが壊れている")});
    EXPECT_EQ(gScriptSlots[0].strings[0], "good");
    EXPECT_EQ(gScriptSlots[0].pc, 5);
    EXPECT_EQ(gScriptSlots[0].name, "GOOD");
  }
}

TEST_F(ScriptLoader, Slot0LoadsPostTheSequenceLine) {
  Pack("zt_scr.zlk", {Entry("_start", Script("s")), Entry("c", Script("c"))});
  Index();
  // Gives the log a list to collect into, so slot 0 loads post their lines.
  gSequenceLogLines.emplace();
  ASSERT_EQ(LoadScript("_start", 0), 0);
  gCallDepth = 2;
  gCallFrames[0].script_name = "A";
  gCallFrames[1].script_name = "B";
  // At depth 2 the posted line joins frames A and B and then the new name with an arrow; the first
  // load at depth 0 posted just its name.
  ASSERT_EQ(LoadScript("c", 0), 0);
  EXPECT_EQ(gScriptSlots[0].name, "C");
  ASSERT_EQ(LoadScript("c", 1), 0);  // other slots post nothing
  // The log keeps the names as asked for ("c"), not the upper case the slot stores.
  EXPECT_EQ(*gSequenceLogLines,
            (std::vector<std::string>{"_start", "A" + Sjis("→") + "B" + Sjis("→") + "c"}));
  // The debug sequence pane holds the same lines as the log.
  EXPECT_EQ(gDebugPanes[kDebugSequencePane], *gSequenceLogLines);
}

}  // namespace
