/*
 * Warns when a number field or a definition line would be stored differently from what it says;
 * the compiled bytes are left unchanged. Fields are read again here by a saturating reader, so an
 * overlong number shows up as out of range instead of wrapping. CheckNumberField compares that
 * reading with the operand's range. CheckDefinitionNumbers tests each field's leading number with
 * ParseStrictNumber.
 */
#include "script/compiler/compile_warnings.h"

#include <algorithm>
#include <string>

#include "common/script_error.h"
#include "core/config/param_text.h"

namespace {

// Any value past this does not fit any operand, and keeps the saturated sum from overflowing.
constexpr uint64_t kSaturation = uint64_t{1} << 40;

// Hex digits count only after "$"; -1 ends the digits.
int DigitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hexadecimal && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (hexadecimal && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct ReadNumber {
  bool whole = false;  // the field is a number and nothing else
  int64_t value = 0;   // saturated, not wrapped
};

// The field read as the parameter reader reads it ("-" and "$" prefixes), without wrapping.
ReadNumber ReadField(std::string_view field) {
  // Leading blanks and tabs are skipped; a trailing one makes the field not whole.
  size_t first = field.find_first_not_of(" \t");
  std::string_view rest = first == std::string_view::npos ? "" : field.substr(first);
  bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  bool hexadecimal = !rest.empty() && rest.front() == '$';
  if (hexadecimal) rest.remove_prefix(1);
  uint64_t value = 0;
  size_t digits = 0;
  for (; digits < rest.size(); ++digits) {
    int digit = DigitValue(rest[digits], hexadecimal);
    if (digit < 0) break;
    // "99999999999999" stops growing at 2^40, past every operand range, so it reads as out of
    // range.
    value = std::min(value * (hexadecimal ? 16 : 10) + static_cast<uint64_t>(digit), kSaturation);
  }
  int64_t signed_value = static_cast<int64_t>(value);
  // A whole field needs at least one digit and nothing after the digits, so "-", "$" and "12X" are
  // not numbers.
  return {digits > 0 && digits == rest.size(), negative ? -signed_value : signed_value};
}

// The number a field starts with, as the definition readers take it: after blanks, an optional
// "-" and "$", the digits up to the first other byte.
std::string_view LeadingNumber(std::string_view field) {
  // Only spaces are skipped here; the returned text keeps its "-" and "$".
  size_t at = std::min(field.find_first_not_of(" "), field.size());
  size_t start = at;
  if (at < field.size() && field[at] == '-') ++at;
  bool hexadecimal = at < field.size() && field[at] == '$';
  if (hexadecimal) ++at;
  while (at < field.size() && DigitValue(field[at], hexadecimal) >= 0) ++at;
  return field.substr(start, at - start);
}

}  // namespace

void ReportCompileWarning(std::string_view text, std::string_view gloss) {
  ReportScriptError(kCompileWarningKind, text, gloss);
}

void CheckNumberField(std::string_view field, int64_t low, int64_t high, int64_t stored) {
  if (field.empty()) return;
  ReadNumber number = ReadField(field);
  std::string quoted = "\"" + std::string(field) + "\"";
  std::string result = "; stored as " + std::to_string(stored);
  // A field that is not whole is reported as not a number, even when its leading digits would fit.
  if (!number.whole) {
    ReportCompileWarning(quoted + " is not a number" + result);
  } else if (number.value < low || number.value > high) {
    ReportCompileWarning(quoted + " does not fit (" + std::to_string(low) + ".." +
                         std::to_string(high) + ")" + result);
  }
}

void CheckDefinitionNumbers(std::string_view line) {
  // Fields run between "," and ":". The empty text after a trailing separator is visited too, and
  // the loop ends once start passes the end.
  for (size_t start = 0; start <= line.size();) {
    size_t end = std::min(line.find_first_of(",:", start), line.size());
    // Only the leading number is tested: "12abc" is tested as "12".
    std::string_view number = LeadingNumber(line.substr(start, end - start));
    int32_t unused = 0;
    if (ParseStrictNumber(number, unused) == StrictNumber::kTooLarge) {
      ReportCompileWarning("\"" + std::string(number) + "\" does not fit in 32 bits");
    }
    start = end + 1;
  }
}

void CheckAssignmentValue(std::string_view assignment) {
  size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return;
  if (assignment.find_first_not_of(" \t", equals + 1) == std::string_view::npos) {
    ReportCompileWarning("nothing follows \"=\" in \"" + std::string(assignment) + "\"");
  }
}

void CheckNoBraceAfter(std::string_view command, std::string_view arguments) {
  size_t last = arguments.find_last_not_of(" \t");
  // Trailing blanks and tabs are ignored when looking for the "{".
  if (last != std::string_view::npos && arguments[last] == '{') {
    ReportCompileWarning("the \"{\" after " + std::string(command) +
                         " opens no block; a block's \"{\" stands on a line of its own");
  }
}
