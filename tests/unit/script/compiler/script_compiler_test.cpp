/*
 * Compiles whole script sources through the CompilerTest fixture and checks the exact code bytes,
 * string table and reports each one yields. Expected code is built from Rec records (little-endian
 * line, one-byte body length, body) joined by Cat. Offsets inside bodies are byte positions within
 * that same code. Table cases cover text lines, waits, speakers, options, blocks and rule files.
 * The single tests cover nesting, label, option and size limits, the line each report lands on,
 * the .CMP layout from WriteCompiledScript read back by ParseCompiledScript, and which sources
 * CompileScriptFile accepts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../compiler_fixture.h"
#include "script/compiled_script.h"
#include "script/compiler/compile_warnings.h"
#include "script/compiler/compiled_script_writer.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These are the bytes compiled where an option or a @LOOP has no condition written; every such
// case in the tables appends them.
const Bytes kTrue{0x00, 0x00, 0xF5, 0x00, 0x00, 0xFF};

struct LineCase {
  const char* name;
  const char* source;
  // Written to gConfig[51] before compiling. With 0 a 【name】 line stays text. With 1 it becomes a
  // record starting with 13 whose string is the name alone. With 2 it is the same record, keeping
  // the whole line as its string.
  int cell51;
  // Written to gConfig[93]. With 1, the wait record after a text line becomes {0}. With 2 it does
  // too, and an empty line after text yields the {4} record, numbered as that empty line.
  int cell93;
  // Records carry the 0-based source line. The {4} wait after a text line carries the next line's
  // number. Every compilation ends with a {31} record and a closing 0 byte.
  Bytes code;
  // Equal texts share one index, compared byte for byte: "Hello", "HELLO", "Hello" store two
  // strings, and the third text record reuses index 0.
  std::vector<std::string> strings;
  size_t reports = 0;
};

// IfBlock shows how offsets are traced. The @IF record is 3 + 7 = 10 bytes and each brace record
// 7, so the open brace points at 24, just past its closing brace, and the closing brace at 17,
// just past the open one. A @LOOP's closing brace points back at 0, the loop record itself. A
// choice record gives its option count, each option's offset, then the closing brace's offset. A
// brace record's second byte is 1 after @IF, 2 after @LOOP, else 0.
const LineCase kLineCases[] = {
    {"WaitAfterEachTextLine",
     "Hello\nWorld",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}), Rec(1, {4}), Rec(1, {1, 1, 0}), Rec(2, {4}), Rec(2, {31}), {0}}),
     {"Hello", "World"}},
    {"BackslashSuppressesTheWait",
     "Hello\\\nWorld",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}), Rec(1, {1, 1, 0}), Rec(2, {4}), Rec(2, {31}), {0}}),
     {"Hello", "World"}},
    {"FullWidthYenSuppressesTheWait",
     "Hello￥\nWorld",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}), Rec(1, {1, 1, 0}), Rec(2, {4}), Rec(2, {31}), {0}}),
     {"Hello", "World"}},
    {"Cell93MakesTheWaitANoOp",
     "Hello\nWorld",
     0,
     1,
     Cat({Rec(0, {1, 0, 0}), Rec(1, {0}), Rec(1, {1, 1, 0}), Rec(2, {0}), Rec(2, {31}), {0}}),
     {"Hello", "World"}},
    {"Cell93Is2EmptyLineAfterTextIsThePageWait",
     "Hello\n\nWorld",
     0,
     2,
     Cat({Rec(0, {1, 0, 0}),
          Rec(1, {0}),
          Rec(1, {4}),
          Rec(2, {1, 1, 0}),
          Rec(3, {0}),
          Rec(3, {31}),
          {0}}),
     {"Hello", "World"}},
    {"TrailByteBackslashIsNoMarker",
     "ソ\nX\\",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}), Rec(1, {4}), Rec(1, {1, 1, 0}), Rec(2, {31}), {0}}),
     {"ソ", "X"}},
    {"SelectAfterTextDropsTheWait",
     "Hello\n@SELECT\n{\n<A\n}",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}),
          Rec(1, {0}),
          Rec(1, {33, 0xFF, 0xFF, 1, 28, 0, 40, 0}),
          Rec(2, {8, 0, 47, 0}),
          Rec(3, Cat({{10, 1, 0}, kTrue})),
          Rec(4, {9, 0, 28, 0}),
          Rec(5, {31}),
          {0}}),
     {"Hello", "A"}},
    {"SelectAfterAnEmptyLineClearsThatLine",
     "Hello\n\n@SELECT V5\n{\n}",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}),
          Rec(1, {4}),
          Rec(1, {0}),
          Rec(2, {33, 5, 0, 0, 30, 0}),
          Rec(3, {8, 0, 37, 0}),
          Rec(4, {9, 0, 30, 0}),
          Rec(5, {31}),
          {0}}),
     {"Hello"}},
    {"Comments",
     ";comment\n// note\ntext ;; note",
     0,
     0,
     Cat({Rec(0, {2, 0xFF, 0xFF}), Rec(1, {3}), Rec(2, {1, 0, 0}), Rec(3, {4}), Rec(3, {31}), {0}}),
     {"text "}},
    {"SpeakerCell51Is0StaysText",
     "【太郎】こんにちは",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}), Rec(1, {4}), Rec(1, {31}), {0}}),
     {"【太郎】こんにちは"}},
    {"SpeakerCell51Is1TakesTheName",
     "【太郎】こんにちは",
     1,
     0,
     Cat({Rec(0, {13, 0, 0}), Rec(1, {31}), {0}}),
     {"太郎"}},
    {"SpeakerCell51Is2KeepsTheLine",
     "【太郎】こんにちは",
     2,
     0,
     Cat({Rec(0, {13, 0, 0}), Rec(1, {31}), {0}}),
     {"【太郎】こんにちは"}},
    {"PlayerSpeakers",
     ">$1\n>＄２\n>Bob",
     0,
     0,
     Cat({Rec(0, {12, 1}), Rec(1, {12, 2}), Rec(2, {13, 0, 0}), Rec(3, {31}), {0}}),
     {"BOB"}},
    {"Options",
     "<(V1=1)Go left\n<Go right\n●Go up\n<(V2=1)",
     0,
     0,
     Cat({Rec(0, {10, 0, 0, 0, 1, 0xF5, 0xEB, 1, 0xFF}),
          Rec(1, Cat({{10, 1, 0}, kTrue})),
          Rec(2, Cat({{10, 2, 0}, kTrue})),
          Rec(3, {10, 0xFF, 0xFF, 0, 2, 0xF5, 0xEB, 1, 0xFF}),
          Rec(4, {31}),
          {0}}),
     {"Go left", "Go right", "Go up"},
     4},  // no choice line lists them
    {"LocalMacroCannotBeRedefined",
     "#HERO\tTaro\n#HERO\tJiro",
     0,
     0,
     Cat({Rec(0, {2, 0, 0}), Rec(1, {1, 1, 0}), Rec(2, {4}), Rec(2, {31}), {0}}),
     {"#HERO\tTARO", "Taro\tJiro"}},
    {"AssignmentEqualsLineAndPageWait",
     "!V1=2\n=\n\\",
     0,
     0,
     Cat({Rec(0, {6, 0, 1, 0xF5, 0xEB, 2, 0xFF}), Rec(1, {5}), Rec(2, {4}), Rec(3, {31}), {0}}),
     {}},
    {"IfBlock",
     "@IF V1=1\n{\n}",
     0,
     0,
     Cat({Rec(0, {29, 0, 1, 0xF5, 0xEB, 1, 0xFF}),
          Rec(1, {8, 1, 24, 0}),
          Rec(2, {9, 1, 17, 0}),
          Rec(3, {31}),
          {0}}),
     {}},
    {"LoopBlockJumpsBackToTheLoop",
     "@LOOP\n{\n}",
     0,
     0,
     Cat({Rec(0, Cat({{41}, kTrue})),
          Rec(1, {8, 2, 24, 0}),
          Rec(2, {9, 2, 0, 0}),
          Rec(3, {31}),
          {0}}),
     {}},
    {"BlockTypeIsResetWhenABlockOpens",
     "{\n@LOOP\n{\n}\n}\n{\n{\n}\n}",
     0,
     0,
     Cat({Rec(0, {8, 0, 38, 0}),
          Rec(1, Cat({{41}, kTrue})),
          Rec(2, {8, 2, 31, 0}),
          Rec(3, {9, 2, 7, 0}),
          Rec(4, {9, 0, 7, 0}),
          Rec(5, {8, 0, 66, 0}),
          Rec(6, {8, 0, 59, 0}),
          Rec(7, {9, 0, 52, 0}),
          Rec(8, {9, 0, 45, 0}),
          Rec(9, {31}),
          {0}}),
     {}},
    {"ABlockAfterAFinishedLoopIsPlain",
     "@LOOP\n{\n}\n{\n}",
     0,
     0,
     Cat({Rec(0, Cat({{41}, kTrue})),
          Rec(1, {8, 2, 24, 0}),
          Rec(2, {9, 2, 0, 0}),
          Rec(3, {8, 0, 38, 0}),
          Rec(4, {9, 0, 31, 0}),
          Rec(5, {31}),
          {0}}),
     {}},
    {"ABlockAfterALoopsSingleLineIsPlain",
     "@LOOP\n!V1=1\n{\n}",
     0,
     0,
     Cat({Rec(0, Cat({{41}, kTrue})),
          Rec(1, {6, 0, 1, 0xF5, 0xEB, 1, 0xFF}),
          Rec(2, {8, 0, 34, 0}),
          Rec(3, {9, 0, 27, 0}),
          Rec(4, {31}),
          {0}}),
     {}},
    {"OptionsIndentedWithBlanksAreListed",
     "@SELECT\n  {\n  <A\n \t●B\n  }",
     0,
     0,
     Cat({Rec(0, {33, 0xFF, 0xFF, 2, 20, 0, 32, 0, 44, 0}),
          Rec(1, {8, 0, 51, 0}),
          Rec(2, Cat({{10, 0, 0}, kTrue})),
          Rec(3, Cat({{10, 1, 0}, kTrue})),
          Rec(4, {9, 0, 20, 0}),
          Rec(5, {31}),
          {0}}),
     {"A", "B"}},
    {"IfWithACommandGivesTwoRecords",
     "@IF V1=1 @CV VOICE01\n@IF V1=1 !V2=5",
     0,
     0,
     Cat({Rec(0, {29, 0, 1, 0xF5, 0xEB, 1, 0xFF}),
          Rec(0, {20, 0, 0}),
          Rec(1, {29, 0, 1, 0xF5, 0xEB, 1, 0xFF}),
          Rec(1, {6, 0, 2, 0xF5, 0xEB, 5, 0xFF}),
          Rec(2, {31}),
          {0}}),
     {"VOICE01"}},
    {"TextsDifferingInCaseStayApart",
     "Hello\\\nHELLO\\\nHello\\",
     0,
     0,
     Cat({Rec(0, {1, 0, 0}), Rec(1, {1, 1, 0}), Rec(2, {1, 0, 0}), Rec(3, {31}), {0}}),
     {"Hello", "HELLO"}},
    {"RuleEtcKeepsLinesAsStrings",
     "#RULE_ETC\nKEY,1,2\nkey ;; x\n;note\n\n\tA\tB",
     0,
     0,
     {0},
     {"#RULE_ETC", "KEY,1,2", "KEY ", "AB"}},
    {"RuleSprDropsItsMarker", "#RULE_SPR\na,1", 0, 0, {0}, {"A,1"}},
    {"RuleSpr2KeepsItsMarker", "#RULE_SPR2\na,1", 0, 0, {0}, {"#RULE_SPR2", "A,1"}},
    {"RuleDicKeepsEmptyLines", "#RULE_DIC\na\n\nb", 0, 0, {0}, {"#RULE_DIC", "A", "", "B"}},
};

// Both cells are set and reports cleared for each case, so neither cell values nor report counts
// carry into the next case.
TEST_F(CompilerTest, LinesCompileToTheseBytes) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    gConfig[51] = c.cell51;
    gConfig[93] = c.cell93;
    reports.clear();
    EXPECT_EQ(Compile(c.source), c.code);
    EXPECT_EQ(Strings(), c.strings);
    EXPECT_EQ(reports.size(), c.reports);
  }
}

TEST_F(CompilerTest, GlobalMacrosComeFromTheDefinitionsFromTheirSecondLine) {
  // #SKIP, on the file's first line, is not taken as a macro. #HI expands, and so does the #HERO
  // inside it, although #HERO is defined on a later line.
  definitions = "#SKIP\tno\n#HI\tHello #HERO\n#HERO\tTaro\n";
  dir.Write("_DEF.S", definitions);
  Compile("#HI #SKIP");
  EXPECT_THAT(Strings(), ElementsAre("Hello Taro #SKIP"));
}

TEST_F(CompilerTest, ChoiceLinesPointAtTheirOptionsAndTheClosingBrace) {
  Bytes code = Compile("@CJMP\n{\n<A\n{\n<Inner\n}\n\t<B\n}\n@CLICKMAP map1\n{\n}\n@SWITCH\n{\n}");
  // @CJMP's 13-byte record plus the 7-byte open brace put option A at 20. After A's 12 bytes the
  // inner block runs from 32 to 58, so B sits at 58 and the outer closing brace at 70. @CLICKMAP
  // and @SWITCH point at their closing braces, 93 and 114.
  EXPECT_EQ(code, Cat({Rec(0, {52, 0x0E, 0xCF, 2, 20, 0, 58, 0, 70, 0}),
                       Rec(1, {8, 0, 77, 0}),
                       Rec(2, Cat({{10, 0, 0}, kTrue})),
                       Rec(3, {8, 0, 58, 0}),
                       Rec(4, Cat({{10, 1, 0}, kTrue})),
                       Rec(5, {9, 0, 39, 0}),
                       Rec(6, Cat({{10, 2, 0}, kTrue})),
                       Rec(7, {9, 0, 20, 0}),
                       Rec(8, {34, 3, 0, 0, 93, 0}),
                       Rec(9, {8, 0, 100, 0}),
                       Rec(10, {9, 0, 93, 0}),
                       Rec(11, {42, 0, 114, 0}),
                       Rec(12, {8, 0, 121, 0}),
                       Rec(13, {9, 0, 114, 0}),
                       Rec(14, {31}),
                       {0}}));
  // Strings follow source order, and @CLICKMAP's argument is stored upper-cased.
  EXPECT_THAT(Strings(), ElementsAre("A", "Inner", "B", "MAP1"));
  // The inner block has no choice line of its own.
  EXPECT_THAT(reports, ElementsAre("選択肢がどの選択にも入っていない: <Inner"));
}

TEST_F(CompilerTest, NineBlocksNestAndTheTenthIsReported) {
  std::string source;
  for (int i = 0; i < 10; ++i) source += "{\n";
  for (int i = 0; i < 9; ++i) source += "}\n";
  Bytes code = Compile(source);
  EXPECT_THAT(reports, ElementsAre("ブロックネストが10段を超えた。{"));
  // Each open record is 3 + 4 = 7 bytes, so the tenth starts at 9 * 7 = 63 and is compiled as the
  // no-op {0}.
  EXPECT_EQ(Slice(code, 9 * 7, 4), Rec(9, {0}));
}

struct ReportCase {
  const char* name;
  const char* source;
  // Source line (0-based), text; a warning's text starts "warning: ".
  std::vector<std::pair<int, std::string>> reports;
};

TEST_F(CompilerTest, FaultsAreReportedOnTheirLine) {
  const ReportCase cases[] = {
      {"unbalanced braces, the open one named by the file's last line",
       "}\nText\n{\nMore",
       {{0, "ブロック { } がおかしい。}"}, {3, "ブロック { } がおかしい。More"}}},
      {"!= is no comparison",
       "@IF V1!=14 @JMP X",
       {{0, "warning: 「!=」は比較にならない。「<>」と書く: V1!=14@JMPX"}}},
      {"IF without a comparison", "Text\n@IF V1", {{1, "warning: 比較のない条件: V1"}}},
      {"LOOP with a clause without one",
       "@LOOP V1=1&V2\n{\n}",
       {{0, "warning: 比較のない条件: V1=1&V2"}}},
      {"an option's condition without one",
       "@SELECT\n{\n<(V1)A\n}",
       {{2, "warning: 比較のない条件: V1)A"}}},
      {"an option no choice lists",
       "Text\n<Stray",
       {{1, "選択肢がどの選択にも入っていない: <Stray"}}},
      {"an option of a plain block inside a choice",
       "@SELECT\n{\n<A\n{\n●Inner\n}\n}",
       {{4, "選択肢がどの選択にも入っていない: <Inner"}}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, std::string>> seen;
    // The hook stores gCompilerState.source_line at the moment of each report and prefixes kind 3
    // texts, so each pair is the line the compiler stood on and the converted text.
    SetScriptErrorHook([&seen](int kind, std::string_view text) {
      seen.emplace_back(
          gCompilerState.source_line,
          (kind == 3 ? "warning: " : "") + SjisToUtf8(text).value_or(std::string(text)));
    });
    Compile(c.source);
    EXPECT_EQ(seen, c.reports);
  }
}

TEST_F(CompilerTest, LabelsDuplicatesAndThe257th) {
  std::string source = ":A\n:a\n";
  // A and a count as one label. With A and L1 to L255 the table holds 256, so L256, the 257th, is
  // reported.
  for (int i = 1; i < 257; ++i) source += ":L" + std::to_string(i) + "\n";
  Bytes code = Compile(source);
  EXPECT_THAT(reports, ElementsAre("重複定義a", "ラベル数が256超L256"));
  EXPECT_EQ(gCompilerState.label_names.size(), 256u);
  // Each label record is 3 + 2 = 5 bytes, and the duplicate still gets one.
  EXPECT_EQ(Slice(code, 0, 10), Cat({Rec(0, {7, 0}), Rec(1, {7, 0})}));
  // Label 0 keeps 5, just past the first :A record, not 10 where the duplicate ends, so the first
  // definition stands.
  EXPECT_EQ(gCompilerState.label_offsets[0], 5);
  EXPECT_EQ(Slice(code, -9, 9), Cat({Rec(257, {0}), Rec(258, {31}), {0}}));
}

TEST_F(CompilerTest, AnOverlongBodyBecomesANoOp) {
  std::string source = "@FLAGSET2 V,1";
  // The 126 extra ",1" pairs add 252 characters. The whole command is reported and compiled as
  // {0}, not cut short.
  for (int i = 0; i < 126; ++i) source += ",1";
  Bytes code = Compile(source);
  EXPECT_THAT(reports, ElementsAre("コマンドが長すぎる"));
  EXPECT_EQ(code, Cat({Rec(0, {0}), Rec(1, {31}), {0}}));
}

TEST_F(CompilerTest, CodeBeyondTheCapacityIsDroppedAndTheScriptStillLoads) {
  std::string source;
  // Each "Line" compiles to a 6-byte text record and a 4-byte wait, so 7000 lines would need 70000
  // bytes. The code instead stays within 60000 and still ends in the 0 byte.
  for (int i = 0; i < 7000; ++i) source += "Line\n";
  Bytes code = Compile(source);
  EXPECT_THAT(reports, ElementsAre("コードが60000バイトを超えた"));
  EXPECT_LE(code.size(), 60000u);
  EXPECT_EQ(Slice(code, -1, 1), Bytes{0});
  // Written out with the compilation's strings, the cut code still parses as a script.
  EXPECT_TRUE(
      ParseCompiledScript(WriteCompiledScript({code, gCompilerState.strings, {}, 7000, {}})));
}

TEST_F(CompilerTest, TooManyOptionsAreReportedAndTheChoiceDoesNothing) {
  std::string source = "@SELECT\n{\n";
  // 31 options is one past the 30 the report names, so the @SELECT record becomes {0} and the
  // choice does nothing.
  for (int i = 0; i < 31; ++i) source += "<O\n";
  source += "}";
  Bytes code = Compile(source);
  EXPECT_THAT(reports, ElementsAre("選択肢が30を超えた@SELECT"));
  EXPECT_EQ(Slice(code, 0, 4), Rec(0, {0}));
}

TEST_F(CompilerTest, ACompiledFileHasTheEngineLayout) {
  dir.Write("S1.S", Sjis(":START\nHello\n"));
  AddScriptSource((dir.Path() / "S1.S").string());
  // The source is dated an hour back so the S1.CMP written below is newer, which the final check
  // needs.
  std::filesystem::last_write_time(
      dir.Path() / "S1.S", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // Lower-case "s1" still finds the S1.S source listed above.
  ASSERT_EQ(CompileScriptFile("s1", kCompileAlways), 0);
  std::ifstream file(dir.Path() / "S1.CMP", std::ios::binary);
  Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Bytes code = Cat({Rec(0, {7, 0}), Rec(1, {1, 0, 0}), Rec(2, {4}), Rec(2, {31}), {0}});
  // The first little-endian word counts every byte after the 16-byte header: the code, 2 for the
  // one label offset, and 6 each for "Hello" and "START" with their 0 bytes. The second word is
  // the code size. The {5,0} after the code is START's offset, just past its 5-byte label record.
  Bytes expected = Cat({{static_cast<uint8_t>(code.size() + 2 + 6 + 6), 0, 0, 0,
                         static_cast<uint8_t>(code.size()), 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0},
                        code,
                        {5, 0},
                        {'H', 'e', 'l', 'l', 'o', 0, 'S', 'T', 'A', 'R', 'T', 0}});
  EXPECT_EQ(bytes, expected);
  // With the compiled file newer than its source, kCompileWhenOlder returns 1.
  EXPECT_EQ(CompileScriptFile("S1", kCompileWhenOlder), 1);  // the compiled file is newer
}

// A rule source's record ends, past the bytes its header counts, with the source line of each
// string, which the loader reads back; the dropped comment and empty lines count.
TEST_F(CompilerTest, ARuleFileRecordEndsWithTheSourceLineOfEachString) {
  dir.Write("R1.S", Sjis("#RULE_ETC\n// keys\nKEY,1,2\n\n;note\nkey ;; x\n"));
  AddScriptSource((dir.Path() / "R1.S").string());
  ASSERT_EQ(CompileScriptFile("R1", kCompileAlways), 0);
  std::ifstream file(dir.Path() / "R1.CMP", std::ios::binary);
  Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The code is the single 0 byte. The three strings hold 9 + 7 + 4 = 20 bytes, and with a 0 after
  // each they take 23, the joined text's 22 plus 1, so counted is 16 + 1 + 23 = 40.
  const size_t counted = 16 + 1 + std::string("#RULE_ETC KEY,1,2 KEY ").size() + 1;
  ASSERT_EQ(bytes.size(), counted + 3 * 4);
  EXPECT_EQ(bytes[0], counted - 16) << "the header counts the strings, not the lines";
  EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(counted), bytes.end()),
            (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0}));
  std::optional<CompiledScriptView> script = ParseCompiledScript(bytes);
  ASSERT_TRUE(script.has_value());
  EXPECT_THAT(script->strings, ElementsAre("#RULE_ETC", "KEY,1,2", "KEY "));
  EXPECT_THAT(script->string_lines, ElementsAre(0, 2, 5));
  // Trailing bytes that are not a line for each string are no lines.
  bytes.pop_back();
  EXPECT_THAT(ParseCompiledScript(bytes)->string_lines, IsEmpty());
}

// A definition field that starts with a number beyond 32 bits is warned about on its line, and
// the line is stored as written; numbers that fit, and a dictionary's texts, pass unwarned.
TEST_F(CompilerTest, DefinitionNumbersBeyond32BitsAreWarnedAbout) {
  // "-2147483649" lies one below the 32-bit minimum and "$100000000" has nine hex digits, so both
  // warn. 2147483647, -2147483648 and $FFFFFFFF fit. CG99999999999 does not start with a number,
  // and dictionary texts are not checked.
  const struct {
    const char* source;
    std::vector<std::pair<int, std::string>> warnings;
  } cases[] = {
      {"#RULE_ETC\nHP,99999999999\n", {{1, "\"99999999999\" does not fit in 32 bits"}}},
      {"#RULE_VIEWER\n// sizes\nTHM_SIZE:10,-2147483649PX,$100000000",
       {{2, "\"-2147483649\" does not fit in 32 bits"},
        {2, "\"$100000000\" does not fit in 32 bits"}}},
      {"#RULE_SPR\nFACE:N,FN,2147483647,-2147483648\nX:$FFFFFFFF,CG99999999999,12PX", {}},
      {"#RULE_DIC\n99999999999", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<std::pair<int, std::string>> warnings;
    SetScriptErrorHook([&warnings](int kind, std::string_view text) {
      // Only warnings may arrive here, and their texts are compared as raw bytes, with no UTF-8
      // conversion.
      EXPECT_EQ(kind, kCompileWarningKind);
      warnings.emplace_back(gCompilerState.source_line, text);
    });
    Compile(c.source);
    EXPECT_EQ(warnings, c.warnings);
  }
  // Strings() shows only the last compilation, the dictionary, whose number is kept as written.
  EXPECT_THAT(Strings(), ElementsAre("#RULE_DIC", "99999999999"));
}

TEST_F(CompilerTest, UnlistedSourcesAreRefused) {
  // NOPE was never added with AddScriptSource, so both entry points return 1.
  EXPECT_EQ(CompileScriptSource("NOPE"), 1);
  EXPECT_EQ(CompileScriptFile("NOPE", kCompileAlways), 1);
}

TEST(ScriptCompilerWithoutDefinitions, TheFirstCompilationNeedsDef) {
  TempDir dir;
  // This source list has no _DEF.S. The first compilation of A returns 1 and a second one returns
  // 0.
  AddScriptSource(dir.Write("A.S", std::string("x")).string());
  EXPECT_EQ(CompileScriptSource("A"), 1);
  EXPECT_EQ(CompileScriptSource("A"), 0);
}

TEST(CompiledScriptPath, DropsTheLastCharacterAndAddsCmp) {
  // Only the final character is dropped: the trailing "S" becomes "CMP".
  EXPECT_EQ(CompiledScriptPath("dir/SCR01.S"), "dir/SCR01.CMP");
}

}  // namespace
