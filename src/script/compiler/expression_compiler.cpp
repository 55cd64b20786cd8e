/*
 * Turns infix expression text into the byte tokens of the script's expression format, appended to
 * the compiler's code through EmitByte and its kin. CompileExpression upper-cases the text, cuts
 * its comments and walks it left to right: words go to CompileWord, which splits them into table
 * letters with their digits and plain numbers, while "$" hex numbers, decimals and operators are
 * emitted directly. CompileCondition compiles the same way and then re-reads the emitted tokens to
 * warn about clauses that compare nothing. ParseVariableRef maps a command operand to a variable
 * index through the same letter table without emitting anything. EvaluateExpressionText reuses the
 * compiler's code buffer to compile a text and run it from script slot 3.
 */
#include "script/compiler/expression_compiler.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/sjis.h"
#include "script/compiler/compile_warnings.h"
#include "script/compiler/compiler_state.h"
#include "script/expression.h"
#include "script/script_slots.h"

namespace {

constexpr int kMaxVariableDigits = 5;

// One store of variables: number n of the letter is the index base + n, valid only for n in
// first..last.
struct VariableLetter {
  char letter;
  uint32_t first;  // accepted numbers first..last
  uint32_t last;
  uint32_t base;
};

// Searched in order by FindLetter and by Written, which names an index by the first range holding
// it.
constexpr VariableLetter kExpressionLetters[] = {
    {'V', 0, 9999, 0},    {'B', 0, 29999, 10000}, {'F', 0, 9999, 40000}, {'E', 0, 999, 50000},
    {'D', 0, 999, 51000}, {'R', 0, 999, 52000},   {'S', 0, 999, 53000},  {'L', 0, 99, 54000},
    {'G', 0, 99, 55000},  {'Q', 1, 1900, 55100},
};
constexpr uint32_t kConstantBase = 55100;
constexpr uint32_t kLastConstant = 9999;

// Q is found only when `with_random` is set, so ParseVariableRef refuses Q operands while
// expressions accept them.
const VariableLetter* FindLetter(char letter, bool with_random) {
  for (const VariableLetter& entry : kExpressionLetters) {
    if (entry.letter == letter && (with_random || letter != 'Q')) return &entry;
  }
  return nullptr;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only upper-case A–F count, as every caller passes upper-cased text.
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ReportOutOfRange(std::string_view letter, uint64_t number) {
  ReportCompileError(Sjis("変数範囲外 ") + std::string(letter) + std::to_string(number),
                     "no variable has that number");
}

// Picks the smallest literal token for the value read as signed: 200 takes the byte form, 300 the
// int16 form, 70000 the int32 form, and $FFFFFFFF, read as -1, the int16 form.
void EmitLiteral(uint32_t value) {
  auto number = static_cast<int32_t>(value);
  if (number >= 0 && number <= 255) {
    EmitByte(kTokenU8);
    EmitByte(static_cast<uint8_t>(number));
  } else if (number >= -32768 && number <= 32767) {
    EmitByte(kTokenI16);
    EmitI16(number);
  } else {
    EmitByte(kTokenI32);
    EmitI32(number);
  }
}

// The operator starting at `text[i]`: its token and its length, or length 0.
std::pair<uint8_t, size_t> Operator(std::string_view text, size_t i) {
  char c = text[i];
  char next = i + 1 < text.size() ? text[i + 1] : '\0';
  switch (c) {
    case '+':
      return {kTokenAdd, 1};
    case '-':
      return {kTokenSubtract, 1};
    case '*':
      return {kTokenMultiply, 1};
    case '/':
      return {kTokenDivide, 1};
    case '%':
      return {kTokenRemainder, 1};
    case '[':
      return {kTokenOpenIndex, 1};
    case ']':
      return {kTokenCloseIndex, 1};
    case '=':
      if (next == '<') return {kTokenLessEqual, 2};
      if (next == '>') return {kTokenGreaterEqual, 2};
      return {kTokenEqual, 1};
    case '<':
      if (next == '>') return {kTokenNotEqual, 2};
      if (next == '=') return {kTokenLessEqual, 2};
      return {kTokenLess, 1};
    case '>':
      if (next == '=') return {kTokenGreaterEqual, 2};
      return {kTokenGreater, 1};
    case '&':
      return {kTokenAnd, next == '&' ? 2u : 1u};
    case '|':
      return {kTokenOr, next == '|' ? 2u : 1u};
    default:
      return {0, 0};
  }
}

// A variable letter at text[i]: up to five digits follow. Returns the position after them.
size_t CompileVariable(std::string_view text, size_t i, const VariableLetter& letter) {
  size_t end = i + 1;
  uint32_t number = 0;
  // Stops after five digits, so "V123456" reads V12345 (out of range, reported, literal 0) and
  // leaves "6" for the caller to compile as a number.
  while (end < text.size() && end - i <= kMaxVariableDigits && IsDigit(text[end])) {
    number = number * 10 + static_cast<uint32_t>(text[end] - '0');
    ++end;
  }
  if (number < letter.first || number > letter.last) {
    // The bare number would read as a variable of another store: a plain 0 keeps the shape.
    ReportOutOfRange(std::string_view(&letter.letter, 1), number);
    EmitLiteral(0);
    return end;
  }
  uint32_t index = letter.base + number;
  EmitByte(static_cast<uint8_t>(index >> 8));
  EmitByte(static_cast<uint8_t>(index));
  return end;
}

// A word is a run of letters, digits, "_", "#" and double-byte characters that starts with
// anything but a digit.
bool IsWordByte(std::string_view text, size_t i) {
  char c = text[i];
  return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '#' || CharLength(text, i) == 2;
}

bool StartsWord(std::string_view text, size_t i) {
  return IsWordByte(text, i) && !IsDigit(text[i]);
}

// A variable as written: a letter of the table and nothing but digits after it.
bool IsVariableName(std::string_view word) {
  return FindLetter(word[0], true) != nullptr && std::all_of(word.begin() + 1, word.end(), IsDigit);
}

// The tokens from `start` to the end of the code, as a reader would write them.
std::string Written(int32_t start) {
  const CompilerState& state = gCompilerState;
  std::string written;
  auto end = static_cast<size_t>(state.code_length);
  for (auto i = static_cast<size_t>(start);
       i < end && i + ExpressionTokenLength(state.code[i]) <= end;) {
    uint8_t token = state.code[i];
    size_t length = ExpressionTokenLength(token);
    uint32_t value = 0;
    // Operand bytes are read little-endian, and the I16 case then re-reads the low 16 bits as
    // signed, so 0xFFFF prints as -1.
    for (size_t k = 1; k < length; ++k) value |= uint32_t{state.code[i + k]} << (8 * (k - 1));
    if (!written.empty()) written += ' ';
    if (token == kTokenU8 || token == kTokenI32) {
      written += std::to_string(static_cast<int32_t>(value));
    } else if (token == kTokenI16) {
      written += std::to_string(static_cast<int16_t>(value));
    } else {
      uint32_t index = uint32_t{token} << 8 | state.code[i + 1];
      for (const VariableLetter& entry : kExpressionLetters) {
        if (index >= entry.base + entry.first && index <= entry.base + entry.last) {
          written += entry.letter + std::to_string(index - entry.base);
          break;
        }
      }
    }
    i += length;
  }
  return written;
}

void CompileDecimal(std::string_view text, size_t& i) {
  size_t start = i;
  uint32_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  // Digits past INT32_MAX wrap in `value`; the text and that value go to CheckNumberField
  // together.
  CheckNumberField(text.substr(start, i - start), 0, INT32_MAX, static_cast<int32_t>(value));
  EmitLiteral(value);
}

// A word compiles to what its variable letters and digits give, the rest left out; a word that
// is no variable is warned about (a macro name that no macro replaced reads so).
size_t CompileWord(std::string_view text, size_t start) {
  size_t end = start;
  while (end < text.size() && IsWordByte(text, end)) end += CharLength(text, end);
  int32_t first_token = gCompilerState.code_length;
  for (size_t i = start; i < end;) {
    if (IsDigit(text[i])) {
      CompileDecimal(text.substr(0, end), i);
    } else if (const VariableLetter* letter = FindLetter(text[i], true)) {
      i = CompileVariable(text.substr(0, end), i, *letter);
    } else {
      i += CharLength(text, i);
    }
  }
  std::string_view word = text.substr(start, end - start);
  // No warning once the record has overflowed, since the tokens Written would read were dropped.
  if (!IsVariableName(word) && !gCompilerState.record_overflow) {
    std::string written = Written(first_token);
    ReportCompileWarning(
        "\"" + std::string(word) + "\" is no variable, number or operator",
        "no macro replaced it; " + (written.empty() ? "left out" : "compiled as " + written));
  }
  return end;
}

// Cuts at the first ";;" and then at the first "//" in what is left.
std::string CutComments(std::string text) {
  for (std::string_view marker : {";;", "//"}) {
    size_t at = text.find(marker);
    if (at != std::string::npos) text.resize(at);
  }
  return text;
}

// Whether every clause of the tokens from `start` on holds a comparison: the evaluator reads a
// clause without one as false.
bool EveryClauseCompares(int32_t start) {
  const CompilerState& state = gCompilerState;
  bool compares = false;
  for (auto i = static_cast<size_t>(start); i < static_cast<size_t>(state.code_length);) {
    uint8_t token = state.code[i];
    if (token == kTokenEnd) break;
    if (token == kTokenAnd || token == kTokenOr) {
      if (!compares) return false;
      compares = false;
    }
    if (token >= kTokenEqual && token <= kTokenLessEqual) compares = true;
    i += ExpressionTokenLength(token);
  }
  return compares;
}

}  // namespace

int32_t CompileCondition(std::string_view source) {
  int32_t start = gCompilerState.code_length;
  int32_t stop = CompileExpression(source);
  // After an overflow the emitted tokens are incomplete, so nothing is checked.
  if (gCompilerState.record_overflow) return stop;
  std::string text = CutComments(ToUpperAscii(source));
  // `stop` is 1-based, so `at` is the byte where the walk stopped. For "V1!=2" the walk stops at
  // "!" (index 2), and text[3] is "=", so the "!=" warning is given.
  auto at = static_cast<size_t>(stop - 1);
  if (at + 1 < text.size() && text[at] == '!' && text[at + 1] == '=') {
    ReportCompileWarning(Sjis("「!=」は比較にならない。「<>」と書く: ") + std::string(source),
                         "\"!=\" compares nothing; write \"<>\" for not equal");
  } else if (!EveryClauseCompares(start)) {
    ReportCompileWarning(Sjis("比較のない条件: ") + std::string(source),
                         "a condition without a comparison (=, <>, <, >, <=, >=)");
  }
  return stop;
}

int32_t CompileExpression(std::string_view source) {
  std::string text = CutComments(ToUpperAscii(source));
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // These bytes end the expression without being consumed; the returned position points at them.
    if (c == '@' || c == '!' || c == ')') break;
    if (StartsWord(text, i)) {
      i = CompileWord(text, i);
    } else if (c == '$') {
      size_t start = i;
      uint32_t value = 0;
      // A "$" with no hex digits after it still emits the literal 0.
      for (++i; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        value = value * 16 + static_cast<uint32_t>(HexDigit(text[i]));
      }
      CheckNumberField(std::string_view(text).substr(start, i - start), 0, UINT32_MAX,
                       static_cast<int32_t>(value));
      EmitLiteral(value);
    } else if (IsDigit(c)) {
      CompileDecimal(text, i);
    } else if (auto [token, length] = Operator(text, i); length != 0) {
      EmitByte(token);
      i += length;
    } else {
      // Blanks only part tokens and "(" groups nothing; any other byte here is left out. A "{"
      // that ends the text is said as one that opens no block.
      bool last_brace = c == '{' && text.find_first_not_of(" \t", i + 1) == std::string::npos;
      if (c != ' ' && c != '\t' && c != '(' && !last_brace) {
        ReportCompileWarning("\"" + std::string(1, c) + "\" is no variable, number or operator",
                             "left out");
      }
      ++i;
    }
  }
  EmitByte(kTokenEnd);
  // i + 1 makes the position 1-based: the stopping byte's, or size + 1 when the text ran out.
  return static_cast<int32_t>(i + 1);
}

int32_t ParseVariableRef(std::string_view text) {
  if (text.empty()) return -1;
  const VariableLetter* letter = nullptr;
  size_t i = 0;
  if (!IsDigit(text[0])) {
    letter = FindLetter(text[0], false);
    if (letter == nullptr) return -1;
    i = 1;
  }
  uint64_t number = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // The number is capped at 2^30 so long digit runs cannot wrap; they are still reported as out
    // of range.
    number = std::min<uint64_t>(number * 10 + static_cast<uint64_t>(text[i] - '0'), 1u << 30);
  }
  // Only Q has a nonzero lower bound, and Q is refused above, so checking `last` alone suffices.
  // Digits stop at the first non-digit, so "V12X" gives 12 and a lone "V" gives V0.
  if (letter == nullptr) {
    if (number > kLastConstant) {
      ReportOutOfRange("", number);
      return -1;
    }
    // For example "7" gives 55107.
    return static_cast<int32_t>(kConstantBase + number);
  }
  if (number > letter->last) {
    ReportOutOfRange(std::string_view(&letter->letter, 1), number);
    return -1;
  }
  return static_cast<int32_t>(letter->base + number);
}

bool EvaluateExpressionText(std::string_view text) {
  CompilerState& state = gCompilerState;
  // Resetting the code discards any compilation in progress, which is why this must not run during
  // one.
  state.code_length = 0;
  state.code_full = false;
  CompileExpression(text);
  ScriptSlot& slot = gScriptSlots[3];
  std::copy_n(state.code.begin(), state.code_length, slot.code.begin());
  slot.code_size = state.code_length;
  slot.pc = 0;
  // EvaluateExpression runs from slot 3 with the working pc at 0; the caller's pc is restored
  // afterwards.
  int32_t saved_pc = gWorkingPc;
  gWorkingPc = 0;
  int result = EvaluateExpression(kConditionMode, 3);
  gWorkingPc = saved_pc;
  return result != 0;
}
