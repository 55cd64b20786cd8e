/*
 * Drives the flag commands (FLAGSET, FLAGSET2, READFLAG, SEENFLAG) through small scripts and
 * checks which stores they change, which out-of-range reports they make and how often they write
 * the system data. Each test builds its records with FlagSet and FlagSet2, runs them with Run,
 * then reads the variable arrays and flag tests directly. Writes counts system-data writes through
 * the hook that SetUp installs and TearDown removes. The master list bound in SetUp gives SEENFLAG
 * its name-to-index lookup.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../../stage/command_fixture.h"
#include "../../stage/report_log.h"
#include "common/sjis.h"
#include "core/extras_calls.h"
#include "core/ui_calls.h"
#include "script/opcodes.h"
#include "temp_dir.h"
#include "ui/commands/ui_commands.h"
#include "ui/save/system_data_file.h"

namespace {

// Kind byte for the flag commands; the tests pair kE with the global flags, kF with bits of
// gGameFlags, kV with gVarV and kS with gSystemVariables.
constexpr int kE = 0, kF = 1, kV = 2, kS = 3;

// A function-local static lets the captureless hook lambda count into it; SetUp zeroes it before
// each test.
int& Writes() {
  static int writes;
  return writes;
}

class FlagCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the temporary directory the working directory, so relative files written during the
    // test resolve inside it.
    std::filesystem::current_path(dir.Path());
    BindUiCommands();
    Writes() = 0;
    gWriteSystemDataTestHook = [] { ++Writes(); };
    // Returns a name's position in a four-entry list, or -1 when the name is absent; SEENFLAG's
    // CG_B..CG_D therefore means indexes 1..3.
    gExtrasCalls.CgMasterIndex.Bind([](const std::string& name) {
      const std::vector<std::string> list = {"CG_A", "CG_B", "CG_C", "CG_D"};
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) return static_cast<int>(i);
      }
      return -1;
    });
  }
  void TearDown() override {
    // Both are process-wide, so they are cleared here and later tests do not count into this
    // fixture's counter or use its list.
    gWriteSystemDataTestHook = nullptr;
    gExtrasCalls.CgMasterIndex.Unbind();
  }
  // Runs the records from a fresh script, each going on; returns the reports made.
  std::vector<std::string> Run(const std::function<void(ScriptAssembler&)>& records, int count) {
    ScriptAssembler script;
    records(script);
    InstallScript(script);
    ReportLog reports;
    // Every record must go on within its own step; a record that yields or stops fails the test.
    for (int i = 0; i < count; ++i) ExpectGoOn(StepOnce());
    return reports.lines;
  }

  TempDir dir;
};

// Operand layout: one kind byte, then words for the first index, the last index and the value.
Operands FlagSet(int kind, int first, int last, int value) {
  return Operands().B(kind).W(first).W(last).W(value);
}

// Operand layout: kind byte, count byte, first-index word, then one word per value for consecutive
// indexes; the count is written as a single byte.
Operands FlagSet2(int kind, int first, const std::vector<int>& values) {
  Operands operands;
  operands.B(kind).B(static_cast<int>(values.size())).W(first);
  for (int value : values) operands.W(value);
  return operands;
}

// Expected report for a command whose indexes run past its store, naming the dropped part as
// first..last after a "1 " prefix.
std::string PastStore(const char* command, int first, int last) {
  return "1 " + std::string(command) + Sjis(": 番号が範囲外: ") + std::to_string(first) + ".." +
         std::to_string(last);
}

TEST_F(FlagCommandsTest, FlagSetWritesVAndSOnlyForANonZeroValue) {
  // V10..12 start at 4 and S600 at 1, so a zero-valued FLAGSET that leaves them untouched can be
  // seen.
  for (int i = 10; i <= 12; ++i) gVarV[i] = 4;
  gSystemVariables[600] = 1;
  auto reports = Run(
      [](ScriptAssembler& s) {
        s.Record(kOpFlagSet, FlagSet(kV, 10, 12, 0));
        s.Record(kOpFlagSet, FlagSet(kV, 11, 12, -3));
        s.Record(kOpFlagSet, FlagSet(kS, 600, 601, 0));
        s.Record(kOpFlagSet, FlagSet(kS, 601, 602, 0x7FFF));
      },
      4);
  // No record here is out of range, and V records and S records make no system-data write.
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(gVarV[10], 4);
  EXPECT_EQ(gVarV[11], -3);
  EXPECT_EQ(gVarV[12], -3);
  EXPECT_EQ(gSystemVariables[600], 1);
  EXPECT_EQ(gSystemVariables[601], 0x7FFF);
  EXPECT_EQ(gSystemVariables[602], 0x7FFF);
  EXPECT_EQ(Writes(), 0);
}

TEST_F(FlagCommandsTest, FlagSet2WritesEveryValueZeroIncluded) {
  gVarV[10] = 9;
  Run(
      [](ScriptAssembler& s) {
        s.Record(kOpFlagSet2, FlagSet2(kV, 10, {0, 5}));
        s.Record(kOpFlagSet2, FlagSet2(kS, 600, {-1, 0, 255}));
        // For kind F a nonzero value sets and zero clears, so F3 (1) and F5 (7) end up set and F4
        // clear: bits 3 and 5 of the first byte.
        s.Record(kOpFlagSet2, FlagSet2(kF, 3, {1, 0, 7}));
      },
      3);
  EXPECT_EQ(gVarV[10], 0);
  EXPECT_EQ(gVarV[11], 5);
  EXPECT_EQ(gSystemVariables[600], -1);
  EXPECT_EQ(gSystemVariables[601], 0);
  EXPECT_EQ(gSystemVariables[602], 255);
  EXPECT_EQ(gGameFlags[0], 0b101000);  // F3 and F5
  EXPECT_EQ(Writes(), 0);
}

TEST_F(FlagCommandsTest, GlobalFlagsAreSetClearedAndWrittenToTheSystemData) {
  // Global flags 0..9 start set so the zero-valued FLAGSET visibly clears them; unlike V and S,
  // kind E does act on a zero value.
  for (int i = 0; i < 10; ++i) SetGlobalFlag(i);
  Run(
      [](ScriptAssembler& s) {
        s.Record(kOpFlagSet, FlagSet(kE, 0, 9, 0));
        s.Record(kOpFlagSet, FlagSet(kE, 5, 9, 1));
        s.Record(kOpFlagSet, FlagSet(kE, 7, 7, 0));
        s.Record(kOpFlagSet2, FlagSet2(kE, 20, {1, 0, 1}));
        // The reversed range 9..8 sets nothing, yet it still counts as one of the five writes.
        s.Record(kOpFlagSet, FlagSet(kE, 9, 8, 1));
      },
      5);
  std::vector<int> set;
  for (int i = 0; i < 30; ++i) {
    if (TestGlobalFlag(i)) set.push_back(i);
  }
  // Traced: 0..9 cleared, 5..9 set, 7 cleared again, then 20 and 22 set by FLAGSET2's 1, 0, 1.
  EXPECT_EQ(set, (std::vector<int>{5, 6, 8, 9, 20, 22}));
  EXPECT_EQ(Writes(), 5) << "an empty range still writes";
}

TEST_F(FlagCommandsTest, IndexesPastTheStoreAreDroppedWithOneReport) {
  gVarB[0] = 3;
  auto reports = Run(
      [](ScriptAssembler& s) {
        // V's store ends at 9999, so 9998 and 9999 are written and 10000..10005 is reported.
        s.Record(kOpFlagSet, FlagSet(kV, 9998, 10005, 1));
        // The word -1 is read as 65535, which is past the store, so the report shows 65535..65535.
        s.Record(kOpFlagSet, FlagSet(kV, -1, -1, 1));
        s.Record(kOpFlagSet2, FlagSet2(kS, 999, {1, 2, 3}));
        // Global flags end at 999: 998 and 999 are set and 1000..1005 is reported.
        s.Record(kOpFlagSet, FlagSet(kE, 998, 1005, 1));
        // A last index of -1 becomes 65535, so every F flag up to 9999 is set (byte 1249 is 0xFF)
        // and 10000..65535 is reported.
        s.Record(kOpFlagSet, FlagSet(kF, 0, -1, 1));
        // Kind 9 is none of the four kinds, and the expected list holds no sixth entry for it.
        s.Record(kOpFlagSet, FlagSet(9, 0, 5, 1));
      },
      6);
  EXPECT_EQ(reports, (std::vector<std::string>{
                         PastStore("FLAGSET", 10000, 10005), PastStore("FLAGSET", 65535, 65535),
                         PastStore("FLAGSET2", 1000, 1001), PastStore("FLAGSET", 1000, 1005),
                         PastStore("FLAGSET", 10000, 65535)}));
  EXPECT_EQ(gVarV[9998], 1);
  EXPECT_EQ(gVarV[9999], 1);
  EXPECT_EQ(gVarB[0], 3) << "V10000 is not B0";
  EXPECT_EQ(gSystemVariables[999], 1);
  EXPECT_EQ(TestGlobalFlag(998), 1);
  EXPECT_EQ(TestGlobalFlag(999), 1);
  EXPECT_EQ(gGameFlags[1249], 0xFF);
  // Only the kind E record writes, and only once, although part of its range was dropped.
  EXPECT_EQ(Writes(), 1);
}

TEST_F(FlagCommandsTest, ReadFlagsOfARangeWithinTheReadFlags) {
  Run(
      [](ScriptAssembler& s) {
        // READFLAG operands: byte 1 sets and 0 clears, followed by dword first and last indexes.
        s.Record(kOpReadFlag, Operands().B(1).D(100).D(199));
        s.Record(kOpReadFlag, Operands().B(0).D(150).D(150));
        // A negative start is clipped to 0, so flags 0..3 are set; an end of INT_MAX is clipped to
        // the last read flag.
        s.Record(kOpReadFlag, Operands().B(1).D(-5).D(3));
        s.Record(kOpReadFlag, Operands().B(1).D(524280).D(INT_MAX));
        // A reversed range sets nothing, but as the count of 5 shows, every READFLAG writes the
        // system data.
        s.Record(kOpReadFlag, Operands().B(1).D(INT_MAX).D(INT_MIN));
      },
      5);
  std::vector<int> set;
  for (int i = 0; i < kReadFlagCount; ++i) {
    if (TestReadFlag(i)) set.push_back(i);
  }
  std::vector<int> expected;
  for (int i = 0; i <= 3; ++i) expected.push_back(i);
  for (int i = 100; i <= 199; ++i) {
    if (i != 150) expected.push_back(i);
  }
  for (int i = 524280; i < kReadFlagCount; ++i) expected.push_back(i);
  EXPECT_EQ(set, expected);
  EXPECT_EQ(Writes(), 5);
}

TEST_F(FlagCommandsTest, SeenFlagsBetweenTwoPicturesOfTheMasterList) {
  SetSeenFlag(0);
  Run(
      [](ScriptAssembler& s) {
        auto range = [&s](int set, const char* first, const char* last) {
          // SEENFLAG operands: the set byte, then the two picture names as string words looked up
          // in the master list.
          return Operands().B(set).W(s.String(first)).W(s.String(last));
        };
        s.Record(kOpSeenFlag, range(1, "CG_B", "CG_D"));
        s.Record(kOpSeenFlag, range(0, "CG_C", "CG_C"));
        s.Record(kOpSeenFlag, range(0, "CG_A", "NOT_THERE"));
        s.Record(kOpSeenFlag, range(0, "CG_D", "CG_A"));
      },
      4);
  // Bit 0 was preset, CG_B..CG_D set bits 1..3 and CG_C then cleared bit 2, leaving 0b1011.
  EXPECT_EQ(gSeenFlags[0], 0b1011);
  EXPECT_EQ(Writes(), 2) << "a missing name or a reversed range writes nothing";
}

}  // namespace
