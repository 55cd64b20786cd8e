/*
 * Checks how a symbol section's command lines compile into a slot's byte program. A parameterised
 * suite feeds one set of lines per case through the shared fixture, then compares the compiled
 * bytes, the number of symbol error reports and the starting program counter. Separate tests cover
 * the program's size limit, a command too large for the room left, loop openers left over from an
 * earlier section, and the text of an error report. Each test installs its lines, calls SetManpu
 * and reads slot 0 back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "manpu_fixture.h"
#include "stage/manpu/manpu_definition.h"

namespace {

// One compile case: a label for the test name, the lines placed inside section A, the expected
// program bytes and the number of symbol error reports the compile should raise.
struct ProgramCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<uint8_t> bytes;  // the end byte included
  int errors;
};

class ManpuCompilerTest : public ManpuTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ManpuCompilerTest, CompilesTheSectionsCommandLines) {
  const ProgramCase& c = GetParam();
  // Section A is followed by a section B holding P9, so the expected bytes also show that
  // compiling stops at the next section header instead of running into B's commands.
  std::vector<std::string> lines = {":A"};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  lines.push_back(":B");
  lines.push_back("P9");
  Install(lines);
  SetManpu("A", 0, 0);
  EXPECT_EQ(Program(0), c.bytes);
  EXPECT_EQ(ManpuErrors(), c.errors);
  // A freshly set symbol starts reading its program from the first byte.
  EXPECT_EQ(Slot(0).pc, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ManpuCompilerTest,
    ::testing::Values(
        ProgramCase{"frame, wait, relative x",
                    {"12,W3,X+4"},
                    {0x01, 0x0C, 0x10, 0x03, 0x05, 0x04, 0x00, 0x00},
                    0},
        ProgramCase{"register plus", {"?3+5"}, {0x1F, 0x03, 0x05, 0x00, 0x00}, 0},
        ProgramCase{"register from a table", {"?3>2"}, {0x20, 0x03, 0x02, 0x00}, 0},
        ProgramCase{"a lone register command", {"?"}, {0x1E, 0x00, 0x00, 0x00, 0x00}, 0},
        ProgramCase{"sub-sprite with an empty value",
                    {"#2,1,10,,128"},
                    {0x21, 0x02, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x7D, 0x80, 0x00, 0x00, 0x7D, 0x00,
                     0x7D, 0x00},
                    0},
        ProgramCase{"sub-sprite table, register, negative and bad values",
                    {"#1,>3,?4,-7,Q"},
                    {0x21, 0x01, 0x1B, 0x79, 0x26, 0x79, 0xF9, 0xFF, 0x00, 0x00, 0x00, 0x7D, 0x00,
                     0x7D, 0x00},
                    1},
        ProgramCase{"sub-sprite without its digit",
                    {"#X,1"},
                    {0x21, 0x00, 0x01, 0x00, 0x00, 0x7D, 0x00, 0x7D, 0x00, 0x7D, 0x00, 0x7D, 0x00,
                     0x7D, 0x00},
                    1},
        ProgramCase{"a loop over two lines",
                    {"[4", "P1", "]"},
                    {0x12, 0x04, 0x00, 0x01, 0x01, 0x13, 0x03, 0x00, 0x00},
                    0},
        ProgramCase{"both loops, one inside the other",
                    {"{2,[3,P1,],}"},
                    {0x14, 0x02, 0x00, 0x12, 0x03, 0x00, 0x01, 0x01, 0x13, 0x06, 0x00, 0x15, 0x03,
                     0x00, 0x00},
                    0},
        ProgramCase{"zoom's default", {"M"}, {0x16, 0xE8, 0x03, 0x00}, 0},
        ProgramCase{"an unknown letter ends the program", {"Z5"}, {0x00, 0x00}, 1},
        ProgramCase{"turn, tilt and angle kinds",
                    {"RY-3,RX>1,R?2,R"},
                    {0x23, 0xFD, 0x27, 0x01, 0x0F, 0x0C, 0x0D, 0x00, 0x00},
                    0},
        ProgramCase{"halt, end of tick, end", {"H,~,E"}, {0x19, 0x1A, 0x00, 0x00}, 0},
        ProgramCase{"layer, shake, sound, default wait, depth",
                    {"U0,Q1,S2,T,D-5"},
                    {0x1B, 0x00, 0x1C, 0x01, 0x1D, 0x02, 0x11, 0x02, 0x28, 0xFB, 0xFF, 0x00},
                    0},
        ProgramCase{"=, $ hexadecimal and empty pieces",
                    {"P1,,Y=$1F,"},
                    {0x01, 0x01, 0x07, 0x1F, 0x00, 0x00},
                    0},
        ProgramCase{"a table operand where a number is read",
                    {"W>1,[>1,D?2"},
                    {0x10, 0x00, 0x12, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00},
                    3},
        ProgramCase{"a closer without its opener", {"],P1"}, {0x00, 0x01, 0x01, 0x00}, 1},
        ProgramCase{"a table operand without its digit", {"P>"}, {0x03, 0x00, 0x00}, 1},
        ProgramCase{"unreadable numbers", {"X+abc,F7q"}, {0x05, 0x00, 0x00, 0x0A, 0x00, 0x00}, 2},
        ProgramCase{"an unknown operand prefix", {"P*"}, {0x01, 0x00, 0x00}, 1}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) {
      std::string name;
      // gtest accepts only letters, digits and underscores in parameter names, so every other
      // character of the label becomes an underscore: "frame, wait, relative x" becomes
      // "frame__wait__relative_x".
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
      return name;
    });

// Four hundred X1 commands need more room than the program has. The compile keeps the program at
// 1000 bytes with an end byte last, and raises a single error.
TEST_F(ManpuTest, AProgramStopsAtItsThousandBytesWithItsEndByte) {
  std::string line = "X1";
  for (int i = 1; i < 400; ++i) line += ",X1";
  Install({":A", line, "P2"});
  SetManpu("A", 0, 0);
  std::vector<uint8_t> program = Program(0);
  ASSERT_EQ(program.size(), 1000u);
  EXPECT_EQ(program[996], 0x04);
  EXPECT_EQ(program[997], 0x01);
  EXPECT_EQ(program[999], 0x00);
  EXPECT_EQ(ManpuErrors(), 1);
}

// After 498 two-byte P1 commands fill 996 bytes, the sub-sprite command needs more than the room
// left, so none of its bytes are written. The program is those 996 bytes plus its end byte, 997 in
// all, with one error.
TEST_F(ManpuTest, ACommandThatWouldNotFitIsLeftOutWhole) {
  std::string line = "P1";
  for (int i = 1; i < 498; ++i) line += ",P1";  // 996 bytes
  Install({":A", line + ",#1,2,3"});
  SetManpu("A", 0, 0);
  std::vector<uint8_t> program = Program(0);
  ASSERT_EQ(program.size(), 997u);
  EXPECT_EQ(program[995], 0x01);
  EXPECT_EQ(program[996], 0x00);
  EXPECT_EQ(ManpuErrors(), 1);
}

// The opener [2 belongs to section A. When section B is compiled its closer finds no opener, so
// one error is reported and B's program holds just two bytes.
TEST_F(ManpuTest, LoopStartsOfAnEarlierSectionAreForgotten) {
  Install({":A", "[2", ":B", "]"});
  SetManpu("A", 0, 0);
  SetManpu("B", 0, 0);
  EXPECT_EQ(Program(0), (std::vector<uint8_t>{0x00, 0x00}));
  EXPECT_EQ(ManpuErrors(), 1);
}

// A compile error is reported with kind 1 and the symbol error prefix, followed by the whole
// source line rather than just the failing command Z5.
TEST_F(ManpuTest, ReportsQuoteTheLine) {
  Install({":A", "P1,Z5"});
  SetManpu("A", 0, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "1 " + Sjis("漫符エラー:") + "P1,Z5");
}

}  // namespace
