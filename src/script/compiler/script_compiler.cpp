/*
 * Compiles a script source file, line by line, into the records held in gCompilerState, and writes
 * the result out as a compiled script file. CompileScriptFile decides whether to compile, and
 * CompileScriptSource loads the global macros from "_DEF" on its first run, resets the state,
 * reads the lines and hands each one to rule handling or to CompileNormalLine. A normal line has
 * its macros applied, may get an implicit wait record before it, resolves the jump slots waiting
 * for it, and is then compiled by its first character into its own record. Choice lines scan ahead
 * for their options and leave int16 slots that later lines fill as their records open, and blocks
 * patch their open records when they close. A Compilation holds per-run state, while CompilerState
 * carries code, strings, labels and blocks across the calls.
 */
#include "script/compiler/script_compiler.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "script/choice_table.h"
#include "script/compiled_script.h"
#include "script/compiler/command_compiler.h"
#include "script/compiler/compile_warnings.h"
#include "script/compiler/compiled_script_writer.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/expression_compiler.h"
#include "script/compiler/keyword_table.h"
#include "script/compiler/script_sources.h"
#include "script/opcodes.h"

namespace {

// Emitted where a conditional option's compiled condition goes, so an unconditional option needs
// no condition text.
constexpr uint8_t kAlwaysTrue[] = {0x00, 0x00, 0xF5, 0x00, 0x00, 0xFF};  // V0 = V0

// `line` must match a whole source line exactly; `stored` decides whether the marker itself enters
// the string table; `mode` becomes the rule mode for every later line.
struct RuleMarker {
  std::string_view line;
  int mode;
  bool stored;
};
constexpr RuleMarker kRuleMarkers[] = {
    {"#RULE_SPR", 6, false},   {"#RULE_BG", 6, false},     {"#RULE_SPR2", 6, true},
    {"#RULE_BG2", 6, true},    {"#RULE_MAP_OLD", 3, true}, {"#RULE_ETC", 4, true},
    {"#RULE_VIEWER", 5, true}, {"#RULE_DIC", 7, true},
};
// In this mode empty lines are kept as empty strings and CheckDefinitionNumbers is skipped.
constexpr int kDictionaryMode = 7;

struct ChoiceKeyword {
  std::string_view keyword;
  uint8_t opcode;
};
// Matched by prefix after the line's first character ("*" or "@").
constexpr ChoiceKeyword kChoiceKeywords[] = {
    {"CJMP", kOpCjmp}, {"SELECT", kOpSelect}, {"SWITCH", kOpSwitch}, {"CLICKMAP", kOpClickMap}};

// Shift-JIS texts the line syntax knows.
struct SyntaxTexts {
  std::string option = Sjis("●");
  std::string speaker_open = Sjis("【");
  std::string speaker_close = Sjis("】");
  std::string yen = Sjis("￥");
  std::array<std::string, 4> players{Sjis("＄０"), Sjis("＄１"), Sjis("＄２"), Sjis("＄３")};
};

// Built on first use and shared afterwards.
const SyntaxTexts& Texts() {
  static const SyntaxTexts texts;
  return texts;
}

// One compilation's own state besides CompilerState.
struct Compilation {
  // The whole file, so ScanOptions can look past the line being compiled.
  const std::vector<std::string>* lines = nullptr;
  // Zero until a rule marker is seen; every marker sets a nonzero mode, so from then on every line
  // is a rule line.
  int rule_mode = 0;
  int wait_state = 0;  // 0 none, 1 a wait is due before the next line, 2 one was just placed
  // Set by a text line and cleared on every other line; only an empty line under
  // CfgAutoWaitAccumulates 2 reads it.
  bool previous_was_text = false;
  // Keeps the line-limit error to one report per compilation.
  bool line_limit_reported = false;
  std::set<int32_t> option_lines;  // the options some choice line's scan found
};

// Removes every tab, not only leading ones.
std::string WithoutTabs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\t') out.push_back(c);
  }
  return out;
}

// Only the first occurrence is looked at, and it is kept when it starts before `after`. With
// `after` 1, a line that begins with ";;" stays whole and later compiles as a comment statement.
void CutAt(std::string& text, std::string_view marker, size_t after) {
  size_t at = text.find(marker);
  if (at != std::string::npos && at >= after) text.resize(at);
}

// Start of the text's last character, npos for the empty text.
size_t LastCharStart(std::string_view text) {
  size_t last = std::string_view::npos;
  // Steps by CharLength so the second byte of a double-byte character is never taken for a
  // character of its own.
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
  return last;
}

// Position of `needle` at a character boundary of `text`, npos if none.
size_t FindText(std::string_view text, std::string_view needle) {
  // Tests only character starts, so a needle cannot match from the middle of a double-byte
  // character.
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (text.substr(i).starts_with(needle)) return i;
  }
  return std::string_view::npos;
}

// Each macro replaces only its first occurrence, found as a plain substring, with globals before
// locals in definition order, and each later macro sees what earlier ones inserted. For example,
// with "#A" as "V1", "!#A=#A+1" becomes "!V1=#A+1".
void ApplyMacros(std::string& line) {
  const CompilerState& state = gCompilerState;
  auto apply = [&line](const std::vector<std::string>& names,
                       const std::vector<std::string>& values) {
    for (size_t m = 0; m < names.size(); ++m) {
      size_t at = line.find(names[m]);
      if (at != std::string::npos) line.replace(at, names[m].size(), values[m]);
    }
  };
  apply(state.global_macro_names, state.global_macro_values);
  apply(state.local_macro_names, state.local_macro_values);
}

// A "#NAME<tab>value" line; false when the line holds no tab.
bool SplitMacro(std::string_view line, std::string& name, std::string& value) {
  // The name keeps its "#" and everything before the first tab; the value is all that follows it,
  // later tabs included.
  size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  name = line.substr(0, tab);
  value = line.substr(tab + 1);
  return true;
}

void LoadGlobalMacros(const std::vector<std::string>& lines) {
  CompilerState& state = gCompilerState;
  // Starts at index 1, so the definitions file's first line is never a macro.
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string name, value;
    if (lines[i].starts_with('#') && SplitMacro(lines[i], name, value)) {
      state.global_macro_names.push_back(std::move(name));
      state.global_macro_values.push_back(std::move(value));
    }
  }
}

// Stores a rule line with its source line, which the definition readers name in their reports.
void StoreRuleLine(std::string_view text, size_t index) {
  // The line number is kept only when the string was stored, so string_lines grows in step with
  // strings.
  if (AppendString(text) >= 0) gCompilerState.string_lines.push_back(static_cast<uint32_t>(index));
}

void CompileRuleLine(const std::string& line, size_t index, int mode) {
  if (mode == kDictionaryMode && line.empty()) {
    StoreRuleLine("", index);
    return;
  }
  // Outside the dictionary, empty lines and lines beginning with ";" are dropped before any
  // processing.
  if (line.empty() || line[0] == ';') return;
  std::string text = WithoutTabs(ToUpperAscii(line));
  CutAt(text, ";;", 0);
  CutAt(text, "//", 0);
  if (text.empty()) return;
  if (mode != kDictionaryMode) {
    // Set so that reports from CheckDefinitionNumbers name this line.
    gCompilerState.source_line = static_cast<int32_t>(index);
    CheckDefinitionNumbers(text);
  }
  StoreRuleLine(text, index);
}

// True when the line is a rule marker: the mode is set and the marker stored or dropped.
bool TakeRuleMarker(const std::string& line, size_t index, Compilation& compilation) {
  for (const RuleMarker& marker : kRuleMarkers) {
    if (line != marker.line) continue;
    compilation.rule_mode = marker.mode;
    if (marker.stored) CompileRuleLine(line, index, marker.mode);
    return true;
  }
  return false;
}

// Text lines schedule an implicit wait before the next line. A trailing single-byte backslash (on
// a line longer than one byte) or a trailing full-width yen is removed and cancels that wait. For
// example "Hello\" stores "Hello" with no wait.
void CompileText(std::string line, Compilation& compilation) {
  EmitByte(kOpText);
  compilation.wait_state = 1;
  compilation.previous_was_text = true;
  size_t last = LastCharStart(line);
  // `last == size - 1` makes sure the backslash is a whole single-byte character, not the trailing
  // byte of a double-byte one.
  if (line.size() > 1 && last == line.size() - 1 && line[last] == '\\') {
    line.pop_back();
    compilation.wait_state = 0;
  } else if (last != std::string::npos && line.substr(last) == Texts().yen) {
    line.resize(last);
    compilation.wait_state = 0;
  }
  EmitI16(InternString(line));
}

// `rest` follows "<". In "<(V1=1)Yes" the string is "Yes" and the condition compiles from
// "V1=1)Yes", stopping at ")". With no ")" the text is empty and the string index is -1.
void CompileOption(std::string_view rest) {
  EmitByte(kOpOption);
  std::string_view text = rest;
  bool conditional = rest.starts_with('(');
  if (conditional) {
    size_t close = FindAsciiByte(rest, ')');
    text = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
  }
  EmitI16(text.empty() ? -1 : InternString(text));
  if (conditional) {
    CompileCondition(rest.substr(1));
  } else {
    for (uint8_t byte : kAlwaysTrue) EmitByte(byte);
  }
}

// Names are matched without regard to case. A duplicate is reported but still emits a label with
// the first definition's index, whose offset stays in place. Past kMaxScriptLabels the record
// becomes a no-op.
void CompileLabel(std::string_view name) {
  CompilerState& state = gCompilerState;
  std::string key = ToUpperAscii(name);
  auto found = state.label_index.find(key);
  if (found != state.label_index.end()) {
    ReportCompileError(Sjis("重複定義") + std::string(name), "the label is defined twice");
    EmitByte(kOpLabel);
    EmitByte(static_cast<uint8_t>(found->second));
    return;
  }
  if (state.label_names.size() >= static_cast<size_t>(kMaxScriptLabels)) {
    ReportCompileError(Sjis("ラベル数が256超") + std::string(name),
                       "more than 256 labels in one script");
    EmitByte(kOpNone);
    return;
  }
  auto index = static_cast<int32_t>(state.label_names.size());
  EmitByte(kOpLabel);
  EmitByte(static_cast<uint8_t>(index));
  state.label_names.emplace_back(name);
  state.label_index.emplace(std::move(key), index);
  // The offset recorded is the code length just after the label's two bytes.
  state.label_offsets[static_cast<size_t>(index)] = state.code_length;
}

// "$0" to "$3", in single-byte or full-width form, become the player speaker with that index; any
// other name is a string operand.
void CompileSpeaker(std::string_view name) {
  constexpr std::array<std::string_view, 4> kPlayers{"$0", "$1", "$2", "$3"};
  for (size_t k = 0; k < kPlayers.size(); ++k) {
    if (name == kPlayers[k] || name == Texts().players[k]) {
      EmitByte(kOpPlayerSpeaker);
      EmitByte(static_cast<uint8_t>(k));
      return;
    }
  }
  EmitByte(kOpSpeaker);
  EmitStringOperand(name);
}

// A block line is its brace alone: what follows it on the line is left out.
void CheckBraceAlone(const std::string& line) {
  // Only blanks and tabs may follow the brace at line[0].
  if (line.find_first_not_of(" \t", 1) == std::string::npos) return;
  std::string brace(1, line[0]);
  ReportCompileWarning(
      "\"" + line + "\" " + (brace == "{" ? "opens" : "closes") + " one block",
      "the text after its \"" + brace + "\" is left out; put each brace on a line of its own");
}

void OpenBlock(const std::string& line) {
  CompilerState& state = gCompilerState;
  // The limit keeps depth + 1 inside the arrays sized kMaxOpenBlocks + 1.
  if (state.block_depth >= kMaxOpenBlocks) {
    ReportCompileError(Sjis("ブロックネストが10段を超えた。") + line,
                       "a block opened inside 9 open ones");
    EmitByte(kOpNone);
    return;
  }
  auto depth = static_cast<size_t>(state.block_depth);
  // A LOOP heads only the block right after it; a later block at its depth would loop back to it
  // for ever.
  if (state.block_type[depth] == kLoopBlock &&
      state.previous_body_start !=
          state.loop_back[depth] + static_cast<int32_t>(kInstructionHeaderSize)) {
    state.block_type[depth] = kPlainBlock;
  }
  EmitByte(kOpBlockOpen);
  EmitByte(static_cast<uint8_t>(state.block_type[depth]));
  // The placeholder is patched by CloseBlock; block_start is the offset right after it, so
  // block_start - 2 addresses it.
  EmitI16(0);
  state.block_start[depth] = state.code_length;
  ++state.block_depth;
  // The inner depth starts plain, so a LOOP left over there from an earlier block does not carry
  // into this one.
  state.block_type[depth + 1] = kPlainBlock;
  CheckBraceAlone(line);
}

void CloseBlock(const std::string& line) {
  CompilerState& state = gCompilerState;
  if (state.block_depth == 0) {
    ReportCompileError(Sjis("ブロック { } がおかしい。") + line, "a \"}\" with no open block");
    EmitByte(kOpNone);
    return;
  }
  // Depth zero is refused above, so the decrement never goes negative.
  auto depth = static_cast<size_t>(--state.block_depth);
  int32_t type = state.block_type[depth];
  EmitByte(kOpBlockClose);
  EmitByte(static_cast<uint8_t>(type));
  // Loops point back to loop_back, and other blocks point to their own start.
  EmitI16(type == kLoopBlock ? state.loop_back[depth] : state.block_start[depth]);
  // The open record's int16 receives the code length just past this close's operands.
  PatchI16(state.block_start[depth] - 2, state.code_length);
  CheckBraceAlone(line);
}

const ChoiceKeyword* FindChoiceKeyword(std::string_view upper) {
  for (const ChoiceKeyword& choice : kChoiceKeywords) {
    if (upper.substr(1).starts_with(choice.keyword)) return &choice;
  }
  return nullptr;
}

std::string_view After(std::string_view text, size_t count) {
  // Clamping keeps substr from throwing when the line is shorter than its keyword.
  return text.substr(std::min(count, text.size()));
}

// Removes leading blanks and then leading tabs, so "  \t X" becomes " X". A line of blanks only
// becomes empty, and a line that then starts with "//" is cleared.
void StripIndent(std::string& line) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) start = line.size();
  while (start < line.size() && line[start] == '\t') ++start;
  line.erase(0, start);
  if (line.starts_with("//")) line.clear();
}

bool IsOption(std::string_view line) {
  return line.starts_with('<') || line.starts_with(Texts().option);
}

// The options of the choice block below line `line`, each line seen as the line compiler sees it
// (indent of blanks and tabs removed): their line indices, and the line of the "}" that closes the
// block (the line count when the file ends first).
void ScanOptions(Compilation& compilation, int32_t line, std::vector<int32_t>& options,
                 int32_t& end) {
  const auto& lines = *compilation.lines;
  // Scanning starts at the current depth, so the "{" after the choice line raises it to own_depth.
  // Options count only at exactly that depth, which skips nested blocks' options, and the first
  // drop below ends the scan. If the next non-empty line is not "{", the scan ends there at once
  // with no options.
  int32_t own_depth = gCompilerState.block_depth + 1;
  int32_t depth = gCompilerState.block_depth;
  end = static_cast<int32_t>(lines.size());
  for (size_t j = static_cast<size_t>(line) + 1; j < lines.size(); ++j) {
    std::string text = lines[j];
    StripIndent(text);
    if (text.empty()) continue;
    if (text[0] == '{') ++depth;
    if (text[0] == '}') --depth;
    if (depth < own_depth) {
      end = static_cast<int32_t>(j);
      return;
    }
    if (depth == own_depth && IsOption(text)) {
      options.push_back(static_cast<int32_t>(j));
      compilation.option_lines.insert(static_cast<int32_t>(j));
    }
  }
}

void CompileChoice(const std::string& line, const ChoiceKeyword& choice, Compilation& compilation) {
  CompilerState& state = gCompilerState;
  // A choice line ends any LOOP heading at this depth.
  state.block_type[static_cast<size_t>(state.block_depth)] = kPlainBlock;
  std::string upper = ToUpperAscii(line);
  // wait_state 2 means an implicit wait record was placed just before this line; its body opcode
  // is overwritten with none, so a SELECT is never preceded by that wait.
  if (choice.opcode == kOpSelect && compilation.wait_state == 2) {
    state.code[static_cast<size_t>(state.previous_body_start)] = kOpNone;
    compilation.wait_state = 0;
  }
  EmitByte(choice.opcode);
  if (choice.opcode == kOpCjmp) {
    // The offsets count the leading "*" or "@" and one blank: "@CJMP " is 6 bytes and "@SELECT "
    // 8. A CJMP with no variable uses S6.
    std::string_view variable = After(upper, 6);
    EmitI16(ParseVariableRef(variable.empty() ? "S6" : variable));
  } else if (choice.opcode == kOpSelect) {
    EmitI16(ParseVariableRef(After(upper, 8)));
  } else if (choice.opcode == kOpClickMap) {
    EmitI16(InternString(After(upper, 10)));
  }
  std::vector<int32_t> options;
  int32_t end = 0;
  ScanOptions(compilation, state.source_line, options, end);
  // Both limits are checked before any option byte is emitted, and a refused choice's body becomes
  // the no-op.
  if (options.size() > static_cast<size_t>(kMaxChoiceOptions)) {
    ReportCompileError(Sjis("選択肢が30を超えた") + line, "more than 30 options in one choice");
    EmitNoOpBody();
    return;
  }
  if (state.pending_count + static_cast<int32_t>(options.size()) + 1 > kMaxPendingReferences) {
    ReportCompileError(Sjis("選択肢の参照が100を超えた") + line,
                       "more than 100 choice options wait for their lines");
    EmitNoOpBody();
    return;
  }
  EmitByte(static_cast<uint8_t>(options.size()));
  options.push_back(end);
  for (int32_t option : options) {
    AddPendingReference(option, state.code_length);
    EmitI16(0);
  }
}

// Compiles the statement by its first character into the open record.
void CompileStatement(const std::string& line, Compilation& compilation) {
  CompilerState& state = gCompilerState;
  switch (line[0]) {
    case '!':
      EmitByte(kOpAssign);
      CheckAssignmentValue(std::string_view(line).substr(1));
      CompileExpression(std::string_view(line).substr(1));
      return;
    // The macro is recorded after ApplyMacros has run for this line, so it applies only to later
    // lines; the line itself is stored as a string.
    case '#': {
      EmitByte(kOpLine);
      EmitStringOperand(line);
      std::string name, value;
      if (SplitMacro(line, name, value)) {
        state.local_macro_names.push_back(std::move(name));
        state.local_macro_values.push_back(std::move(value));
      }
      return;
    }
    case '*':
    case '@':
      if (const ChoiceKeyword* choice = FindChoiceKeyword(ToUpperAscii(line))) {
        CompileChoice(line, *choice, compilation);
      } else {
        CompileCommand(line);
      }
      return;
    case '/':
    case ';':
      EmitByte(kOpLine);
      EmitI16(-1);
      return;
    case ':':
      CompileLabel(std::string_view(line).substr(1));
      return;
    case '<':
      CompileOption(std::string_view(line).substr(1));
      return;
    case '=':
      EmitByte(kOpEqualsLine);
      return;
    case '>':
      CompileSpeaker(std::string_view(line).substr(1));
      return;
    case '\\':
      EmitByte(kOpPageWait);
      return;
    case '{':
      OpenBlock(line);
      return;
    case '}':
      CloseBlock(line);
      return;
    default:
      CompileText(line, compilation);
      return;
  }
}

void ConvertSpeakerLine(std::string& line) {
  const SyntaxTexts& texts = Texts();
  if (!line.starts_with(texts.speaker_open)) return;
  // Mode 1 keeps only the name between the brackets, dropping the rest of the line (the whole rest
  // when no closing bracket is found). Mode 2 puts ">" before the full line, brackets included.
  // Any other value leaves the line to compile as text.
  if (gConfig[CfgSpeakerBracketMode] == 1) {
    std::string_view name = std::string_view(line).substr(texts.speaker_open.size());
    name = name.substr(0, FindText(name, texts.speaker_close));
    line = ">" + std::string(name);
  } else if (gConfig[CfgSpeakerBracketMode] == 2) {
    line = ">" + line;
  }
}

// The wait gets its own record with the next line's number. With CfgAutoWaitAccumulates set, its
// body is a no-op. wait_state 2 lets a following SELECT cancel it.
void PlaceImplicitWait(int32_t index, Compilation& compilation) {
  OpenRecord(index);
  EmitByte(gConfig[CfgAutoWaitAccumulates] != 0 ? uint8_t{kOpNone} : uint8_t{kOpPageWait});
  CloseRecord();
  compilation.wait_state = 2;
}

void CompileNormalLine(std::string line, int32_t index, Compilation& compilation) {
  // Later lines are dropped because the record's line field is signed 16-bit; the error is given
  // once.
  if (index > kMaxSourceLine) {
    if (!compilation.line_limit_reported)
      ReportCompileError(Sjis("行数が32767を超えた"), "lines past line 32767 are dropped");
    compilation.line_limit_reported = true;
    return;
  }
  gCompilerState.source_line = index;
  ApplyMacros(line);
  if (compilation.wait_state == 1) PlaceImplicitWait(index, compilation);
  // Resolved after any implicit wait, so a choice jumps to this line's own record rather than to
  // the wait.
  ResolvePendingReferences(index);
  StripIndent(line);
  OpenRecord(index);
  if (line.empty()) {
    bool page_end = gConfig[CfgAutoWaitAccumulates] == 2 && compilation.previous_was_text;
    EmitByte(page_end ? uint8_t{kOpPageWait} : uint8_t{kOpEmptyLine});
    compilation.previous_was_text = false;
    CloseRecord();
    return;
  }
  compilation.previous_was_text = false;
  // Comments are cut from position 1, so a line that begins with one keeps it and compiles as a
  // comment statement.
  CutAt(line, ";;", 1);
  CutLineComment(line, 1);
  if (line.starts_with(Texts().option)) line = "<" + line.substr(Texts().option.size());
  // An option no choice line lists is never shown.
  if (line.starts_with('<') && !compilation.option_lines.contains(index)) {
    ReportCompileError(Sjis("選択肢がどの選択にも入っていない: ") + line,
                       "an option line outside every choice block is never shown");
  }
  ConvertSpeakerLine(line);
  CompileStatement(line, compilation);
  CloseRecord();
  // The window in which a SELECT may cancel the wait lasts only one line.
  if (compilation.wait_state == 2) compilation.wait_state = 0;
}

// Splits on CR, LF or CRLF, without adding an empty last line after a final break: "A\r\n\r\nB"
// gives "A", "" and "B". An empty file gives no lines, and an unopenable one gives nullopt.
std::optional<std::vector<std::string>> ReadSourceLines(std::string_view path) {
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return lines;
}

// False when either time cannot be read, so a missing compiled file always leads to compiling.
bool CompiledFileIsNewer(const std::string& source, const std::string& compiled) {
  std::error_code error;
  auto compiled_time = std::filesystem::last_write_time(compiled, error);
  if (error) return false;
  auto source_time = std::filesystem::last_write_time(source, error);
  return !error && source_time < compiled_time;
}

}  // namespace

// An unreadable file gives no lines.
std::vector<std::string> LoadSourceLines(std::string_view path) {
  return ReadSourceLines(path).value_or(std::vector<std::string>{});
}

int CompileScriptSource(std::string_view name) {
  CompilerState& state = gCompilerState;
  // `made` is set before the lookup, so a missing "_DEF" fails this call only and is never looked
  // for again.
  if (!state.made) {
    state.made = true;
    std::string definitions = FindScriptSource("_DEF");
    if (definitions.empty()) return 1;
    LoadGlobalMacros(LoadSourceLines(definitions));
  }
  ResetCompilation();
  std::string path = FindScriptSource(name);
  if (path.empty()) return 1;
  auto lines = ReadSourceLines(path);
  if (!lines) return 1;
  size_t file_lines = lines->size();
  // The closing "@end" is added unless the first line starts "#RULE"; file_lines still counts only
  // the file's own lines.
  if (lines->empty() || !lines->front().starts_with("#RULE")) lines->push_back("@end");

  Compilation compilation;
  compilation.lines = &*lines;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (TakeRuleMarker(line, i, compilation)) continue;
    if (compilation.rule_mode != 0) {
      CompileRuleLine(line, i, compilation.rule_mode);
    } else {
      CompileNormalLine(line, static_cast<int32_t>(i), compilation);
    }
  }
  // A choice block left open still gets its slots filled below.
  if (state.block_depth != 0) {
    // Named by the file's own last line (an open block came from the file), not the "@end"
    // that closes the code.
    state.source_line = static_cast<int32_t>(file_lines - 1);
    ReportCompileError(Sjis("ブロック { } がおかしい。") + (*lines)[file_lines - 1],
                       "a block still open at the end of the file");
  }
  ResolveAllPendingReferences();
  // EmitByte always leaves room for this closing byte.
  state.code[static_cast<size_t>(state.code_length++)] = 0;
  return 0;
}

bool WriteCompiledScriptFile(const std::string& path, size_t source_lines) {
  const CompilerState& state = gCompilerState;
  CompiledScriptParts parts;
  parts.code.assign(state.code.begin(), state.code.begin() + state.code_length);
  parts.strings = state.strings;
  for (size_t i = 0; i < state.label_names.size(); ++i) {
    parts.labels.push_back({state.label_names[i], static_cast<uint16_t>(state.label_offsets[i])});
  }
  // Counts above 0xFFFF are clamped to fit the uint16 field.
  parts.source_lines = static_cast<uint16_t>(std::min<size_t>(source_lines, 0xFFFF));
  // Only a source that was rules from its first stored line has a line for every string.
  if (state.string_lines.size() == state.strings.size()) parts.string_lines = state.string_lines;
  std::vector<uint8_t> bytes = WriteCompiledScript(parts);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // False too when the file could not be opened, since the stream is then in a failed state.
  return static_cast<bool>(out);
}

std::string CompiledScriptPath(std::string_view source_path) {
  // Drops the last character and appends "CMP", so "SCENE.S" gives "SCENE.CMP".
  std::string path(source_path.substr(0, source_path.empty() ? 0 : source_path.size() - 1));
  return path + "CMP";
}

int CompileScriptFile(std::string_view name, int mode) {
  std::string source = FindScriptSource(name);
  if (source.empty()) return 1;
  std::string compiled = CompiledScriptPath(source);
  // A compiled file newer than its source skips the work and returns 1, the same value as a
  // failure.
  if (mode < kCompileAlways && CompiledFileIsNewer(source, compiled)) return 1;
  // kWriteCurrentResult skips compiling and writes whatever gCompilerState already holds.
  if (mode != kWriteCurrentResult && CompileScriptSource(ToUpperAscii(name)) == 1) return 1;
  return WriteCompiledScriptFile(compiled, LoadSourceLines(source).size()) ? 0 : 1;
}
