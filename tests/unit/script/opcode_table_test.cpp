/*
 * Checks kOpcodeTable against the compiler's keyword table and checks which subsystem may bind a
 * handler to each opcode. The first tests read only the tables and BindCommandHandler. The last
 * one tries every owner on every opcode, binds a recorder wherever binding succeeds, and assembles
 * one record of each bound opcode plus three that cannot be bound. Running that script to its halt
 * must hand the recorder exactly the bound opcodes in order.
 */
#include "script/opcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "interpreter_fixture.h"
#include "script/command_table.h"
#include "script/compiler/keyword_table.h"
#include "script/instruction.h"

namespace {

using enum OpcodeOwner;

// Every owner is tried as binder for each opcode, so a row bindable by more than one owner would
// show as a count above 1.
constexpr OpcodeOwner kOwners[] = {kUnused, kScript, kStage, kUi};

// The operand letters of a recipe: what each item writes.
std::string OperandsOf(std::string_view recipe) {
  // Takes the first character of each space-separated item; n, k and = become b, and D becomes s.
  // For "n D s" the result is "b s s", and an item "kx" gives just "b".
  std::string operands;
  while (!recipe.empty()) {
    char item = recipe[0];
    if (item == 'n' || item == 'k' || item == '=') item = 'b';
    if (item == 'D') item = 's';
    operands += operands.empty() ? std::string(1, item) : std::string(" ") + item;
    size_t end = recipe.find(' ');
    // Moves past the next space; with no space left the view empties and the loop ends.
    recipe = end == std::string_view::npos ? std::string_view() : recipe.substr(end + 1);
  }
  return operands;
}

// A keyword built by kNothing must carry kOpNone; any other must point at a used row, and the
// first keyword seen for an opcode must match the row's name once a trailing space is dropped.
TEST(OpcodeTable, EveryKeywordWritesAUsedRowAndTheFirstNamesIt) {
  std::set<uint8_t> named;
  for (const CommandKeyword& keyword : CommandKeywords()) {
    SCOPED_TRACE(keyword.keyword);
    const OpcodeRow& row = kOpcodeTable[keyword.opcode];
    if (keyword.builder == CommandBuilder::kNothing) {
      EXPECT_EQ(keyword.opcode, kOpNone);
      continue;
    }
    EXPECT_NE(row.owner, kUnused);
    std::string_view name = keyword.keyword;
    if (name.ends_with(' ')) name.remove_suffix(1);
    // insert reports true only the first time an opcode is seen, so later keywords for the same
    // opcode are not compared with the row name.
    if (named.insert(keyword.opcode).second) {
      EXPECT_EQ(row.name, name);
    }
    // Only the fields and picture builders have recipes; their operand letters must equal the
    // row's layout, and every other builder must have an empty recipe.
    if (keyword.builder == CommandBuilder::kFields || keyword.builder == CommandBuilder::kPicture) {
      EXPECT_EQ(OperandsOf(keyword.recipe), row.layout);
    } else {
      EXPECT_EQ(keyword.recipe, "");
    }
  }
}

// Unused rows must carry neither a name nor a layout.
TEST(OpcodeTable, UnusedRowsHaveNoNameAndNoOperands) {
  for (int opcode = 0; opcode < 256; ++opcode) {
    const OpcodeRow& row = kOpcodeTable[opcode];
    if (row.owner != kUnused) continue;
    EXPECT_EQ(row.name, "") << opcode;
    EXPECT_EQ(row.layout, "") << opcode;
  }
}

// A handler that does nothing, used only to test whether binding succeeds.
int Handled(InstructionRecord&) {
  return 0;
}

TEST(OpcodeTable, AHandlerIsBoundOnlyByTheSubsystemOwningItsOpcode) {
  struct Case {
    OpcodeOwner binder;
    uint8_t opcode;
    bool bound;
  };
  // The owner of an opcode binds it and others do not; a row with no keyword can still be bound,
  // and the crossfade row and the script-owned jump cannot be bound by anyone.
  constexpr Case kCases[] = {
      {kUi, kOpText, true},          {kStage, kOpText, false},
      {kUi, kOpClearMessage, true},  {kUi, kOpFlagSet2, true},
      {kStage, kOpFlagSet2, false},  {kStage, kOpBackground, true},
      {kUi, kOpBackground, false},   {kStage, kOpFlaggedValues, true},  // no keyword
      {kStage, kOpCrossfade, false}, {kScript, kOpCrossfade, false},    // no action
      {kScript, kOpJump, false},     {kStage, kOpJump, false},
      {kUi, kOpNone, false},         {kUnused, kOpUnused98, false},
      {kStage, kOpUnused200, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(BindCommandHandler(c.binder, c.opcode, Handled), c.bound) << int{c.opcode};
  }
}

std::vector<int>& HandledOpcodes() {
  static std::vector<int> opcodes;
  return opcodes;
}

// Logs the opcode and returns EndGoOn, so the run passes on to the next record instead of ending
// the frame.
int RecordOpcode(InstructionRecord& record) {
  HandledOpcodes().push_back(record.Opcode());
  return EndGoOn(record.Slot());
}

using OpcodeDispatch = InterpreterTest;

TEST_F(OpcodeDispatch, EveryCommandOfTheStageAndTheUiRunsItsBoundHandlerAndNothingElseDoes) {
  ScriptAssembler main;
  std::vector<int> bindable;
  for (int opcode = 0; opcode < 256; ++opcode) {
    int binders = 0;
    for (OpcodeOwner binder : kOwners) {
      // The bool results are summed: exactly one binder should succeed where the row's owner binds
      // handlers, and none elsewhere.
      binders += BindCommandHandler(binder, static_cast<uint8_t>(opcode), RecordOpcode);
    }
    EXPECT_EQ(binders, BindsHandlers(kOpcodeTable[opcode].owner) ? 1 : 0) << opcode;
    if (binders == 0) continue;
    bindable.push_back(opcode);
    // One bare record per bindable opcode, in rising order, the same order the final comparison
    // expects.
    main.Record(static_cast<uint8_t>(opcode));
  }
  // None of these three can be bound, so if any reached the recorder the final vector would
  // differ.
  main.Record(kOpCrossfade);
  main.Record(kOpUnused11);
  main.Record(kOpUnused255);
  main.End();
  Install(main);
  RunToHalt();
  EXPECT_EQ(HandledOpcodes(), bindable);
}

}  // namespace
