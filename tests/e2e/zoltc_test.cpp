/*
 * End-to-end tests of the zoltc script compiler built in this tree. Every test starts from a
 * temporary directory holding a Shift-JIS definition file and script. Most tests run zoltc, and
 * zlk for packing and disassembly, as child processes, then check the exit status, the combined
 * output and which .CMP files exist afterwards. One test packs the compiled scripts, loads them
 * through the engine's archive tables and script loader, and steps the interpreter frame by frame
 * with test handlers bound. Another compiles in-process with the engine's compiler and requires
 * byte-identical output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/loop/frame_clock.h"
#include "platform/clock.h"
#include "script/command_table.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "script/instruction.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/variables.h"
#include "temp_dir.h"
#include "tool_run.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs a tool of the build in `dir`; stdout and stderr together.
ToolRun Tool(const TempDir& dir, const std::string& tool, const std::string& arguments) {
  // ZOLT_BINARY_DIR is a string literal that the compiler joins to "/", so only the tool name is
  // appended at run time; the tool runs inside the test directory, so relative source names
  // resolve there.
  return RunTool(dir.Path(), ZOLT_BINARY_DIR "/" + tool, arguments);
}

// Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string rather
// than failing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture whose SetUp writes the same pair of sources before each test, so tests may overwrite or
// add files freely.
class Zoltc : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written through Sjis because zoltc refuses sources that are not Shift-JIS; the macro FIVE
    // stands for 5.
    dir.Write("_DEF.S", Sjis("macros\n#FIVE\t5\n"));
    dir.Write(
        "SCR01.S",
        Sjis("!V1=#FIVE\n@IF V1==5 @CALL SUB\n!V2=V1*3\n【太郎】こんにちは\n@BG FOREST,2000\n"));
  }
  TempDir dir;
};

// The opcodes of the commands that reached a handler bound by the test, in order.
std::vector<int>& HandledCommands() {
  static std::vector<int> opcodes;
  return opcodes;
}

// Handler bound to the two commands under test: it records the opcode and returns what EndGoOn
// gives for the record's slot.
int RecordCommand(InstructionRecord& record) {
  HandledCommands().push_back(record.Opcode());
  return EndGoOn(record.Slot());
}

// The full path: compile, pack into an archive, load, and run until the top-level script stops the
// scene.
TEST_F(Zoltc, CompiledSourcesArePackedLoadedAndRunByTheInterpreter) {
  dir.Write("SUB.S", "!V3=V1+V2\n@END\n");
  // --cell accepts only 51, 93 or 96, as the command-line test shows.
  ToolRun compile = Tool(dir, "zoltc", "--cell 51=1 SCR01.S SUB.S _DEF.S");
  ASSERT_EQ(compile.status, 0) << compile.output;
  ToolRun pack = Tool(dir, "zlk", "pack-scripts zt_scr.zlk SCR01.CMP SUB.CMP");
  ASSERT_EQ(pack.status, 0) << pack.output;

  // Process-wide and never restored; LoadArchiveTables looks for zt_scr.zlk relative to the
  // current directory.
  std::filesystem::current_path(dir.Path());
  ASSERT_EQ(LoadArchiveTables(), 0);
  // Asked for in lower case, the loader still finds the script packed from SCR01.CMP.
  ASSERT_EQ(LoadScript("scr01", 0), 0);
  // Strings appear in source order: the CALL target, the speaker's name, then the background name.
  EXPECT_THAT(gScriptSlots[0].strings, ElementsAre("SUB", Sjis("太郎"), "FOREST"));
  constexpr uint8_t kSpeaker = 13;
  constexpr uint8_t kBackground = 16;
  ASSERT_TRUE(BindCommandHandler(OpcodeOwner::kUi, kSpeaker, RecordCommand));
  ASSERT_TRUE(BindCommandHandler(OpcodeOwner::kStage, kBackground, RecordCommand));
  std::vector<std::string> reports;
  // Collects every script error report made while the frames run.
  SetScriptErrorHook([&reports](int, std::string_view text) { reports.emplace_back(text); });

  // Frames of script steps until the top-level END halts the scene.
  gSceneMode = 1;
  // The 100-frame cap keeps a script that never halts from hanging the test; the loop also stops
  // as soon as gSceneMode leaves 1.
  for (int frame = 0; frame < 100 && gSceneMode == 1; ++frame) {
    // Each frame gets a fresh start time from the platform clock before its steps run.
    gFrameStartTime = static_cast<int64_t>(GetNowMillis());
    RunScriptSteps();
  }
  // Cleared before `reports` goes out of scope, so the captured reference is never used after the
  // vector is gone.
  SetScriptErrorHook({});
  EXPECT_EQ(gSceneMode, 0);
  EXPECT_EQ(gVarV[1], 5);
  EXPECT_EQ(gVarV[2], 15);
  // Traced: V1=5, so the IF calls SUB before "!V2=V1*3" runs, giving V3=5+0; V2 only becomes 15
  // after the return.
  EXPECT_EQ(gVarV[3], 5);  // SUB ran while V2 was still 0
  EXPECT_THAT(HandledCommands(), ElementsAre(kSpeaker, kBackground));
  // Exactly one report is raised over the whole run.
  EXPECT_THAT(reports, ElementsAre(Sjis("ネストエラーでリターンできない")));
}

// The same source is compiled twice, by zoltc into out/made and by CompileScriptFile next to the
// source, and the two files must match byte for byte.
TEST_F(Zoltc, ItsBytesAreThoseOfTheEnginesCompiler) {
  ASSERT_EQ(Tool(dir, "zoltc", "--def _DEF.S -o out/made SCR01.S").status, 0);  // made for it
  AddScriptSource((dir.Path() / "_DEF.S").string());
  AddScriptSource((dir.Path() / "SCR01.S").string());
  // kCompileAlways forces a compile rather than reusing an existing SCR01.CMP.
  ASSERT_EQ(CompileScriptFile("SCR01", kCompileAlways), 0);
  std::string engine = ReadFile(dir.Path() / "SCR01.CMP");
  // Without this check, two missing files would both read as empty and compare equal.
  EXPECT_FALSE(engine.empty());
  EXPECT_EQ(ReadFile(dir.Path() / "out" / "made" / "SCR01.CMP"), engine);
}

// Compiling the folder "." reports both of BAD.S's errors by file and line and deletes its stale
// BAD.CMP. SCR01.S is still compiled, and the definition file yields no .CMP.
TEST_F(Zoltc, ErrorsNameFileAndLineAndLeaveNoCompiledFile) {
  dir.Write("BAD.S", "Hello\n@BGM 1\n}\n");
  dir.Write("BAD.CMP", "from an earlier compile");
  ToolRun run = Tool(dir, "zoltc", ".");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, HasSubstr("BAD.S:2: Syntax: BGM 1 (unknown command)\n"));
  EXPECT_THAT(run.output,
              HasSubstr("BAD.S:3: ブロック { } がおかしい。} (a \"}\" with no open block)\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "BAD.CMP"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "SCR01.CMP"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_DEF.CMP"));
}

// A condition without a comparison, or with "!=", compiles as before (false at run time, with
// its report there) and is named as a warning.
TEST_F(Zoltc, ConditionsWithoutAComparisonAreWarningsAndStillCompile) {
  dir.Write("COND.S", Sjis("はい\n@IF V60 @JMP A\n@IF V1!=14 @JMP B\n:A\n:B\n"));
  ToolRun run = Tool(dir, "zoltc", "COND.S _DEF.S");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("COND.S:2: warning: 比較のない条件: V60@JMPA (a condition "
                                    "without a comparison (=, <>, <, >, <=, >=))\n"));
  EXPECT_THAT(run.output,
              HasSubstr("COND.S:3: warning: 「!=」は比較にならない。「<>」と書く: V1!=14@JMPB "
                        "(\"!=\" compares nothing; write \"<>\" for not equal)\n"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "COND.CMP"));
}

// Each of the compiler's own reports keeps its text and says in English what is wrong.
TEST_F(Zoltc, CompileErrorsCarryAnEnglishGloss) {
  // Each case's `says` follows "E.S:" and must end its line in the output.
  const struct {
    const char* source;
    const char* says;  // the line after "E.S:"
  } cases[] = {
      {"@BOGUS\n", "1: Syntax: BOGUS (unknown command)"},
      {"@END\n{\n", "2: ブロック { } がおかしい。{ (a block still open at the end of the file)"},
      {"<A\n",
       "1: 選択肢がどの選択にも入っていない: <A (an option line outside every choice "
       "block is never shown)"},
      {":A\n:A\n", "2: 重複定義A (the label is defined twice)"},
      {"{\n{\n{\n{\n{\n{\n{\n{\n{\n{\n",
       "10: ブロックネストが10段を超えた。{ (a block opened inside 9 open ones)"},
  };
  // E.S is rewritten for each case, so every run sees one source.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    dir.Write("E.S", Sjis(c.source));
    ToolRun run = Tool(dir, "zoltc", "E.S _DEF.S");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("E.S:" + std::string(c.says) + "\n"));
  }
}

TEST_F(Zoltc, SourcesThatAreNotShiftJisAreNamedByTheirLine) {
  dir.Write("UTF8.S", "@END\n【太郎】こんにちは\n");  // as an editor saves it
  dir.Write("BROKEN.S", Sjis("はい\n") + "\x81\x20\n" + Sjis("いいえ\n"));
  ToolRun run = Tool(dir, "zoltc", "UTF8.S BROKEN.S _DEF.S");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, HasSubstr("UTF8.S:2: the source reads as UTF-8"));
  EXPECT_THAT(run.output, HasSubstr("BROKEN.S:2: not Shift-JIS text\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "UTF8.CMP"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "BROKEN.CMP"));
}

// Each of the 300 lines is a "}" with no open block. Only the first 100 reports are printed,
// followed by a count of the other 200.
TEST_F(Zoltc, ErrorsAreCappedPerSource) {
  std::string source;
  for (int i = 0; i < 300; ++i) source += "}\n";
  dir.Write("BRACES.S", source);
  ToolRun run = Tool(dir, "zoltc", "BRACES.S _DEF.S");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, HasSubstr("BRACES.S:100: "));
  EXPECT_THAT(run.output, Not(HasSubstr("BRACES.S:101: ")));
  EXPECT_THAT(run.output, HasSubstr("BRACES.S: 200 more reports not shown\n"));
}

TEST_F(Zoltc, CommandLinesItCannotUse) {
  dir.Write("a/X.S", "@END\n");
  dir.Write("b/X.S", "@END\n");
  // An ordinary file, so "-o FILE/out" cannot be created as a directory beneath it.
  dir.Write("FILE", "");
  const struct {
    const char* arguments;
    int status;
    const char* says;
  } cases[] = {
      {"", 2, "usage: zoltc"},
      {"--cell 50=1 SCR01.S _DEF.S", 2, "usage: zoltc"},
      {"SCR01.S", 2, "no _DEF"},
      {"--def GONE.S SCR01.S", 2, "zoltc: --def GONE.S: no such file\n"},
      {"GONE.S _DEF.S", 2, "zoltc: GONE.S: no such file\n"},
      {"a/X.S b/X.S _DEF.S", 2, "zoltc: a/X.S and b/X.S: both compile as X\n"},
      {"--bogus SCR01.S _DEF.S", 2, "zoltc: unknown option --bogus\nusage: zoltc"},
      {"SCR01.S _DEF.S -o", 2, "zoltc: -o needs a value\n"},
      {"--cell 51 SCR01.S _DEF.S", 2, "zoltc: --cell 51: give 51=VALUE, 93=VALUE or 96=VALUE\n"},
      {"-o FILE/out SCR01.S _DEF.S", 2, "zoltc: -o FILE/out: cannot be made: "},
      {"--config GONE.ZLK SCR01.S _DEF.S", 2, "zoltc: --config GONE.ZLK: cannot be read\n"},
  };
  // All of these fail with status 2; `says` needs only to appear somewhere in the output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ToolRun run = Tool(dir, "zoltc", c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.output, HasSubstr(c.says));
  }
  // The clash between a/X.S and b/X.S writes neither X.CMP.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a/X.CMP"));
}

TEST_F(Zoltc, HelpIsAUsageOnStdout) {
  // Both spellings print the usage to stdout with status 0.
  for (const char* option : {"--help", "-h"}) {
    ToolRun run = Tool(dir, "zoltc", option);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output.starts_with("usage: zoltc")) << run.output;
    EXPECT_THAT(run.output, HasSubstr("--config FILE  the title's configuration record"));
  }
}

// Text that compiles into something else than it says: the bytes stay those the compiler makes,
// and the author is told where and what.
TEST_F(Zoltc, WarningsNameTextThatCompilesIntoSomethingElse) {
  // Worked numbers: 40000 wraps to 40000-65536=-25536, and 300 keeps its low byte, 300-256=44.
  // 2147483647 keeps its low byte 255, "12x" keeps its leading digits 12, and 99999999999 becomes
  // 99999999999-23*2^32=1215752191.
  const struct {
    const char* line;
    const char* warning;  // after "W.S:1: warning: "
    const char* record;   // in the disassembly
  } cases[] = {
      {"@MUSIC 99999999999999999999",
       "\"99999999999999999999\" does not fit (-32768..32767); "
       "stored as -1",
       "MUSIC -1\n"},
      {"@MUSIC 40000", "\"40000\" does not fit (-32768..32767); stored as -25536",
       "MUSIC -25536\n"},
      {"@BG X,abc", "\"ABC\" is not a number; stored as 0", "BG 0 "},
      {"@SEOFF 300", "\"300\" does not fit (0..255); stored as 44", "SEOFF 44\n"},
      {"@CLRS 2147483647", "\"2147483647\" does not fit (0..12899); stored as 255", "CLRS 255\n"},
      {"@BRING 300", "\"300\" does not fit (0..255); stored as 44", "BRING 01 01 2C\n"},
      {"@CHAR 0,CAT,12x,0", "\"12X\" is not a number; stored as 12", "CHAR 0 "},
      {"!S1=99999999999", "\"99999999999\" does not fit (0..2147483647); stored as 1215752191",
       "! [ "},
      {"!S1=", "nothing follows \"=\" in \"S1=\"", "! [ "},
      {"@IF V1=1 {",
       "the \"{\" after IF opens no block; a block's \"{\" stands on a line of its "
       "own",
       "IF "},
  };
  // Each case must compile with status 0 and exactly one warning, and its disassembly must show
  // the value actually stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    dir.Write("W.S", std::string(c.line) + "\n");
    ToolRun run = Tool(dir, "zoltc", "W.S _DEF.S");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "W.S:1: warning: " + std::string(c.warning) + "\n");
    EXPECT_THAT(Tool(dir, "zlk", "disasm W.CMP").output, HasSubstr(c.record));
  }
  // Values at the edges of every range, and $FFFFFFFF, compile without any output.
  dir.Write("W.S",
            "@MUSIC 32767\n@MUSIC -32768\n@SEOFF 255\n!S1=2147483647\n!S2=$FFFFFFFF\n"
            "@CLRS 12899\n@BRING 255\n");
  EXPECT_EQ(Tool(dir, "zoltc", "W.S _DEF.S").output, "");
  // A definition file's number beyond 32 bits.
  dir.Write("R.S", "#RULE_ETC\nHP,99999999999\nCHG_MAX,2147483647\n");
  EXPECT_EQ(Tool(dir, "zoltc", "R.S _DEF.S").output,
            "R.S:2: warning: \"99999999999\" does not fit in 32 bits\n");
}

// Text the compiler leaves out of a line is warned about, and the line compiles as it would
// without that text.
TEST_F(Zoltc, TextLeftOutOfALineIsWarnedAbout) {
  // Each warned source is paired with a plain one that must produce identical bytes and compile
  // without a word.
  const struct {
    const char* source;
    const char* compiles_as;
    const char* warning;
  } cases[] = {
      {"!V1=ABC\n", "!V1=B0\n",
       "W.S:1: warning: \"ABC\" is no variable, number or operator (no macro replaced it; "
       "compiled as B0)\n"},
      {"!V1=#TEN+1\n", "!V1=E0+1\n",
       "W.S:1: warning: \"#TEN\" is no variable, number or operator (no macro replaced it; "
       "compiled as E0)\n"},
      {"@IF V1==1 & V2=X @JMP A\n:A\n", "@IF V1==1 & V2= @JMP A\n:A\n",
       "W.S:1: warning: \"X\" is no variable, number or operator (no macro replaced it; left "
       "out)\n"},
      {"!V1=3.5\n", "!V1=3 5\n",
       "W.S:1: warning: \".\" is no variable, number or operator (left out)\n"},
      {"@IF V1==1\n{\n}}\n", "@IF V1==1\n{\n}\n",
       "W.S:3: warning: \"}}\" closes one block (the text after its \"}\" is left out; put "
       "each brace on a line of its own)\n"},
      {"{ x\n}\n", "{\n}\n",
       "W.S:1: warning: \"{ x\" opens one block (the text after its \"{\" is left out; put "
       "each brace on a line of its own)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    dir.Write("W.S", c.source);
    // The plain twin is compiled into PLAIN.CMP so the two outputs can be compared.
    dir.Write("PLAIN.S", c.compiles_as);
    ToolRun warned = Tool(dir, "zoltc", "W.S _DEF.S");
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.output, c.warning);
    ToolRun plain = Tool(dir, "zoltc", "PLAIN.S _DEF.S");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.output, "");
    EXPECT_EQ(ReadFile(dir.Path() / "W.CMP"), ReadFile(dir.Path() / "PLAIN.CMP"));
  }
}

// When a folder is compiled, the output is exactly two warnings, for the CALL and CALL2 targets
// that no source in it makes. The JMPs to B, B:LABEL and :HERE draw none.
TEST_F(Zoltc, JumpsToScriptsNoSourceMakesAreWarnedAboutWhenAFolderIsCompiled) {
  dir.Write("src/_DEF.S", "// none\n");
  dir.Write("src/A.S",
            "@JMP B\n@CALL GONE\n@JMP B:LABEL\n@IF V1=1 @CALL2 LOST\n@JMP :HERE\n:HERE\n");
  dir.Write("src/B.S", "@CHAIN A\n");
  ToolRun run = Tool(dir, "zoltc", "-o out src");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "src/A.S:2: warning: CALL to GONE: no source makes that script\n"
            "src/A.S:4: warning: CALL2 to LOST: no source makes that script\n");
  // Named one by one, the sources may be a part of the title: nothing is said.
  EXPECT_EQ(Tool(dir, "zoltc", "-o out src/A.S src/_DEF.S").output, "");
}

// zlk disasm prints a compiled file's records; the first record sits at offset 0.
TEST_F(Zoltc, DisasmShowsTheRecords) {
  ASSERT_EQ(Tool(dir, "zoltc", "SCR01.S _DEF.S").status, 0);
  ToolRun run = Tool(dir, "zlk", "disasm SCR01.CMP");
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.output, HasSubstr("00000     0 ! [ 00 01 F5 EB 05 FF ]\n"));
  EXPECT_THAT(run.output, HasSubstr("BG 147 2:\"FOREST\"\n"));
  EXPECT_THAT(run.output, HasSubstr("END\n"));
  // Given a source rather than a compiled file, disasm fails with status 1.
  EXPECT_EQ(Tool(dir, "zlk", "disasm _DEF.S").status, 1);
}

}  // namespace
