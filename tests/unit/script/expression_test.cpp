/*
 * Checks the token evaluator on hand-built token bytes. They are copied into a script slot and
 * evaluated from gWorkingPc in condition or assignment mode. Both sides of a comparison are read
 * strictly left to right with 32-bit wraparound, and assignments write the store with its
 * per-store width rules. The other tests pin where the working pc ends, what cut-off code and the
 * 256-token limit do, and CompareValues' codes.
 */
#include "script/expression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "script/script_slots.h"
#include "script/variables.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Var(uint16_t index) {
  // High byte first, unlike the compiler's little-endian line numbers: V1 is {0x00, 0x01}, and
  // 55100 is {0xD7, 0x3C}.
  return {static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
}

// A constant in the shortest form the compiler would choose.
Bytes Num(int32_t value) {
  auto u = static_cast<uint32_t>(value);
  // For example 200 takes the one-byte form, 300 and -5 the two-byte form (low byte first), and
  // 40000 and 65536 the four-byte form.
  if (value >= 0 && value <= 255) return {kTokenU8, static_cast<uint8_t>(value)};
  if (value >= -32768 && value <= 32767) {
    return {kTokenI16, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
  }
  return {kTokenI32, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
}

const Bytes kAdd{kTokenAdd}, kSub{kTokenSubtract}, kMul{kTokenMultiply}, kDiv{kTokenDivide},
    kRem{kTokenRemainder}, kBitAnd{kTokenBitAnd}, kBitOr{kTokenBitOr}, kEq{kTokenEqual},
    kNe{kTokenNotEqual}, kGt{kTokenGreater}, kGe{kTokenGreaterEqual}, kLt{kTokenLess},
    kLe{kTokenLessEqual}, kAnd{kTokenAnd}, kOr{kTokenOr}, kOpen{kTokenOpenIndex},
    kClose{kTokenCloseIndex};

// Written as -2147483647 - 1 because 2147483648 does not fit an int, so the literal -2147483648
// would not have type int.
constexpr int32_t kIntMin = -2147483647 - 1;

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
  // The left side arrives by value, so the append changes only that copy and the caller's vector
  // stays as it was.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Expression : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reports keep their raw text; the tests check only how many arrive.
    SetScriptErrorHook([this](int, std::string_view text) { reports.emplace_back(text); });
    // The condition and assignment cases rely on these three values.
    gVarV[1] = 3;
    gVarV[2] = 2;
    gVarV[10] = 3;
  }
  void TearDown() override { SetScriptErrorHook({}); }

  // Puts the bytes as code into `slot` and evaluates from its start.
  int Run(int mode, const Bytes& code, int slot = 0) {
    ScriptSlot& script = gScriptSlots[static_cast<size_t>(slot)];
    // memcpy fills the slot's code array from its start, so each test's bytes must fit that array.
    std::memcpy(script.code.data(), code.data(), code.size());
    script.code_size = static_cast<int32_t>(code.size());
    // Zeroing the working pc makes evaluation start at the first copied token.
    gWorkingPc = 0;
    return EvaluateExpression(mode, slot);
  }
  int Condition(const std::vector<Bytes>& parts) {
    // Appends the end token after the given tokens.
    return Run(kConditionMode, Join(parts) + Bytes{kTokenEnd});
  }

  std::vector<std::string> reports;
};

struct ConditionCase {
  const char* name;
  std::vector<Bytes> tokens;
  int result;
  size_t reports = 0;
};

// Worked values: V1+2*3 reads (3+2)*3 = 15; V10[V2] reads 3 + 2 = 5; -7/2 is -3, -7%2 is -1 and
// 7%-2 is 1; 2147483647 + 1 wraps to INT_MIN; 65536 * 65536 wraps to 0.
TEST_F(Expression, ConditionsReadStrictlyLeftToRight) {
  // V1 = 3, V2 = 2, V10 = 3.
  const ConditionCase cases[] = {
      {"V1-1=2", {Var(1), kSub, Num(1), kEq, Num(2)}, 1},
      {"V1*2>=6", {Var(1), kMul, Num(2), kGe, Num(6)}, 1},
      {"no precedence: V1+2*3 = 15", {Var(1), kAdd, Num(2), kMul, Num(3), kEq, Num(15)}, 1},
      {"V1+2*3 is not 9", {Var(1), kAdd, Num(2), kMul, Num(3), kEq, Num(9)}, 0},
      {"right side also left to right", {Num(15), kEq, Var(1), kAdd, Num(2), kMul, Num(3)}, 1},
      {"<>", {Var(1), kNe, Num(3)}, 0},
      {">", {Var(1), kGt, Num(2)}, 1},
      {"<", {Var(1), kLt, Num(3)}, 0},
      {"<=", {Var(1), kLe, Num(3)}, 1},
      {"brackets do not group: V10[V2] reads V10 + V2",
       {Var(10), kOpen, Var(2), kClose, kEq, Num(5)},
       1},
      {"operator after a bracket applies", {kOpen, Var(2), kClose, kMul, Num(4), kEq, Num(8)}, 1},
      {"truncating division", {Num(-7), kDiv, Num(2), kEq, Num(-3)}, 1},
      {"remainder takes the dividend's sign", {Num(-7), kRem, Num(2), kEq, Num(-1)}, 1},
      {"remainder of a positive dividend", {Num(7), kRem, Num(-2), kEq, Num(1)}, 1},
      {"wraps in 32 bits", {Num(2147483647), kAdd, Num(1), kEq, Num(kIntMin)}, 1},
      {"multiplication wraps", {Num(65536), kMul, Num(65536), kEq, Num(0)}, 1},
      {"bitwise and", {Num(6), kBitAnd, Num(3), kEq, Num(2)}, 1},
      {"bitwise or", {Num(6), kBitOr, Num(3), kEq, Num(7)}, 1},
      {"division by zero is 0, reported", {Var(1), kDiv, Num(0), kEq, Num(0)}, 1, 1},
      {"remainder by zero is 0, reported", {Var(1), kRem, Num(0), kEq, Num(0)}, 1, 1},
      {"INT_MIN / -1 wraps to INT_MIN", {Num(kIntMin), kDiv, Num(-1), kEq, Num(kIntMin)}, 1},
      {"INT_MIN % -1 is 0", {Num(kIntMin), kRem, Num(-1), kEq, Num(0)}, 1},
      {"random of bound 0 reads 0, reported", {Var(55100), kEq, Num(0)}, 1, 1},
      {"no comparison is false, reported", {Var(1)}, 0, 1},
      {"A false AND B", {Var(1), kEq, Num(0), kAnd, Var(1), kEq, Num(3)}, 0},
      {"A true AND B true", {Var(1), kEq, Num(3), kAnd, Var(2), kEq, Num(2)}, 1},
      {"A true AND B false", {Var(1), kEq, Num(3), kAnd, Var(2), kEq, Num(5)}, 0},
      {"A true OR B", {Var(1), kEq, Num(3), kOr, Var(1), kEq, Num(0)}, 1},
      {"A false OR B false", {Var(1), kEq, Num(0), kOr, Var(2), kEq, Num(0)}, 0},
      {"A false AND B true OR C false: the OR decides",
       {Var(1), kEq, Num(0), kAnd, Var(2), kEq, Num(2), kOr, Var(1), kEq, Num(9)},
       1},
      {"A true OR B false AND C: the AND decides",
       {Var(1), kEq, Num(3), kOr, Var(2), kEq, Num(0), kAnd, Var(1), kEq, Num(3)},
       0},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    // Each case also checks its report count, so a silent division by zero would fail.
    EXPECT_EQ(Condition(c.tokens), c.result);
    EXPECT_EQ(reports.size(), c.reports);
  }
}

struct AssignmentCase {
  const char* name;
  std::vector<Bytes> tokens;
  int32_t variable;  // where the value should land
  int32_t value;
  size_t reports = 0;
};

// Worked values: 40000 stored in 16 bits is 40000 - 65536 = -25536, and 300 in 8 bits is 300 - 256
// = 44. V10[V2] lands in V12 (10 + 2), and V1 := 3 - 4 gives -1.
TEST_F(Expression, AssignmentsWriteTheirTarget) {
  // V1 = 3, V2 = 2; E5 and F5 start set.
  const AssignmentCase cases[] = {
      {"V20 := 40000 keeps 16 bits", {Var(20), kEq, Num(40000)}, 20, -25536},
      {"B0 := 300 keeps 8 bits", {Var(kVarBFirst), kEq, Num(300)}, kVarBFirst, 44},
      {"E5 := 0 leaves it set", {Var(kVarEFirst + 5), kEq, Num(0)}, kVarEFirst + 5, 1},
      {"F5 := 0 clears it", {Var(kVarFFirst + 5), kEq, Num(0)}, kVarFFirst + 5, 0},
      {"G99 := 5", {Var(kVarGFirst + 99), kEq, Num(5)}, kVarGFirst + 99, 5},
      {"right side without precedence", {Var(30), kEq, Var(1), kAdd, Num(2), kMul, Num(3)}, 30, 15},
      {"a bracketed index moves the target", {Var(10), kOpen, Var(2), kClose, kEq, Num(9)}, 12, 9},
      {"the target may read itself", {Var(1), kEq, Var(1), kSub, Num(4)}, 1, -1},
      {"an index that leaves the store is refused",
       {Var(9999), kOpen, Var(2), kClose, kEq, Num(9)},
       kVarBFirst + 1,
       0,
       1},
      {"an index below 0 is refused", {Var(0), kSub, Num(5), kEq, Num(1)}, 0, 0, 1},
      {"a constant target is refused", {Var(55105), kEq, Num(1)}, kVarGFirst, 0, 1},
  };
  for (const AssignmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    // Cases write E5 and F5, so both are set to 1 again before each case.
    SetVariable(kVarEFirst + 5, 1);
    SetVariable(kVarFFirst + 5, 1);
    // Assignment mode returns 0 whether the write happened or was refused; refused cases show only
    // through the unchanged target and the report.
    EXPECT_EQ(Run(kAssignmentMode, Join(c.tokens) + Bytes{kTokenEnd}), 0);
    EXPECT_EQ(GetVariableValue(static_cast<uint16_t>(c.variable)), c.value);
    EXPECT_EQ(reports.size(), c.reports);
  }
}

TEST_F(Expression, LeavesTheWorkingPcJustAfterTheEndToken) {
  // The two bytes after the end token are never read.
  Bytes code = Join({Var(1), kEq, Num(3)}) + Bytes{kTokenEnd, 0x55, 0x66};
  EXPECT_EQ(Run(kConditionMode, code), 1);
  EXPECT_EQ(gWorkingPc, static_cast<int32_t>(code.size()) - 2);

  // Evaluation starts at the working pc, in the named slot.
  gScriptSlots[3].code[7] = kTokenU8;
  gScriptSlots[3].code[8] = 4;
  gScriptSlots[3].code[9] = kTokenEqual;
  gScriptSlots[3].code[10] = kTokenU8;
  gScriptSlots[3].code[11] = 4;
  gScriptSlots[3].code[12] = kTokenEnd;
  gScriptSlots[3].code_size = 13;
  // Evaluation starts at offset 7 in slot 3 and reads 4 = 4, ending at 13, the code size.
  gWorkingPc = 7;
  EXPECT_EQ(EvaluateExpression(kConditionMode, 3), 1);
  EXPECT_EQ(gWorkingPc, 13);
}

TEST_F(Expression, TokensRunningPastTheCodeAreReportedAndHaveNoEffect) {
  const Bytes cut_off[] = {
      Join({Var(40), kEq, Num(7)}),                   // no end token
      Join({Var(40), kEq}) + Bytes{kTokenI32, 1, 2},  // a constant cut short
      Join({Var(40), kEq}) + Bytes{0x00},             // a variable cut short
  };
  for (const Bytes& code : cut_off) {
    reports.clear();
    EXPECT_EQ(Run(kAssignmentMode, code), 0);
    EXPECT_EQ(gVarV[40], 0);
    EXPECT_EQ(reports.size(), 1u);
    // In each case the pc stays within the code, V40 stays 0, and one report is made.
    EXPECT_LE(gWorkingPc, static_cast<int32_t>(code.size()));
  }
  reports.clear();
  gScriptSlots[0].code_size = 4;
  // A start past code_size reads no token; the result is false with one report.
  gWorkingPc = 100;
  EXPECT_EQ(EvaluateExpression(kConditionMode, 0), 0);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Expression, ReadsAtMost256Tokens) {
  // 254 ones, "=", 254: 256 tokens, so the end token after them is never read.
  Bytes code;
  // The true result shows that the 254 ones, with no operator between them, come to 254 before the
  // comparison.
  for (int i = 0; i < 254; ++i) code = code + Num(1);
  code = code + kEq + Num(254) + Bytes{kTokenEnd};
  EXPECT_EQ(Run(kConditionMode, code), 1);
  // The pc stops on the end token, one byte before the code's end, because the token count ran out
  // first.
  EXPECT_EQ(gWorkingPc, static_cast<int32_t>(code.size()) - 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Expression, CompareValuesCodes) {
  // Codes 7 and 1 hold for equal values and 8 does not. Code 0 gives false and is reported.
  EXPECT_EQ(CompareValues(4, 4, 7), 1);
  EXPECT_EQ(CompareValues(4, 4, 1), 1);
  EXPECT_EQ(CompareValues(4, 4, 8), 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(CompareValues(4, 4, 0), 0);
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
