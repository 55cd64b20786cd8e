/*
 * Turns one command line into the opcode and operand bytes of the compiler's open record.
 * CompileCommand drops the line's first byte, its tabs and its comments, then picks the first
 * keyword row that the upper-cased text starts with. It hands the argument texts to that row's
 * builder: most rows are built from a recipe string, a few by their own Build function. Every byte
 * goes through the compiler state's Emit calls, so a record must already be open. An IF line may
 * call CompileCommand again for a command on the same line, bounded by a shared chain counter.
 */
#include "script/compiler/command_compiler.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "core/config/param_text.h"
#include "script/compiler/compile_warnings.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/expression_compiler.h"
#include "script/compiler/keyword_table.h"
#include "script/opcodes.h"

namespace {

// GetParamOrEol returns this text once the fields run out. Builders that read a varying number of
// fields stop on it rather than on an empty field, so an empty field in the middle is kept.
constexpr std::string_view kEndOfFields = "_EOL_";
// IF records chained on one line («IF V1=1 @IF V2=1 @JMP X»); the bound keeps the recursion
// shallow.
constexpr int kMaxChainedIfs = 32;
// Depth of the CompileCommand calls BuildIf is running for chained commands. It is raised and
// lowered around each call, so it is back to 0 once a line is done.
int gChainedIfs = 0;
// Emitted as the condition of a LOOP that has no arguments.
constexpr uint8_t kAlwaysTrue[] = {0x00, 0x00, 0xF5, 0x00, 0x00, 0xFF};  // V0 = V0
// The largest transition a byte keeps: 255 stands for 12800 ms, which 12800..12899 round down to.
constexpr int32_t kLargestTransition = 12899;

// The argument texts of one command line.
struct CommandArgs {
  std::string raw;    // after the keyword, case and blanks kept
  std::string cased;  // without blanks, case kept
  std::string all;    // "A": without blanks, upper-cased

  // Fields come from `all`, so each one is already blank-free and upper-cased; only WEB reads
  // `cased`.
  std::string Field(int k) const { return GetParam(all, k); }
  int32_t Number(int k) const { return GetParamNumber(all, k); }
};

std::string WithoutByte(std::string_view text, char removed) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != removed) out.push_back(c);
  }
  return out;
}

void CutAtMarker(std::string& text, std::string_view marker) {
  size_t at = text.find(marker);
  if (at != std::string::npos) text.resize(at);
}

// Prefix match in table order: the first row whose keyword starts the text wins. A keyword that
// begins a longer one must therefore come after it in CommandKeywords.
const CommandKeyword* FindKeyword(std::string_view match) {
  for (const CommandKeyword& row : CommandKeywords()) {
    if (match.starts_with(row.keyword)) return &row;
  }
  return nullptr;
}

// The command text (the line without its first character and tabs) is a WEB command, alone or
// chained after IFs.
bool IsWebCommand(std::string_view text, int chained = 0) {
  // Only the match is upper-cased; the '@' search and the recursion use the original text. In «IF
  // V1=1 @WEB ...», IF is found, then the '@' after the keyword, then WEB in the rest.
  const CommandKeyword* row = FindKeyword(ToUpperAscii(text));
  if (row == nullptr) return false;
  if (row->opcode == kOpWeb) return true;
  // Past kMaxChainedIfs links the line is not taken as WEB, the same bound BuildIf keeps.
  if (row->opcode != kOpIf || chained >= kMaxChainedIfs) return false;
  size_t command = FindAsciiByte(text, '@', row->keyword.size());
  return command != std::string::npos && IsWebCommand(text.substr(command + 1), chained + 1);
}

// A "//" right after "http:" or "https:".
bool OpensAddress(std::string_view text, size_t marker) {
  // The match ignores case, since the text before the "//" is upper-cased first.
  std::string before = ToUpperAscii(text.substr(0, marker));
  return before.ends_with("HTTP:") || before.ends_with("HTTPS:");
}

// Cuts at the first "//" from `from` on; a web address keeps the "//" after its scheme.
void CutAtComment(std::string& text, size_t from, bool web) {
  // Only the first "//" that is not part of an address decides. When it lies before `from`,
  // nothing is cut, even if a later "//" lies past `from`.
  for (size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at + 2)) {
    if (web && OpensAddress(text, at)) continue;
    if (at >= from) text.resize(at);
    return;
  }
}

bool StartsWithDigit(std::string_view text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// A transition field given as a number, checked against what its byte keeps.
uint8_t CheckedTransition(std::string_view field) {
  // "500" stores 132 and "12850" stores 255. A field below 0 or above 12899 is warned about but
  // still stored as TransitionByte makes it.
  uint8_t transition = TransitionByte(ParseNumber(field));
  CheckNumberField(field, 0, kLargestTransition, transition);
  return transition;
}

void EmitTransition(const CommandArgs& args, int k, int32_t fallback) {
  std::string field = args.Field(k);
  // An omitted field takes the fallback without a warning; a given one is range checked.
  EmitByte(field.empty() ? TransitionByte(fallback) : CheckedTransition(field));
}

// Number operands: the field as read, checked against the operand's range.
void EmitByteNumber(std::string_view field) {
  // Only the low 8 bits are kept: "300" stores 44 and warns that it does not fit 0..255.
  auto value = static_cast<uint8_t>(ParseNumber(field));
  CheckNumberField(field, 0, UINT8_MAX, value);
  EmitByte(value);
}

void EmitByteOrNone(std::string_view field) {
  int32_t number = ParseNumber(field);
  // Any negative number stores 255 without a warning, since the low bound is INT32_MIN. Above 255
  // a warning is given and the low 8 bits are kept.
  uint8_t value = number < 0 ? 255 : static_cast<uint8_t>(number);
  CheckNumberField(field, INT32_MIN, UINT8_MAX, value);
  EmitByte(value);
}

void EmitI16Number(std::string_view field) {
  int32_t number = ParseNumber(field);
  // The warning shows the value as it lands in 16 bits: "40000" is reported as stored -25536.
  CheckNumberField(field, INT16_MIN, INT16_MAX, static_cast<int16_t>(number));
  EmitI16(number);
}

void EmitI32Number(std::string_view field) {
  int32_t number = ParseNumber(field);
  CheckNumberField(field, INT32_MIN, INT32_MAX, number);
  EmitI32(number);
}

void EmitDirectString(std::string_view text, bool store_empty) {
  // -1 marks no string. Unlike EmitStringOperand, the text is interned as given: it is not
  // upper-cased and the '#' rule does not apply.
  EmitI16(text.empty() && !store_empty ? -1 : InternString(text));
}

uint8_t FlagKind(std::string_view field) {
  constexpr std::string_view kKinds = "EFVS";
  // E gives 0, F 1, V 2, S 3; an empty field or any other first byte gives 0, the same as E.
  size_t kind = field.empty() ? std::string_view::npos : kKinds.find(field[0]);
  return kind == std::string_view::npos ? 0 : static_cast<uint8_t>(kind);
}

// A recipe is space-separated items, each a kind byte followed by a field number, or by "A" for
// the whole argument text. Items are emitted in order, so the recipe order is the operand order.
// "b0 w1 w2" emits a byte from field 0, then two 16-bit numbers from fields 1 and 2.
void EmitRecipe(std::string_view recipe, const CommandArgs& args) {
  while (!recipe.empty()) {
    size_t end = recipe.find(' ');
    std::string_view item = recipe.substr(0, end);
    recipe = end == std::string_view::npos ? std::string_view() : recipe.substr(end + 1);
    char kind = item[0];
    std::string_view rest = item.substr(1);
    bool whole = rest == "A";
    int k = whole ? 0 : ParseNumber(rest);
    switch (kind) {
      case 'b':
        EmitByteNumber(whole ? args.all : args.Field(k));
        break;
      case 'n':
        EmitByteOrNone(args.Field(k));
        break;
      case 'w':
        EmitI16Number(args.Field(k));
        break;
      case 'd':
        EmitI32Number(args.Field(k));
        break;
      case 'k':
        EmitByte(FlagKind(args.Field(k)));
        break;
      case 's':
        EmitStringOperand(whole ? args.all : args.Field(k));
        break;
      case 'D':
        EmitDirectString(args.Field(k), true);
        break;
      case 'v':
        EmitI16(ParseVariableRef(args.Field(k)));
        break;
      case 't':
        // The text after "/" is the default used when the field is empty, as in "t1/500". Without
        // a "/", npos + 1 wraps to 0, so the whole item text is parsed as the default.
        EmitTransition(args, k, ParseNumber(rest.substr(rest.find('/') + 1)));
        break;
      case '=':
        // A constant byte taken from the item itself; no field is read.
        EmitByte(static_cast<uint8_t>(ParseNumber(rest)));
        break;
      // Unknown kinds emit nothing.
      default:
        break;
    }
  }
}

void BuildSprites(const CommandArgs& args) {
  std::string transition;
  std::vector<std::string> names;
  // Up to six fields are read. A field starting with a digit is the transition, and a later one
  // replaces an earlier one; any other field, empty ones included, is a sprite name. "A,B,500"
  // emits 132, a count of 2, then the two name indexes.
  for (int k = 0; k < 6; ++k) {
    std::string field = GetParamOrEol(args.all, k);
    if (field == kEndOfFields) break;
    if (StartsWithDigit(field)) {
      transition = field;
    } else {
      names.push_back(field);
    }
  }
  EmitByte(transition.empty() ? TransitionByte(1) : CheckedTransition(transition));
  EmitByte(static_cast<uint8_t>(names.size()));
  for (const std::string& name : names) EmitStringOperand(name);
}

void BuildBring(const CommandArgs& args) {
  // Speed stays 1 unless FAST (0) or SLOW (2) appears. At most four fields are read, and none
  // after the first empty one.
  uint8_t speed = 1;
  std::vector<std::string> values;
  for (int k = 0; k < 4; ++k) {
    std::string field = args.Field(k);
    if (field.empty()) break;
    if (field == "FAST") {
      speed = 0;
    } else if (field == "SLOW") {
      speed = 2;
    } else {
      values.push_back(field);
    }
  }
  EmitByte(speed);
  EmitByte(static_cast<uint8_t>(values.size()));
  for (const std::string& value : values) EmitByteNumber(value);
}

void BuildObjects(const CommandArgs& args) {
  std::vector<int32_t> variables;
  for (int k = 0; k < 6; ++k) {
    std::string field = args.Field(k);
    // The first three variables are always emitted, empty or not. From the fourth on, the first
    // empty field ends the list, so the count byte runs 3 to 6.
    if (k >= 3 && field.empty()) break;
    variables.push_back(ParseVariableRef(field));
  }
  EmitByte(static_cast<uint8_t>(variables.size()));
  for (int32_t variable : variables) EmitI16(variable);
}

void BuildSetSprite(const CommandArgs& args) {
  std::string_view values = args.all;
  uint8_t kind = 0;
  char first = values.empty() ? '\0' : values[0];
  // R takes no values: the body is the single kind byte 3, with no count.
  if (first == 'R') {
    EmitByte(3);
    return;
  }
  if (first == 'X' || first == 'Y' || first == 'A') {
    kind = first == 'X' ? 0 : first == 'Y' ? 1 : 2;
    // Drops the letter and the byte after it; a shorter text is emptied.
    values.remove_prefix(std::min<size_t>(2, values.size()));
  }
  std::vector<std::string> fields;
  for (int k = 0; k < 5; ++k) {
    std::string field = GetParamOrEol(values, k);
    if (field == kEndOfFields) break;
    fields.push_back(field);
  }
  EmitByte(kind);
  EmitByte(static_cast<uint8_t>(fields.size()));
  for (const std::string& field : fields) {
    // An empty field inside the list is stored as 0x7FFF instead of being checked as a number.
    if (field.empty()) {
      EmitI16(0x7FFF);
    } else {
      EmitI16Number(field);
    }
  }
}

// Field 0 is the flag kind and field 1 a value written before the list. The count byte covers only
// fields 2 onward, which end at the first empty field.
void BuildFlagSet2(const CommandArgs& args) {
  std::vector<std::string> values;
  for (int k = 2;; ++k) {
    std::string field = args.Field(k);
    if (field.empty()) break;
    values.push_back(field);
  }
  EmitByte(FlagKind(args.Field(0)));
  EmitByte(static_cast<uint8_t>(values.size()));
  EmitI16Number(args.Field(1));
  for (const std::string& value : values) EmitI16Number(value);
}

// IF: the condition, then a command or an assignment on the same line as a record of its own.
void BuildIf(const CommandArgs& args) {
  CompilerState& state = gCompilerState;
  // Marks the block level at the current depth as an IF block.
  state.block_type[static_cast<size_t>(state.block_depth)] = kIfBlock;
  CheckNoBraceAfter("IF", args.all);
  CompileCondition(args.all);
  // '@' is searched for in the raw text, so the chained command keeps its case and blanks; '!' is
  // searched for in the blank-free upper-cased text. When both are present, the command wins.
  size_t command = FindAsciiByte(args.raw, '@');
  size_t assignment = FindAsciiByte(args.all, '!');
  if (command == std::string::npos && assignment == std::string::npos) return;
  int32_t line = state.source_line;
  // The IF record closes with only its condition. The chained command or assignment then gets a
  // record of its own that carries the IF's source line.
  CloseRecord();
  OpenRecord(line);
  // Beyond 32 chained IFs, the second record gets a kOpNone body instead of another recursive
  // call.
  if (command != std::string::npos && gChainedIfs >= kMaxChainedIfs) {
    ReportCompileError(Sjis("IFの連結が多すぎる"), "more than 32 IFs chained on one line");
    EmitByte(kOpNone);
  } else if (command != std::string::npos) {
    ++gChainedIfs;
    // The substring starts at '@', which CompileCommand drops as the line's first byte.
    CompileCommand(std::string_view(args.raw).substr(command));
    --gChainedIfs;
  } else {
    EmitByte(kOpAssign);
    CompileExpression(std::string_view(args.all).substr(assignment + 1));
  }
}

void BuildLoop(const CommandArgs& args) {
  CompilerState& state = gCompilerState;
  auto depth = static_cast<size_t>(state.block_depth);
  state.block_type[depth] = kLoopBlock;
  // The LOOP record's start offset is kept per depth as the target to go back to.
  state.loop_back[depth] = state.record_start;
  CheckNoBraceAfter("LOOP", args.all);
  // A bare LOOP gets the fixed bytes, whose condition always holds.
  if (args.all.empty()) {
    for (uint8_t byte : kAlwaysTrue) EmitByte(byte);
  } else {
    CompileCondition(args.all);
  }
}

void BuildUntil(const CommandArgs& args) {
  // Any other text, empty included, gives kind 0.
  uint8_t kind = args.all == "CV" ? 1 : args.all == "SE" ? 2 : args.all == "BGZ" ? 3 : 0;
  EmitByte(kind);
}

void BuildWatch(const CommandArgs& args) {
  if (args.all == "ON" || args.all == "OFF") {
    // ON and OFF are the one-byte forms 255 and 254. Any other argument text gives a number byte
    // from field 0, then a variable reference from field 1.
    EmitByte(args.all == "ON" ? 255 : 254);
    return;
  }
  EmitByteNumber(args.Field(0));
  EmitI16(ParseVariableRef(args.Field(1)));
}

void BuildFace(const CommandArgs& args) {
  std::string transition = args.Field(1);
  // Field 1 counts as a transition only when it starts with a digit; otherwise the byte is 1.
  EmitByte(StartsWithDigit(transition) ? CheckedTransition(transition) : TransitionByte(1));
  EmitDirectString(args.Field(0), false);
}

void BuildScroll(const CommandArgs& args) {
  EmitDirectString(args.Field(0), true);
  EmitByteNumber(args.Field(1));
  std::string speed = args.Field(2);
  int32_t value = 1;
  // An empty speed keeps 1 without a report. A speed that ParseStrictNumber does not read as a
  // number is an error, and 1 is stored. A speed it does read is range checked, and its low 8 bits
  // are stored.
  if (!speed.empty() && ParseStrictNumber(speed, value) != StrictNumber::kRead) {
    ReportCompileError(Sjis("パラメータ不正 ") + speed,
                       "the scroll speed is not a number; 1 is used");
    value = 1;
  } else {
    CheckNumberField(speed, 0, UINT8_MAX, static_cast<uint8_t>(value));
  }
  EmitByte(static_cast<uint8_t>(value));
}

void BuildRollMode(const CommandArgs& args) {
  EmitRecipe("b0 w1 w2", args);
  std::string field = args.Field(3);
  int32_t last = ParseNumber(field);
  // A value of 0 is stored as 40; any other value keeps its low 8 bits.
  uint8_t stored = last == 0 ? 40 : static_cast<uint8_t>(last);
  CheckNumberField(field, 0, UINT8_MAX, stored);
  EmitByte(stored);
}

void BuildBgAnim(const CommandArgs& args) {
  std::string name = args.Field(0);
  // A leading "!" makes the last byte 0 instead of 1; the "!" is removed from the name before the
  // name is stored.
  bool once = !args.all.empty() && args.all[0] == '!';
  if (!name.empty() && name[0] == '!') name.erase(0, 1);
  EmitStringOperand(name);
  EmitTransition(args, 1, 1);
  EmitByte(once ? 0 : 1);
}

void BuildBody(const CommandKeyword& row, const CommandArgs& args) {
  using enum CommandBuilder;
  switch (row.builder) {
    case kFields:
      EmitRecipe(row.recipe, args);
      break;
    case kPicture:
      // PICTURE without a name drops the opcode already emitted: EmitNoOpBody rewinds to the
      // record's body start and writes kOpNone.
      if (args.Field(0).empty()) {
        ReportCompileError(Sjis("パラメータ不正"), "no picture name given");
        EmitNoOpBody();
      } else {
        EmitRecipe(row.recipe, args);
      }
      break;
    case kSprites:
      BuildSprites(args);
      break;
    case kBring:
      BuildBring(args);
      break;
    case kObjects:
      BuildObjects(args);
      break;
    case kSetSprite:
      BuildSetSprite(args);
      break;
    case kFlagSet2:
      BuildFlagSet2(args);
      break;
    case kIf:
      BuildIf(args);
      break;
    case kLoop:
      BuildLoop(args);
      break;
    case kElse:
      // ELSE has no operands; it only marks the current level as an IF block.
      gCompilerState.block_type[static_cast<size_t>(gCompilerState.block_depth)] = kIfBlock;
      break;
    case kUntil:
      BuildUntil(args);
      break;
    case kWatch:
      BuildWatch(args);
      break;
    case kWeb:
      // WEB takes its text from `cased`, so the address keeps its case and loses only its blanks.
      EmitDirectString(args.cased, false);
      break;
    case kFace:
      BuildFace(args);
      break;
    case kScroll:
      BuildScroll(args);
      break;
    case kRollMode:
      BuildRollMode(args);
      break;
    case kBgAnim:
      BuildBgAnim(args);
      break;
    case kNothing:
      break;
  }
}

}  // namespace

// 100 gives 100, 129 gives 128 (1 + 127) and 500 gives 132. Any value from 12800 up gives 255.
uint8_t TransitionByte(int32_t transition) {
  if (transition <= 128) return static_cast<uint8_t>(transition);
  int32_t hundreds = transition / 100;
  return hundreds > 128 ? 255 : static_cast<uint8_t>(hundreds + 127);
}

void CompileCommand(std::string_view line) {
  // Drops the line's first byte (the "@" or "*") and every tab. ";;" is cut before "//" is looked
  // for.
  std::string text = WithoutByte(line.empty() ? line : line.substr(1), '\t');
  CutAtMarker(text, ";;");
  // The WEB check runs on the text already cut at ";;".
  CutAtComment(text, 0, IsWebCommand(text));
  std::string match = ToUpperAscii(text);
  if (const CommandKeyword* row = FindKeyword(match)) {
    CommandArgs args;
    // The arguments start right after the keyword's length in the original-case text; no separator
    // is needed between them.
    args.raw = text.substr(row->keyword.size());
    args.cased = WithoutByte(args.raw, ' ');
    args.all = ToUpperAscii(args.cased);
    EmitByte(row->opcode);
    BuildBody(*row, args);
    return;
  }
  // An unknown command still yields a body: kOpUnknownCommand plus the index of the uncut line
  // without its first byte. AppendString adds a new string each time, even for a repeated line.
  ReportCompileError("Syntax: " + match, "unknown command");
  EmitByte(kOpUnknownCommand);
  EmitI16(AppendString(line.empty() ? line : line.substr(1)));
}

void CutLineComment(std::string& line, size_t from) {
  bool command = !line.empty() && (line[0] == '@' || line[0] == '*');
  // Only lines starting with "@" or "*" get the WEB check, read without their first byte and tabs,
  // as CompileCommand reads them.
  CutAtComment(line, from, command && IsWebCommand(WithoutByte(line.substr(1), '\t')));
}
