/*
 * Checks the zlk tool's disassembler end to end. Each test builds a compiled script in memory with
 * AppendInstruction, writes it with WriteCompiledScript into a temporary folder, runs `zlk disasm`
 * on it and expects given lines in the output. The first test walks all 256 rows of kOpcodeTable
 * and builds each instruction's operands from its row's layout, so the expected text follows the
 * same table the tool reads. The second test passes expressions whose inner bytes are 0xFF and
 * expects every byte to be shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "script/compiler/compiled_script_writer.h"
#include "script/opcodes.h"
#include "temp_dir.h"
#include "tool_run.h"

namespace {

using ::testing::HasSubstr;

// One operand of each kind: its bytes, all zero where they are a value, and how it is shown.
struct ShownOperand {
  std::vector<uint8_t> bytes;
  std::string text;
};

// Maps a layout letter to its operand bytes and expected text; any letter not listed falls to the
// one-byte default. The 's' operand is index 0 into the strings table, which is why the opcode
// test sets strings to {"NAME"} and expects it quoted.
ShownOperand Operand(char kind) {
  switch (kind) {
    case 'w':
      return {{0, 0}, " 0"};
    case 'd':
      return {{0, 0, 0, 0}, " 0"};
    case 's':
      return {{0, 0}, " 0:\"NAME\""};
    case 'v':
      return {{0, 0}, " var 0"};
    case 'x':
      return {{0xFF}, " [ FF ]"};
    case 'c':
      return {{0, 0, 0}, " n=0 -> 0"};
    case '*':
      return {{1, 0xA0}, " 01 A0"};
    default:  // byte and transition byte
      return {{0}, " 0"};
  }
}

// Disassembles the script (its closing 0 byte added) and expects each line in the output.
void ExpectShown(CompiledScriptParts script, const std::vector<std::string>& lines) {
  script.code.push_back(0);
  TempDir dir;
  dir.Write("S.CMP", WriteCompiledScript(script));
  ToolRun run = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", "disasm S.CMP");
  ASSERT_EQ(run.status, 0) << run.output;
  // Each expected line is matched as a substring on its own, so the order of the lines in the
  // output is not checked.
  for (const std::string& line : lines) EXPECT_THAT(run.output, HasSubstr(line));
}

TEST(ZlkDisasm, EveryOpcodeIsShownByItsRowsNameAndLayout) {
  CompiledScriptParts script;
  script.strings = {"NAME"};
  script.source_lines = 256;
  std::vector<std::string> expected;
  for (int opcode = 0; opcode < 256; ++opcode) {
    const OpcodeRow& row = kOpcodeTable[opcode];
    // A row with no name is expected as OP followed by the decimal opcode, e.g. OP200.
    std::string text = row.name.empty() ? "OP" + std::to_string(opcode) : std::string(row.name);
    std::vector<uint8_t> operands;
    // The layout is a space-separated list of operand kinds, and only the first character of each
    // token is read. E.g. layout "w s" yields the bytes 0 0 0 0 and the text " 0 0:\"NAME\"".
    for (std::string_view layout = row.layout; !layout.empty();) {
      ShownOperand operand = Operand(layout[0]);
      operands.insert(operands.end(), operand.bytes.begin(), operand.bytes.end());
      text += operand.text;
      size_t end = layout.find(' ');
      layout = end == std::string_view::npos ? std::string_view() : layout.substr(end + 1);
    }
    char position[32];
    // Formatted before the instruction is appended, so it shows the offset where that instruction
    // starts: zero-padded to five digits, then the opcode right-aligned in five columns. E.g.
    // offset 12 and opcode 7 give "00012     7 ".
    std::snprintf(position, sizeof position, "%05zu %5d ", script.code.size(), opcode);
    expected.push_back(position + text + "\n");
    AppendInstruction(script.code, static_cast<int16_t>(opcode), static_cast<uint8_t>(opcode),
                      operands);
  }
  ExpectShown(script, expected);
}

TEST(ZlkDisasm, ExpressionsEndOnlyAtAnEndToken) {
  // Values and variables whose later bytes are 0xFF.
  const std::vector<std::vector<uint8_t>> expressions = {
      {0x00, 0x01, 0xF5, 0xEB, 0xFF, 0xFF},
      {0x00, 0xFF, 0xF5, 0xEC, 0xFF, 0x7F, 0xFF},
      {0x00, 0x02, 0xF5, 0xED, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  CompiledScriptParts script;
  script.source_lines = 3;
  std::vector<std::string> expected;
  for (const std::vector<uint8_t>& tokens : expressions) {
    std::string shown = " ! [";
    for (uint8_t byte : tokens) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", byte);
      shown += hex;
    }
    expected.push_back(shown + " ]\n");
    // Each expression goes in as the operands of opcode 0, and the expected text is every byte in
    // hex between brackets after "!".
    AppendInstruction(script.code, 0, 6, tokens);
  }
  ExpectShown(script, expected);
}

}  // namespace
