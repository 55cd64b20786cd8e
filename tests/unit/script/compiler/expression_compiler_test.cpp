/*
 * Checks how expression text becomes token bytes and how variable names resolve to indices. The
 * fixture sends every compiler report through a hook into `reports`. Tokens compiles one
 * expression into the shared gCompilerState buffer and copies out only its bytes. The vector table
 * pairs each text with its exact bytes, including where reading stops. The other tests cover
 * out-of-range variables, ParseVariableRef on its own, and EvaluateExpressionText, which compiles
 * text and evaluates it in script slot 3.
 */
#include "script/compiler/expression_compiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/compiler/compile_warnings.h"
#include "script/compiler/compiler_state.h"
#include "script/script_slots.h"
#include "script/variables.h"

namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ExpressionCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only kind 2 or the compile-warning kind may arrive. Each text is converted from Shift-JIS to
    // UTF-8 so expectations can be written in UTF-8; a text that does not convert is kept as its
    // raw bytes.
    SetScriptErrorHook([this](int kind, std::string_view text) {
      EXPECT_TRUE(kind == 2 || kind == kCompileWarningKind) << kind;
      reports.push_back(SjisToUtf8(text).value_or(std::string(text)));
    });
  }
  void TearDown() override { SetScriptErrorHook({}); }

  Bytes Tokens(std::string_view text) {
    // The copy below takes the first code_length bytes of the shared buffer, so code_length is
    // zeroed before each compilation and the result holds this expression alone.
    gCompilerState.code_length = 0;
    CompileExpression(text);
    return Bytes(gCompilerState.code.begin(),
                 gCompilerState.code.begin() + gCompilerState.code_length);
  }

  std::vector<std::string> reports;
};

struct ExpressionCase {
  const char* text;
  Bytes tokens;
};

// "V1=1 ;; V2" and "V1=1!V2=2" compile to the same bytes, and "(V1<>0)@JMP X" keeps only the
// comparison, so ";;", "!" and "@" each end what is read.
const ExpressionCase kExpressionCases[] = {
    {"V10>=3&F20=1", {0x00, 0x0A, 0xF8, 0xEB, 0x03, 0xFB, 0x9C, 0x54, 0xF5, 0xEB, 0x01, 0xFF}},
    {"s1 = 300", {0xCF, 0x09, 0xF5, 0xEC, 0x2C, 0x01, 0xFF}},
    {"$1F", {0xEB, 0x1F, 0xFF}},
    {"$10000", {0xED, 0x00, 0x00, 0x01, 0x00, 0xFF}},
    {"$", {0xEB, 0x00, 0xFF}},
    {"V1==2", {0x00, 0x01, 0xF5, 0xF5, 0xEB, 0x02, 0xFF}},
    {"(V1<>0)@JMP X", {0x00, 0x01, 0xF6, 0xEB, 0x00, 0xFF}},
    {"Q100", {0xD7, 0xA0, 0xFF}},
    {"B123456", {0x57, 0x49, 0xEB, 0x06, 0xFF}},
    {"E999", {0xC7, 0x37, 0xFF}},
    {"B29999+G99-L1*D2/R3%V",
     {0x9C, 0x3F, 0xEE, 0xD7, 0x3B, 0xEF, 0xD2, 0xF1, 0xF0, 0xC7, 0x3A, 0xF1, 0xCB, 0x23, 0xF4,
      0x00, 0x00, 0xFF}},
    {"V1=<2|V2=>3||V3<4&&V4>5",
     {0x00, 0x01, 0xFA, 0xEB, 0x02, 0xFC, 0x00, 0x02, 0xF8, 0xEB, 0x03, 0xFC,
      0x00, 0x03, 0xF9, 0xEB, 0x04, 0xFB, 0x00, 0x04, 0xF7, 0xEB, 0x05, 0xFF}},
    {"V1<=2", {0x00, 0x01, 0xFA, 0xEB, 0x02, 0xFF}},
    {"V[2]", {0x00, 0x00, 0xFD, 0xEB, 0x02, 0xFE, 0xFF}},
    {"70000", {0xED, 0x70, 0x11, 0x01, 0x00, 0xFF}},
    {"4294967295", {0xEC, 0xFF, 0xFF, 0xFF}},
    {"V1=1 ;; V2", {0x00, 0x01, 0xF5, 0xEB, 0x01, 0xFF}},
    {"V1=1!V2=2", {0x00, 0x01, 0xF5, 0xEB, 0x01, 0xFF}},
    {"Xv1", {0x00, 0x01, 0xFF}},
};

TEST_F(ExpressionCompiler, VectorsCompileToTheseTokens) {
  for (const ExpressionCase& c : kExpressionCases) {
    EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
  }
  // Three of them compile into something else than they say: warned about, bytes kept.
  EXPECT_THAT(reports, ElementsAre("\"$\" is not a number; stored as 0",
                                   "\"4294967295\" does not fit (0..2147483647); stored as -1",
                                   "\"XV1\" is no variable, number or operator"));
}

// Only the 1 is compiled: the lead byte 83 takes its trail byte 56 with it, so that byte is never
// read as the letter V.
TEST_F(ExpressionCompiler, ADoubleByteCharacterIsSkippedWhole) {
  // "ヴ" is 83 56: its trail byte is the letter V.
  EXPECT_EQ(Tokens(Sjis("ヴ1")), (Bytes{0xEB, 0x01, 0xFF}));
}

TEST_F(ExpressionCompiler, OutOfRangeVariablesAreReportedAndNeverReadAsAnotherStore) {
  EXPECT_EQ(Tokens("E1000=1"), (Bytes{0xEB, 0x00, 0xF5, 0xEB, 0x01, 0xFF}));
  // The report names V12345, so at most five digits are read. That name compiles to the same bytes
  // E1000 becomes, and the leftover 6 follows as its own number, just as B123456 in the vectors
  // splits into B12345 and 6.
  EXPECT_EQ(Tokens("V123456"), (Bytes{0xEB, 0x00, 0xEB, 0x06, 0xFF}));
  EXPECT_EQ(Tokens("Q0"), (Bytes{0xEB, 0x00, 0xFF}));
  EXPECT_EQ(Tokens("Q1901"), (Bytes{0xEB, 0x00, 0xFF}));
  EXPECT_THAT(reports, ElementsAre("変数範囲外 E1000", "変数範囲外 V12345", "変数範囲外 Q0",
                                   "変数範囲外 Q1901"));
}

TEST_F(ExpressionCompiler, ParseVariableRef) {
  struct Case {
    const char* text;
    int32_t index;
  };
  // B29999 gives 39999, F1 40001, S6 53006, G6 55006, bare "12" 55112 and "9999" 65099. Empty
  // text, X5 and Q1 give -1, and none of these is reported.
  const Case cases[] = {{"", -1},      {"12", 55112},     {"S6", 53006}, {"X5", -1},
                        {"V", 0},      {"B29999", 39999}, {"F1", 40001}, {"E2", 50002},
                        {"D3", 51003}, {"R4", 52004},     {"L5", 54005}, {"G6", 55006},
                        {"Q1", -1},    {"9999", 65099}};
  for (const Case& c : cases) EXPECT_EQ(ParseVariableRef(c.text), c.index) << c.text;
  EXPECT_THAT(reports, IsEmpty());
}

TEST_F(ExpressionCompiler, ParseVariableRefReportsNumbersBeyondTheStore) {
  // Numbers past a store also give -1 but, unlike Q1 above, are reported with the name as written.
  EXPECT_EQ(ParseVariableRef("V20000"), -1);
  EXPECT_EQ(ParseVariableRef("10000"), -1);
  EXPECT_THAT(reports, ElementsAre("変数範囲外 V20000", "変数範囲外 10000"));
}

TEST_F(ExpressionCompiler, EvaluateExpressionTextRunsInSlot3AndKeepsTheWorkingPc) {
  gVarV[10] = 3;
  gVarD[20] = 1;
  gWorkingPc = 1234;
  // The text compiles to 12 bytes in slot 3, as long as the first vector, and leaves slot 3's pc
  // at 0. gWorkingPc keeps the caller's 1234 across both the true and the false evaluation.
  EXPECT_TRUE(EvaluateExpressionText("V10>=3&D20=1"));
  EXPECT_EQ(gWorkingPc, 1234);
  EXPECT_EQ(gScriptSlots[3].code_size, 12);
  EXPECT_EQ(gScriptSlots[3].pc, 0);
  EXPECT_FALSE(EvaluateExpressionText("V10<3"));
  EXPECT_EQ(gWorkingPc, 1234);
}

}  // namespace
