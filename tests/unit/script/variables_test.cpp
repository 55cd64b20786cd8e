/*
 * Checks how variable numbers map onto the V, B, flag, L, S and other stores, and how out-of-range
 * numbers are treated. Reads and writes go through the number ranges of a single flat index.
 * Numbers above the stores act as constants for operands and as random draws for expressions.
 * Every refusal goes through the script error hook, which the fixture turns into a list of report
 * texts.
 */
#include "script/variables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "platform/date_time.h"

namespace {

class Variables : public ::testing::Test {
 protected:
  // Every report these tests expect is of kind 1, so any other kind fails the test that triggered
  // it.
  void SetUp() override {
    SetScriptErrorHook([this](int kind, std::string_view text) {
      EXPECT_EQ(kind, 1);
      reports.emplace_back(text);
    });
  }
  // The hook's lambda captures this fixture, so it is cleared before the fixture and its reports
  // vector go away.
  void TearDown() override { SetScriptErrorHook({}); }

  std::vector<std::string> reports;
};

TEST_F(Variables, EachStoreKeepsValuesItsOwnWay) {
  struct Case {
    int32_t index;
    int32_t written;
    int32_t read;
  };
  // Worked values: 40000 is 0x9C40, read back as -25536; 300 keeps 300 - 256 = 44; 40000..50999
  // read any non-zero write as 1; 54999 keeps 70000 - 65536 = 4464; 51000..52999 and 55000..55099
  // keep the full 32 bits, including INT32_MIN.
  const Case cases[] = {
      {0, 40000, -25536},  // V keeps the low 16 bits, sign-extended
      {9999, -1, -1},
      {10000, 300, 44},  // B keeps the low 8 bits, zero-extended
      {39999, 255, 255},
      {40000, 7, 1},
      {49999, -3, 1},
      {50999, 1, 1},
      {51000, -2147483647 - 1, -2147483647 - 1},
      {52999, 123456789, 123456789},
      {53000, -5, -5},
      {54999, 70000, 4464},
      {55000, -9, -9},
      {55099, 42, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(SetVariable(c.index, c.written), 0);
    EXPECT_EQ(GetVariableValue(static_cast<uint16_t>(c.index)), c.read);
    EXPECT_EQ(GetOperandValue(static_cast<uint16_t>(c.index)), c.read);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(Variables, StoresAreLaidOutAsDeclared) {
  // L offset 150 lands in row 1, column 50, so each L row holds 100 values.
  SetVariable(kVarLFirst + 150, 12);
  EXPECT_EQ(gVarL[1][50], 12);
  // F flag 9 sets bit 1 of byte 1, giving eight flags per byte with the low bit first.
  SetVariable(kVarFFirst + 9, 1);
  EXPECT_EQ(gGameFlags[1], 0x02);
  SetVariable(kVarSFirst + 6, 77);
  EXPECT_EQ(gSystemVariables[6], 77);
  SetVariable(kVarBFirst + 20000, 5);
  EXPECT_EQ(gVarB[20000], 5);
}

TEST_F(Variables, AnEFlagIsSetButNeverClearedByAssignmentWhileAnFFlagIs) {
  SetVariable(kVarEFirst + 5, 1);
  SetVariable(kVarEFirst + 5, 0);
  EXPECT_EQ(GetVariableValue(kVarEFirst + 5), 1);
  SetVariable(kVarFFirst + 5, 1);
  SetVariable(kVarFFirst + 5, 0);
  EXPECT_EQ(GetVariableValue(kVarFFirst + 5), 0);
}

TEST_F(Variables, WritesOutsideTheStoresAreReportedAndChangeNothing) {
  // Numbers just past the last store, at the top of the 16-bit range, negative or above 65535 are
  // all refused. Each one returns 1 and makes exactly one report.
  for (int32_t n : {55100, 65535, -1, 70000}) {
    SCOPED_TRACE(n);
    reports.clear();
    EXPECT_EQ(SetVariable(n, 5), 1);
    ASSERT_EQ(reports.size(), 1u);
  }
  EXPECT_EQ(gSettings[99], 0);
  EXPECT_EQ(gVarV[0], 0);
}

TEST_F(Variables, OperandNumbersAboveTheStoresAreConstantsOrNone) {
  // 55100 and 65099 read as n - 55100, giving 0 and 9999, and 65535 reads as -1, all without a
  // report. 65100 lies between them and reads 0 with one report.
  EXPECT_EQ(GetOperandValue(55100), 0);
  EXPECT_EQ(GetOperandValue(65099), 9999);
  EXPECT_EQ(GetOperandValue(65535), -1);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(GetOperandValue(65100), 0);
  EXPECT_EQ(reports.size(), 1u);
}

// An expression number n here draws from 0 to n - 55101: 55101 allows only 0, while 55110 allows
// 0..9. 500 draws must hit all ten values.
TEST_F(Variables, ExpressionNumbersAboveTheStoresAreRandomWithinTheirBound) {
  SeedRandom(1234);
  std::set<int32_t> seen;
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(GetVariableValue(55101), 0);
    int32_t value = GetVariableValue(55110);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 9);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_TRUE(reports.empty());

  // Bound 0, and numbers beyond the random range, read as 0 with a report.
  for (uint16_t n : {55100, 57000, 65535}) {
    SCOPED_TRACE(n);
    reports.clear();
    EXPECT_EQ(GetVariableValue(n), 0);
    EXPECT_EQ(reports.size(), 1u);
  }
}

// Reseeding with the same value must replay the same eight draws.
TEST_F(Variables, RandomNumbersFollowTheSeededGenerator) {
  SeedRandom(99);
  std::vector<int32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(GetVariableValue(55200));
  SeedRandom(99);
  for (int32_t value : first) EXPECT_EQ(GetVariableValue(55200), value);
}

TEST_F(Variables, FlagOperationsWorkOnTheirArrayAndRefuseNumbersOutsideIt) {
  struct FlagArray {
    void (*set)(int32_t);
    void (*clear)(int32_t);
    int (*test)(int32_t);
    int32_t count;
  };
  const FlagArray arrays[] = {
      {SetGlobalFlag, ClearGlobalFlag, TestGlobalFlag, 1000},
      {SetSeenFlag, ClearSeenFlag, TestSeenFlag, kSeenFlagCount},
      {SetReadFlag, ClearReadFlag, TestReadFlag, kReadFlagCount},
  };
  // Each flag array is probed at its last index, with its neighbour left untouched. Then set at
  // count, clear at -1 and test at count each add one report, three in all.
  for (const FlagArray& flags : arrays) {
    SCOPED_TRACE(flags.count);
    int32_t last = flags.count - 1;
    flags.set(last);
    EXPECT_EQ(flags.test(last), 1);
    EXPECT_EQ(flags.test(last - 1), 0);
    flags.clear(last);
    EXPECT_EQ(flags.test(last), 0);
    EXPECT_TRUE(reports.empty());
    flags.set(flags.count);
    flags.clear(-1);
    EXPECT_EQ(flags.test(flags.count), 0);
    EXPECT_EQ(reports.size(), 3u);
    reports.clear();
  }
  // F flags reach 9999; 10000 is refused with a report. Global flag 3 reads back as E variable 3.
  SetGameFlag(9999);
  EXPECT_EQ(GetVariableValue(kVarFFirst + 9999), 1);
  ClearGameFlag(9999);
  EXPECT_EQ(GetVariableValue(kVarFFirst + 9999), 0);
  SetGameFlag(10000);
  EXPECT_EQ(reports.size(), 1u);
  SetGlobalFlag(3);
  EXPECT_EQ(GetVariableValue(kVarEFirst + 3), 1);
}

}  // namespace
