/*
 * Unit tests for ExpandSpriteSetDefinitions. It turns a rule file's string table into gSpriteDefs
 * or gBackgroundDefs, and into the prefix and body lists of gNameVariants. A table is a marker
 * line, then PREFIX:, BODY:, FACE:, PARTS: and PARTS2: lines in brace blocks. The tables come
 * either from Table, or from compiling a real rule source with the script compiler. Each expanded
 * definition is a '#' name joined from the keys, followed by one line per part file: the prefix's
 * file stem and the file name, plus any offsets. A fixture hook collects script error reports, so
 * the tests can check that bad rules are reported and skipped while expansion goes on.
 */
#include "core/config/sprite_sets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

// A rule file's string table as a "#RULE_SPR2" source gives it: the marker, then the lines.
Lines Table(std::initializer_list<std::string> lines) {
  Lines table = {"#RULE_SPR2"};
  table.insert(table.end(), lines);
  return table;
}

// The string table the compiler makes of a rule file named `name`.
Lines CompiledRuleFile(const std::string& name, const std::string& source) {
  // The directory is static, so every call writes into one directory. The _DEF source is added
  // only the first time.
  static TempDir dir;
  if (FindScriptSource("_DEF").empty()) AddScriptSource(dir.Write("_DEF.S", "macros\n").string());
  AddScriptSource(dir.Write(name + ".S", source).string());
  // A return of 0 is expected from every compile, and the compiler's string table is returned.
  EXPECT_EQ(CompileScriptSource(name), 0);
  return gCompilerState.strings;
}

class SpriteSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Collects each reported error text, so tests can check both the count and the wording.
    SetScriptErrorHook([this](int, std::string_view text) { reports_.emplace_back(text); });
  }
  // Removes the hook, whose lambda captures this fixture, before the fixture and its reports_
  // vector are destroyed.
  void TearDown() override { SetScriptErrorHook({}); }

  std::vector<std::string> reports_;
};

TEST_F(SpriteSetTest, OneBodyAndOneFaceMakeOneDefinition) {
  // "#A1X" joins prefix key A, body key 1 and face key X. Each file line is the stem "CH_" plus
  // the file name, with the face's offsets 10,20 carried along.
  ExpandSpriteSetDefinitions(Table({"PREFIX:A,CH_", "{", "BODY:1,B01", "FACE:X,F01,10,20", "}"}),
                             kSpriteSetSprites);
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A1X", "CH_B01", "CH_F01,10,20"));
  EXPECT_THAT(gNameVariants.prefixes, ElementsAre("A"));
  EXPECT_THAT(gNameVariants.bodies, ElementsAre(ElementsAre("1")));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SpriteSetTest, EveryRuleLineOfACompiledRuleFileCounts) {
  const char* const markers[] = {"#RULE_SPR", "#RULE_SPR2", "#RULE_BG", "#RULE_BG2"};
  for (const char* marker : markers) {
    SCOPED_TRACE(marker);
    // substr(6) keeps what follows "#RULE_", so the sources are named SETSPR, SETSPR2, SETBG and
    // SETBG2.
    std::string name = std::string("SET") + std::string(marker).substr(6);
    ExpandSpriteSetDefinitions(
        CompiledRuleFile(name,
                         std::string(marker) + "\nPREFIX:A,CH_\n{\nBODY:1,B01\nFACE:X,F01\n}"),
        kSpriteSetSprites);
    EXPECT_THAT(gSpriteDefs, ElementsAre("#A1X", "CH_B01", "CH_F01"));
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SpriteSetTest, AClosingBraceWithoutItsOpeningOneExpandsTheListsAsTheyStand) {
  // The block is never opened, yet the closing brace still expands the lists gathered so far.
  ExpandSpriteSetDefinitions(Table({"PREFIX:A,CH_", "BODY:1,B01", "FACE:X,F01", "}"}),
                             kSpriteSetSprites);
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A1X", "CH_B01", "CH_F01"));
  EXPECT_THAT(gNameVariants.bodies, ElementsAre(ElementsAre("1")));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SpriteSetTest, BlocksExpandToTheCrossProductInBlockOrder) {
  ExpandSpriteSetDefinitions(Table({"PREFIX:P,F_", "{", "BODY:B1,b1", "BODY:B2,b2", "FACE:C1,c1",
                                    "FACE:C2,c2", "FACE:C3,c3", "PARTS:D1,d1", "PARTS:D2,d2", "}"}),
                             kSpriteSetSprites);
  // 2 bodies x 3 faces x 2 parts make 12 definitions of 4 lines each, 48 in all.
  ASSERT_EQ(gSpriteDefs.size(), 2u * 3u * 2u * 4u);
  EXPECT_THAT(Lines(gSpriteDefs.begin(), gSpriteDefs.begin() + 8),
              ElementsAre("#PB1C1D1", "F_B1", "F_C1", "F_D1", "#PB1C1D2", "F_B1", "F_C1", "F_D2"));
  // Bodies vary slowest and parts fastest, so the last definition starts at 11*4 = 44 and is B2,
  // C3, D2.
  EXPECT_EQ(gSpriteDefs[44], "#PB2C3D2");
  EXPECT_THAT(gNameVariants.bodies, ElementsAre(ElementsAre("B1", "B2")));
}

TEST_F(SpriteSetTest, OffsetsAreWrittenDecimalAndOmittedWhenZero) {
  ExpandSpriteSetDefinitions(
      Table({"PREFIX:A,CH_", "{", "BODY:1,B01,0,0", "FACE:X,F01,$10,-$A", "FACE:Y,F02,0,5", "}"}),
      kSpriteSetSprites);
  // $10 is written as 16 and -$A as -10. "0,0" is dropped, but "0,5" is kept whole.
  EXPECT_THAT(gSpriteDefs,
              ElementsAre("#A1X", "CH_B01", "CH_F01,16,-10", "#A1Y", "CH_B01", "CH_F02,0,5"));
}

TEST_F(SpriteSetTest, EmptyPartFilesAreLeftOutOnlyBehindAFace) {
  // The empty N and E still add their keys to the names ("#A1XNE"), even though they add no file
  // line.
  ExpandSpriteSetDefinitions(
      Table({"PREFIX:A,CH_", "{", "BODY:1,B01", "FACE:X,F01", "PARTS:N,", "PARTS2:E,",
             "PARTS2:G,G1", "}", "{", "BODY:2,B02", "PARTS:N,", "}"}),
      kSpriteSetSprites);
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A1XNE", "CH_B01", "CH_F01",           // no part lines
                                       "#A1XNG", "CH_B01", "CH_F01", "CH_G1",  // second part
                                       "#A2N", "CH_B02", "CH_"));  // no faces: the prefix alone
}

TEST_F(SpriteSetTest, PartsAndSecondPartsAreDifferentKeys) {
  ExpandSpriteSetDefinitions(Table({"PREFIX:A,", "{", "BODY:1,B", "FACE:X,F", "PARTS2:E,E1", "}",
                                    "{", "BODY:2,B", "FACE:X,F", "PARTS:D,D1", "}"}),
                             kSpriteSetSprites);
  // Second parts without parts add nothing; parts without second parts end the name.
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A1X", "B", "F", "#A2XD", "B", "F", "D1"));
}

TEST_F(SpriteSetTest, PrefixStaysAcrossBlocksAndCommentsDoNotChangeIt) {
  // Lower-case keys and files are upper-cased, and lines starting with // or ; are skipped. Prefix
  // A is listed only once even though two of its blocks follow.
  ExpandSpriteSetDefinitions(
      Table({"prefix:a,ch_", "{", "body:1,b01", "face:x,f01", "}", "// PREFIX:Z,ZZ_",
             "; PREFIX:Y,YY_", "", "{", "BODY:2,B02", "FACE:X,F01", "}", "PREFIX:B,BB_", "{",
             "BODY:3,B03", "FACE:X,F03", "}"}),
      kSpriteSetSprites);
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A1X", "CH_B01", "CH_F01", "#A2X", "CH_B02", "CH_F01",
                                       "#B3X", "BB_B03", "BB_F03"));
  EXPECT_THAT(gNameVariants.prefixes, ElementsAre("A", "B"));
  EXPECT_THAT(gNameVariants.bodies, ElementsAre(ElementsAre("1", "2"), ElementsAre("3")));
}

TEST_F(SpriteSetTest, LinesOutsideBlocksAreCopiedInPlace) {
  // 83 42 is one character: its trail byte does not start a "BODY:" key.
  const std::string not_a_key =
      "#\x83"
      "BODY:1,x";
  // Lines outside a block are upper-cased and copied in place, while "junk inside" a block is
  // dropped.
  ExpandSpriteSetDefinitions(
      Table({"#rule_spr", "#own", "own_base," + Sjis("ツ"), not_a_key, "PREFIX:A,CH_", "{",
             "junk inside", "BODY:1,B01", "FACE:X,F01", "}", "#END"}),
      kSpriteSetSprites);
  EXPECT_THAT(gSpriteDefs, ElementsAre("#RULE_SPR", "#OWN", "OWN_BASE," + Sjis("ツ"),
                                       "#\x83"
                                       "BODY:1,X",
                                       "#A1X", "CH_B01", "CH_F01", "#END"));
}

TEST_F(SpriteSetTest, BackgroundsAddTheirPrefixesToTheSpriteList) {
  ExpandSpriteSetDefinitions(Table({"PREFIX:A,CH_", "{", "BODY:1,B01", "FACE:X,F01", "}"}),
                             kSpriteSetSprites);
  // The background run appends BG to the prefix list of the sprite run before it, and leaves
  // gSpriteDefs as it was.
  ExpandSpriteSetDefinitions(Table({"PREFIX:BG,BG_", "{", "BODY:DAY,D", "PARTS:SKY,S,0,1", "}"}),
                             kSpriteSetBackgrounds);
  EXPECT_THAT(gBackgroundDefs, ElementsAre("#BGDAYSKY", "BG_D", "BG_S,0,1"));
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A1X", "CH_B01", "CH_F01"));
  EXPECT_THAT(gNameVariants.prefixes, ElementsAre("A", "BG"));
  EXPECT_THAT(gNameVariants.bodies, ElementsAre(ElementsAre("1"), ElementsAre("DAY")));
  EXPECT_TRUE(reports_.empty());

  // A new sprite run starts the prefix list anew.
  ExpandSpriteSetDefinitions(Table({"PREFIX:C,"}), kSpriteSetSprites);
  EXPECT_THAT(gNameVariants.prefixes, ElementsAre("C"));
}

TEST_F(SpriteSetTest, BackgroundRunWithoutSpriteRunIsReportedAndStillExpands) {
  // No sprite run has come first, so the run is reported, but its definitions are still built.
  ExpandSpriteSetDefinitions(Table({"PREFIX:BG,BG_", "{", "BODY:DAY,D", "PARTS:SKY,S", "}"}),
                             kSpriteSetBackgrounds);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_THAT(reports_[0], HasSubstr("without a sprite set"));
  EXPECT_THAT(gBackgroundDefs, ElementsAre("#BGDAYSKY", "BG_D", "BG_S"));
  EXPECT_THAT(gNameVariants.prefixes, ElementsAre("BG"));
}

TEST_F(SpriteSetTest, RuleErrorsAreReportedAndSkipped) {
  // The block before any PREFIX: is reported and dropped, and the block after it expands normally.
  ExpandSpriteSetDefinitions(Table({"{", "BODY:1,B01", "FACE:X,F01", "}", "PREFIX:A,CH_", "{",
                                    "BODY:2,B02", "FACE:X,F01", "}"}),
                             kSpriteSetSprites);
  EXPECT_THAT(reports_, ElementsAre(HasSubstr("before any PREFIX:")));
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A2X", "CH_B02", "CH_F01"));
  EXPECT_THAT(gNameVariants.bodies, ElementsAre(ElementsAre("2")));

  reports_.clear();
  // A kind of 2 produces exactly one report.
  ExpandSpriteSetDefinitions(Table({"PREFIX:A,"}), 2);
  EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(SpriteSetTest, BlockCapacitiesAreEnforced) {
  Lines table = Table({"PREFIX:A,", "{", "FACE:X,F"});
  // Of 101 bodies only the first 100 are kept: 100 bodies x 1 face gives 100 definitions of 3
  // lines.
  for (int i = 0; i < 101; ++i) table.push_back("BODY:" + std::to_string(i) + ",B");
  table.push_back("}");
  ExpandSpriteSetDefinitions(table, kSpriteSetSprites);
  EXPECT_EQ(gSpriteDefs.size(), 100u * 3u);
  EXPECT_EQ(gNameVariants.bodies[0].size(), 100u);
  EXPECT_THAT(reports_, ElementsAre(HasSubstr("more than 100 BODY")));

  reports_.clear();
  table = Table({"PREFIX:A,", "{", "BODY:1,B"});
  for (int i = 0; i < 301; ++i) table.push_back("FACE:" + std::to_string(i) + ",F");
  // Faces and second parts are each capped at 300, with one report apiece. Second parts without
  // parts add nothing, so 300 definitions of 3 lines remain.
  for (int i = 0; i < 301; ++i) table.push_back("PARTS2:" + std::to_string(i) + ",F");
  table.push_back("}");
  ExpandSpriteSetDefinitions(table, kSpriteSetSprites);
  EXPECT_EQ(gSpriteDefs.size(), 300u * 3u);
  EXPECT_THAT(reports_, ElementsAre(HasSubstr("more than 300 FACE"), HasSubstr("300 PARTS2")));
}

TEST_F(SpriteSetTest, OversizedCrossProductIsRefused) {
  Lines table = Table({"PREFIX:A,", "{"});
  for (int i = 0; i < 100; ++i) table.push_back("BODY:B" + std::to_string(i) + ",B");
  for (int i = 0; i < 300; ++i) table.push_back("FACE:F" + std::to_string(i) + ",F");
  for (int i = 0; i < 300; ++i) table.push_back("PARTS:P" + std::to_string(i) + ",P");
  table.insert(table.end(), {"}", "{", "BODY:1,B", "FACE:X,F", "}"});
  // The first block would give 100 x 300 x 300 = 9000000 definitions and is refused whole; the
  // next block still expands.
  ExpandSpriteSetDefinitions(table, kSpriteSetSprites);
  EXPECT_THAT(reports_, ElementsAre(HasSubstr("9000000 definitions refused")));
  EXPECT_THAT(gSpriteDefs, ElementsAre("#A1X", "B", "F"));
}

}  // namespace
