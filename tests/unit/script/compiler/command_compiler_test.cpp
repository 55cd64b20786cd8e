#include "script/compiler/command_compiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../compiler_fixture.h"
#include "script/compiler/compile_warnings.h"
#include "script/compiler/keyword_table.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// body starts with the record's opcode byte; strings is the whole string table after the line
// compiles, in order.
struct KeywordCase {
  const char* line;
  Bytes body;  // of the line's last record
  std::vector<std::string> strings;
};

// One case per keyword row, in table order, then the rows' special forms.
const KeywordCase kKeywordCases[] = {
    {"@BG FOREST,2000", {16, 147, 0, 0}, {"FOREST"}},
    {"@GRA PIC", {16, 1, 0, 0}, {"PIC"}},
    {"@BGKEEP PIC,3", {17, 3, 0, 0}, {"PIC"}},
    {"@SPR A,,B,3", {18, 3, 3, 0, 0, 0xFF, 0xFF, 1, 0}, {"A", "B"}},
    {"@CLRS 500", {19, 132}, {}},
    {"@CLRB", {19, 1}, {}},
    {"@CV Voice01", {20, 0, 0}, {"VOICE01"}},
    {"@SE SE01,2", {21, 0, 0}, {"SE01"}},
    {"@SELOOP LP,3", {22, 0, 0, 3}, {"LP"}},
    {"@SEOFF 2", {23, 2}, {}},
    {"@XFADE 1", {24}, {}},
    {"@MUSIC 300", {25, 0x2C, 0x01}, {}},
    {"@JMP SCR01:LABEL", {26, 0, 0, 0}, {"SCR01:LABEL"}},
    {"@CHAIN SCR02", {26, 1, 0, 0}, {"SCR02"}},
    {"@CALL SUB", {27, 0, 0}, {"SUB"}},
    {"@GO LBL", {28, 0, 0}, {"LBL"}},
    {"@IF V1=1", {29, 0, 1, 0xF5, 0xEB, 1, 0xFF}, {}},
    {"@ELSE", {30}, {}},
    {"@END", {31}, {}},
    {"@RETURN", {31}, {}},
    {"@STOP", {32}, {}},
    {"@SHAKE 1,300,-2", {35, 1, 0x2C, 1, 0xFE, 0xFF}, {}},
    {"@WIN_OPEN 500", {36, 0xF4, 1}, {}},
    {"@WIN_CLOSE 5", {37, 5, 0}, {}},
    {"@SLEEP 1000", {38, 0xE8, 3}, {}},
    {"@UNTIL BGZ", {39, 3}, {}},
    {"@GAMEINIT", {40}, {}},
    {"@LOOP V2<3", {41, 0, 2, 0xF9, 0xEB, 3, 0xFF}, {}},
    {"@BRING SLOW,100,120", {43, 2, 2, 100, 120}, {}},
    {"@TITLE Main", {44, 0, 0}, {"MAIN"}},
    {"@SAVECTRL 1", {45, 1}, {}},
    {"@MASK M1", {46, 0, 0}, {"M1"}},
    {"@MAP M", {47, 0, 0}, {"M"}},
    {"@DBG_MODE 1", {48, 1}, {}},
    {"@GAMECLR", {49}, {}},
    {"@EXITGAME", {50}, {}},
    {"@LOAD 3", {51, 3}, {}},
    {"@IF V1=1 @CJMP", {0}, {}},
    {"@SETNAME Taro,1", {53, 0, 0, 1}, {"TARO"}},
    {"@CONFIG", {54}, {}},
    {"@VIEWER 2", {55, 2}, {}},
    {"@OVR ,3", {56, 3, 0xFF, 0xFF}, {}},
    {"@WATCH 1,V5", {57, 1, 5, 0}, {}},
    {"@OBJ_SET 1,PIC,10,20,3", {59, 1, 0, 0, 10, 0, 20, 0, 3}, {"PIC"}},
    {"@OBJ_DEL -1", {60, 255}, {}},
    {"@OBJ_IN 1,2,3,4,5", {61, 0, 1, 2, 0, 3, 0, 4, 0, 5, 0}, {}},
    {"@OBJ_OUT 1", {61, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
    {"@OBJ_MOV 2,1", {61, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0}, {}},
    {"@ANIM A1", {65, 0, 0}, {"A1"}},
    {"@MAINTENANCE 3", {66, 3}, {}},
    {"@BREAK", {67}, {}},
    {"@MAKE_MASK 2", {68, 2}, {}},
    {"@TW_SET 1", {69, 1}, {}},
    {"@WEB AbC/dE f", {70, 0, 0}, {"AbC/dEf"}},
    {"@FACE F1,500", {71, 132, 0, 0}, {"F1"}},
    {"@VSYNC", {72}, {}},
    {"@OBJ V1,2", {73, 3, 1, 0, 0x3E, 0xD7, 0xFF, 0xFF}, {}},
    {"@SPECIAL 4", {74, 4}, {}},
    {"@SCROLL ,2,5", {75, 0, 0, 2, 5}, {""}},
    {"@ROLLMODE 1,0,3000", {76, 1, 0, 0, 0xB8, 0x0B, 40}, {}},
    {"@GRA_ENTRY G", {77, 0, 0}, {"G"}},
    {"@GAMEOVER", {78}, {}},
    {"@UPDATE", {79, 0}, {}},
    {"@IN_SPR 1,2,3", {80, 1, 2, 0, 3, 0, 0, 0}, {}},
    {"@OUT_SPR 1,2,3,4", {81, 1, 2, 0, 3, 0, 4, 0}, {}},
    {"@MOV_SPR 1", {82, 1, 0, 0, 0, 0, 0, 0}, {}},
    {"@CLICK", {83}, {}},
    {"@CLS", {84}, {}},
    {"@POS_SPR 1,2,3,4", {85, 1, 2, 0, 3, 0, 4, 0}, {}},
    {"@MFADE 1000,M01", {86, 0xE8, 3, 0, 0}, {"M01"}},
    {"@CHAR 1,C,10,20", {87, 1, 0, 0, 10, 0, 20, 0}, {"C"}},
    {"@DEL_CHAR -5", {88, 255}, {}},
    {"@MEMCLR", {89}, {}},
    {"@MULTI X", {90, 0, 0}, {"X"}},
    {"@CHG_TW w,1,2,3,4,5,6,7,8,9,10",
     {91, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0},
     {"W"}},
    {"@TW_MODE 2", {92, 2}, {}},
    {"@TRANS_SPR 1,2", {93, 1, 2}, {}},
    {"@ZOOM_SPR 1,2,3", {94, 1, 2, 0, 3, 0}, {}},
    {"@DICT 5", {95, 5, 0}, {}},
    {"@SAVE_THMB T", {96, 0, 0}, {"T"}},
    {"@LPSEFO 100,2", {97, 100, 0, 2}, {}},
    {"@BGZOOM 1,2,3,4", {99, 1, 0, 2, 0, 3, 0, 4, 0}, {}},
    {"@LPSEFI L,100,2", {100, 0, 0, 100, 0, 2}, {"L"}},
    {"@LPSEXF L,100", {101, 0, 0, 100, 0}, {"L"}},
    {"@READFLAG 1,70000,2", {102, 1, 0x70, 0x11, 0x01, 0, 2, 0, 0, 0}, {}},
    {"@SEENFLAG 1,A,B", {103, 1, 0, 0, 1, 0}, {"A", "B"}},
    {"@SET_SPR R,5,6", {104, 3}, {}},
    {"@BG_ANIM !AN,500", {105, 0, 0, 132, 0}, {"AN"}},
    {"@BGCV B", {106, 0, 0}, {"B"}},
    {"@EXIT_KAISO", {107}, {}},
    {"@CALL2 SUB", {108, 0, 0}, {"SUB"}},
    {"@MANPU M,2", {109, 0, 0, 2}, {"M"}},
    {"@SELTREE S", {110, 0, 0}, {"S"}},
    {"@FLAGSET V,1,2,3", {111, 2, 1, 0, 2, 0, 3, 0}, {}},
    {"@FLAGSET2 V,10,1,2,3", {112, 2, 3, 10, 0, 1, 0, 2, 0, 3, 0}, {}},
    {"@FULLOPEN", {113}, {}},
    {"@OBJECT M,1", {109, 0, 0, 1}, {"M"}},
    // Special forms.
    {"@bg forest,2000", {16, 147, 0, 0}, {"FOREST"}},
    {"@BG  FOR EST", {16, 1, 0, 0}, {"FOREST"}},
    {"@SPR A,B,3", {18, 3, 2, 0, 0, 1, 0}, {"A", "B"}},
    {"@SPR", {18, 1, 0}, {}},
    {"@BRING FAST,1,,2", {43, 0, 1, 1}, {}},
    {"@UNTIL CV", {39, 1}, {}},
    {"@UNTIL X", {39, 0}, {}},
    {"@LOOP", {41, 0, 0, 0xF5, 0, 0, 0xFF}, {}},
    {"@WATCH ON", {57, 255}, {}},
    {"@WATCH OFF", {57, 254}, {}},
    {"@FACE F1,X", {71, 1, 0, 0}, {"F1"}},
    {"@FACE", {71, 1, 0xFF, 0xFF}, {}},
    {"@WEB ", {70, 0xFF, 0xFF}, {}},
    {"@OBJ 1,2,3,V4,,V6", {73, 4, 0x3D, 0xD7, 0x3E, 0xD7, 0x3F, 0xD7, 4, 0}, {}},
    {"@SCROLL S,1", {75, 0, 0, 1, 1}, {"S"}},
    {"@ROLLMODE 1,0,3000,7", {76, 1, 0, 0, 0xB8, 0x0B, 7}, {}},
    {"@UPDATE 150", {79, 128}, {}},
    {"@SET_SPR Y,1,,3", {104, 1, 3, 1, 0, 0xFF, 0x7F, 3, 0}, {}},
    {"@SET_SPR 1,2", {104, 0, 2, 1, 0, 2, 0}, {}},
    {"@BG_ANIM AN", {105, 0, 0, 1, 1}, {"AN"}},
    {"@FLAGSET Q,1,2,3", {111, 0, 1, 0, 2, 0, 3, 0}, {}},
    {"@FLAGSET2 E,0,5", {112, 0, 1, 0, 0, 5, 0}, {}},
    {"@GAMEOVER ;; done", {78}, {}},
    {"@CV A // note", {20, 0, 0}, {"A"}},
    {"@JMP S\tCR", {26, 0, 0, 0}, {"SCR"}},
};

// The body of the last record before the END record that "@end" (line 1) adds.
Bytes LastBody(const Bytes& code) {
  Bytes end = Rec(1, {31});
  // The code needs room for at least one 3-byte header before the END record and the closing byte;
  // shorter code yields an empty body, so the comparison fails.
  if (code.size() < end.size() + 4) return {};
  // end_at is where the END record starts, since the closing byte is last and the END record sits
  // just before it.
  size_t end_at = code.size() - 1 - end.size();
  if (Bytes(code.begin() + static_cast<std::ptrdiff_t>(end_at), code.end() - 1) != end) return {};
  // Walk the records from the start to find the one that ends at end_at.
  size_t pos = 0;
  // Stopping once a header would reach end_at keeps code[pos + 2] inside the code, and a record
  // that steps over end_at without landing on it yields an empty body.
  while (pos + 3 <= end_at) {
    size_t next = pos + 3 + code[pos + 2];
    if (next == end_at) {
      return Bytes(code.begin() + static_cast<std::ptrdiff_t>(pos + 3),
                   code.begin() + static_cast<std::ptrdiff_t>(next));
    }
    pos = next;
  }
  return {};
}

TEST_F(CompilerTest, EveryKeywordRowCompilesToItsGolden) {
  for (const KeywordCase& c : kKeywordCases) {
    SCOPED_TRACE(c.line);
    // Multi-byte numbers are stored low byte first, so @MUSIC 300 stores 0x2C, 0x01 and @SHAKE's
    // -2 stores 0xFE, 0xFF. A transition time takes one byte, so @BG's 2000 becomes 147. String
    // operands are upper-cased and stripped of blanks, except under @WEB, which keeps their case.
    EXPECT_EQ(LastBody(Compile(c.line)), c.body);
    EXPECT_EQ(Strings(), c.strings);
  }
  EXPECT_THAT(reports, IsEmpty());
}

// A number its operand cannot hold is warned about with the operand's range, and the bytes stay
// those the compiler makes; the ends of each range pass unwarned.
TEST_F(CompilerTest, NumbersTheirOperandCannotHoldAreWarnedAbout) {
  const struct {
    const char* line;
    Bytes body;
    std::vector<std::string> warnings;
  } cases[] = {
      {"@CLRS 2147483647", {19, 255}, {"\"2147483647\" does not fit (0..12899); stored as 255"}},
      {"@CLRS 12900", {19, 255}, {"\"12900\" does not fit (0..12899); stored as 255"}},
      {"@CLRS -1", {19, 255}, {"\"-1\" does not fit (0..12899); stored as 255"}},
      {"@CLRS 12899", {19, 255}, {}},
      {"@CLRS 0", {19, 0}, {}},
      {"@SPR A,13000", {18, 255, 1, 0, 0}, {"\"13000\" does not fit (0..12899); stored as 255"}},
      {"@SPR A,12899", {18, 255, 1, 0, 0}, {}},
      {"@FACE F,20000", {71, 255, 0, 0}, {"\"20000\" does not fit (0..12899); stored as 255"}},
      {"@BRING 256,255", {43, 1, 2, 0, 255}, {"\"256\" does not fit (0..255); stored as 0"}},
      {"@SET_SPR X,32768,-32768,32767",
       {104, 0, 3, 0x00, 0x80, 0x00, 0x80, 0xFF, 0x7F},
       {"\"32768\" does not fit (-32768..32767); stored as -32768"}},
      {"@FLAGSET2 V,40000,1,70000",
       {112, 2, 2, 0x40, 0x9C, 1, 0, 0x70, 0x11},
       {"\"40000\" does not fit (-32768..32767); stored as -25536",
        "\"70000\" does not fit (-32768..32767); stored as 4464"}},
      {"@WATCH 300,V5", {57, 44, 5, 0}, {"\"300\" does not fit (0..255); stored as 44"}},
      {"@WATCH 255,V5", {57, 255, 5, 0}, {}},
      {"@SCROLL S,256,300",
       {75, 0, 0, 0, 44},
       {"\"256\" does not fit (0..255); stored as 0",
        "\"300\" does not fit (0..255); stored as 44"}},
      {"@SCROLL S,255,255", {75, 0, 0, 255, 255}, {}},
      {"@ROLLMODE 1,0,3000,256",
       {76, 1, 0, 0, 0xB8, 0x0B, 0},
       {"\"256\" does not fit (0..255); stored as 0"}},
      {"@ROLLMODE 1,0,3000,255", {76, 1, 0, 0, 0xB8, 0x0B, 255}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> warnings;
    // The hook is set again for each case so that case's warnings are collected alone, and every
    // report must be of the compile-warning kind.
    SetScriptErrorHook([&warnings](int kind, std::string_view text) {
      EXPECT_EQ(kind, kCompileWarningKind);
      warnings.emplace_back(text);
    });
    // An out-of-range number is stored truncated to the operand's width: 300 in one byte becomes
    // 300 − 256 = 44, and 40000 in two signed bytes becomes 40000 − 65536 = −25536. A transition
    // time instead stores 255 once it is past its range, as −1 also does.
    EXPECT_EQ(LastBody(Compile(c.line)), c.body);
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST(KeywordTable, EveryRowHasAGoldenAndEndsWithAtMostOneBlank) {
  std::set<std::string> covered;
  // Case lines are upper-cased so that a lower-case case still covers its row.
  for (const KeywordCase& c : kKeywordCases) covered.insert(ToUpperAscii(c.line));
  for (const CommandKeyword& row : CommandKeywords()) {
    EXPECT_FALSE(row.keyword.ends_with("  ")) << row.keyword;
    bool found = false;
    for (const std::string& line : covered) {
      // A row counts as covered when "@" followed by its keyword appears anywhere in a case line.
      found = found || line.find("@" + std::string(row.keyword)) != std::string::npos;
    }
    EXPECT_TRUE(found) << row.keyword;
  }
}

TEST_F(CompilerTest, UnknownCommandsKeepTheirLineAsAString) {
  Bytes code = Compile("@BGM 1\n@Bogus\tx");
  // An unknown command is reported upper-cased with its blanks removed, yet the stored string
  // keeps the text after "@" as written. Each such line becomes an opcode-14 record holding the
  // string's two-byte index, 0 for the first and 1 for the second.
  EXPECT_THAT(reports, ElementsAre("Syntax: BGM 1", "Syntax: BOGUSX"));
  EXPECT_EQ(code, Cat({Rec(0, {14, 0, 0}), Rec(1, {14, 1, 0}), Rec(2, {31}), {0}}));
  EXPECT_THAT(Strings(), ElementsAre("BGM 1", "Bogus\tx"));
}

TEST_F(CompilerTest, BgWithoutAPictureIsReportedAndDoesNothing) {
  // Without a picture name, @BG leaves a record with body {0} in its place and reports the bad
  // parameter.
  EXPECT_EQ(Compile("@BG ,3"), Cat({Rec(0, {0}), Rec(1, {31}), {0}}));
  EXPECT_THAT(reports, ElementsAre("パラメータ不正"));
}

TEST_F(CompilerTest, AMalformedScrollSpeedIsReported) {
  // The unreadable third parameter still yields the record that @SCROLL S,1 would give, plus one
  // report naming the parameter upper-cased.
  EXPECT_EQ(Compile("@SCROLL S,1,fast"), Cat({Rec(0, {75, 0, 0, 1, 1}), Rec(1, {31}), {0}}));
  EXPECT_THAT(reports, ElementsAre("パラメータ不正 FAST"));
}

TEST_F(CompilerTest, Cell96OnlyLooksUpHashTexts) {
  // With config cell 96 set, every "#A", whether a @CV operand or a text line, stores 0xFF 0xFF
  // where a string index would go, as @WEB and @FACE do when they have no operand.
  gConfig[96] = 1;
  Bytes code = Compile("@CV #A\n#A\n@CV #A");
  EXPECT_EQ(code, Cat({Rec(0, {20, 0xFF, 0xFF}),
                       Rec(1, {2, 0xFF, 0xFF}),
                       Rec(2, {20, 0xFF, 0xFF}),
                       Rec(3, {31}),
                       {0}}));
}

TEST_F(CompilerTest, ChainedIfsAreBounded) {
  std::string line;
  for (int i = 0; i < 40; ++i) line += "@IF V1=1 ";
  Bytes code = Compile(line + "@END");
  EXPECT_THAT(reports, ElementsAre("IFの連結が多すぎる"));
  Bytes chain;
  // Of the 40 chained IFs, only 33 become IF records; after them the line ends in one record with
  // body {0} in place of the remaining IFs and its @END.
  for (int i = 0; i < 33; ++i) chain = Cat({chain, Rec(0, {29, 0, 1, 0xF5, 0xEB, 1, 0xFF})});
  EXPECT_EQ(code, Cat({chain, Rec(0, {0}), Rec(1, {31}), {0}}));
}

TEST_F(CompilerTest, AWebAddressKeepsTheSlashesAfterItsScheme) {
  struct Case {
    const char* line;
    const char* stored;
  };
  for (Case c : {Case{"@WEB http://a.example/x", "http://a.example/x"},
                 Case{"@WEB HTTPS://a.example/ // shop", "HTTPS://a.example/"},
                 Case{"@WEB https://a.example//x", "https://a.example"},
                 Case{"@IF V1=1 @WEB http://a.example/", "http://a.example/"},
                 Case{"@CV http://a", "HTTP:"}}) {
    SCOPED_TRACE(c.line);
    Compile(c.line);
    EXPECT_THAT(Strings(), ElementsAre(c.stored));
  }
}

TEST(TransitionByte, SmallValuesStayLargeOnesAreHundredsOfMilliseconds) {
  struct Case {
    int32_t t;
    uint8_t byte;
  };
  // Times up to 128 are kept as they are. Above that, the cases fit 128 + t / 100 − 1, so 500
  // gives 132 and 2000 gives 147, reaching 255 for 12800..12899; −1 also gives 255.
  for (Case c : {Case{0, 0}, Case{24, 24}, Case{128, 128}, Case{150, 128}, Case{500, 132},
                 Case{2000, 147}, Case{12899, 255}, Case{12800, 255}, Case{-1, 255}}) {
    EXPECT_EQ(TransitionByte(c.t), c.byte) << c.t;
  }
}

}  // namespace
