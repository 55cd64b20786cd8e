/*
 * Round-trips compiled scripts through the writer and the parser, then stores one in script slot 0
 * to test SeekScriptToLine. Each record starts with a header whose third byte is the record's body
 * length, and the code ends with a closing zero byte. The seek walks the records by that length
 * and reports through the script error hook when it cannot reach the line.
 */
#include "script/compiled_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/script_error.h"
#include "script/compiler/compiled_script_writer.h"
#include "script/script_slots.h"

namespace {

CompiledScriptParts SmallScript() {
  CompiledScriptParts parts;
  // This record is 6 bytes, a 3-byte header plus opcode 1 and two body bytes, so the label "end"
  // at offset 6 names the END record that follows it.
  AppendInstruction(parts.code, 0, 1, std::vector<uint8_t>{0, 0});
  AppendInstruction(parts.code, 1, 31);
  parts.code.push_back(0);
  parts.strings = {"Hello", "", "\x82\xa0"};
  parts.labels = {{"Start", 0}, {"end", 6}};
  parts.source_lines = 2;
  return parts;
}

TEST(CompiledScript, ParsesWhatTheWriterWrites) {
  CompiledScriptParts parts = SmallScript();
  std::vector<uint8_t> record = WriteCompiledScript(parts);
  auto script = ParseCompiledScript(record);
  ASSERT_TRUE(script);
  EXPECT_EQ(std::vector<uint8_t>(script->code.begin(), script->code.end()), parts.code);
  EXPECT_EQ(script->strings, (std::vector<std::string_view>{"Hello", "", "\x82\xa0"}));
  EXPECT_EQ(script->label_names, (std::vector<std::string_view>{"Start", "end"}));
  EXPECT_EQ(script->label_offsets, (std::vector<uint16_t>{0, 6}));
  // The header's first field counts everything after the header.
  EXPECT_EQ(record[0], record.size() - kCompiledScriptHeaderSize);
}

TEST(CompiledScript, ADefinitionFileIsTheClosingByteAndItsLines) {
  CompiledScriptParts parts;
  parts.code = {0};
  parts.strings = {"KEY,1,2", "OTHER"};
  auto script = ParseCompiledScript(WriteCompiledScript(parts));
  ASSERT_TRUE(script);
  EXPECT_EQ(script->code.size(), 1u);
  EXPECT_EQ(script->strings.size(), 2u);
  EXPECT_TRUE(script->label_names.empty());

  parts.strings.clear();
  script = ParseCompiledScript(WriteCompiledScript(parts));
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->strings.empty());
}

TEST(CompiledScript, TheLimitsOfASlotAreAccepted) {
  CompiledScriptParts parts;
  // Fills the code area and the label list exactly to their capacities; the check below pins the
  // label capacity at 256.
  parts.code.assign(kScriptCodeCapacity, 0);
  for (int i = 0; i < kMaxScriptLabels; ++i) parts.labels.push_back({"L" + std::to_string(i), 0});
  auto script = ParseCompiledScript(WriteCompiledScript(parts));
  ASSERT_TRUE(script);
  EXPECT_EQ(script->label_names.size(), 256u);
}

class SeekToLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counts reports, and TearDown clears the hook so that it cannot outlive this fixture.
    SetScriptErrorHook([this](int, std::string_view) { ++reports; });
    // Records on source lines 2, 5, 5, 9, then END on 12 and the closing byte.
    for (int16_t line : {2, 5, 5, 9}) {
      offsets.push_back(parts.code.size());
      AppendInstruction(parts.code, line, 1, std::vector<uint8_t>{0, 0});
    }
    offsets.push_back(parts.code.size());
    AppendInstruction(parts.code, 12, 31);
    closing = parts.code.size();
    parts.code.push_back(0);
    Load();
  }
  void TearDown() override { SetScriptErrorHook({}); }

  void Load() {
    std::vector<uint8_t> record = WriteCompiledScript(parts);
    auto script = ParseCompiledScript(record);
    ASSERT_TRUE(script);
    StoreCompiledScript(gScriptSlots[0], *script);
  }

  CompiledScriptParts parts;
  std::vector<size_t> offsets;
  size_t closing = 0;
  int reports = 0;
};

TEST_F(SeekToLine, StopsAtTheFirstRecordNotBeforeTheLine) {
  const std::pair<int32_t, size_t> cases[] = {
      {-5, 0}, {0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 3}, {9, 3}, {12, 4},
  };
  for (const auto& [line, record] : cases) {
    SCOPED_TRACE(line);
    // Setting a stale pc of 999 makes sure each case's seek wrote the pc rather than left it as it
    // was.
    gScriptSlots[0].pc = 999;
    SeekScriptToLine(line);
    EXPECT_EQ(gScriptSlots[0].pc, static_cast<int32_t>(offsets[record]));
  }
  EXPECT_EQ(reports, 0);
}

TEST_F(SeekToLine, NeverWalksPastTheCode) {
  SeekScriptToLine(13);
  EXPECT_EQ(gScriptSlots[0].pc, static_cast<int32_t>(closing));
  EXPECT_EQ(reports, 1);

  // A record of body length 0 ends the walk where it stands.
  parts.code[offsets[2] + 2] = 0;
  // Zeroes the body-length byte of the third record and reloads, so the walk cannot step past that
  // record.
  Load();
  SeekScriptToLine(9);
  EXPECT_EQ(gScriptSlots[0].pc, static_cast<int32_t>(offsets[2]));
  EXPECT_EQ(reports, 2);
}

}  // namespace
