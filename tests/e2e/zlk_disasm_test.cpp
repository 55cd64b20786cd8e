#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "script/compiled_script_writer.h"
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

TEST(ZlkDisasm, EveryOpcodeIsShownByItsRowsNameAndLayout) {
  CompiledScriptParts script;
  script.strings = {"NAME"};
  script.source_lines = 256;
  std::vector<std::string> expected;
  for (int opcode = 0; opcode < 256; ++opcode) {
    const OpcodeRow& row = kOpcodeTable[opcode];
    std::string text = row.name.empty() ? "OP" + std::to_string(opcode) : std::string(row.name);
    std::vector<uint8_t> operands;
    for (std::string_view layout = row.layout; !layout.empty();) {
      ShownOperand operand = Operand(layout[0]);
      operands.insert(operands.end(), operand.bytes.begin(), operand.bytes.end());
      text += operand.text;
      size_t end = layout.find(' ');
      layout = end == std::string_view::npos ? std::string_view() : layout.substr(end + 1);
    }
    char position[32];
    std::snprintf(position, sizeof position, "%05zu %5d ", script.code.size(), opcode);
    expected.push_back(position + text + "\n");
    AppendInstruction(script.code, static_cast<int16_t>(opcode), static_cast<uint8_t>(opcode),
                      operands);
  }
  script.code.push_back(0);
  TempDir dir;
  dir.Write("ALL.CMP", WriteCompiledScript(script));

  ToolRun run = RunTool(dir.Path(), ZOLT_BINARY_DIR "/zlk", "disasm ALL.CMP");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const std::string& line : expected) EXPECT_THAT(run.output, HasSubstr(line));
}

}  // namespace
