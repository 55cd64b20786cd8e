/*
 * Splits parameter texts into fields at "," or ":" and reads numbers from them. FindField returns
 * a view into the caller's text, which GetParam and GetParamOrEol copy and GetParamNumber hands to
 * ParseNumber. ParseNumber stops at the first non-digit and wraps, while ParseStrictNumber rejects
 * trailing bytes and reports overflow instead.
 */
#include "core/config/param_text.h"

#include <optional>

#include "platform/checksum.h"

namespace {

constexpr std::string_view kSeparators = ",:";

std::string_view SkipBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Field n, or nothing when the text ends before it starts.
std::optional<std::string_view> FindField(std::string_view text, int n) {
  if (n < 0) return std::nullopt;
  text = SkipBlanks(text);
  size_t start = 0;
  // Field n starts just after the n-th separator: for "a,b:c" and n = 2, two separators are passed
  // and start lands on "c".
  for (int seen = 0; seen < n; ++seen) {
    size_t separator = text.find_first_of(kSeparators, start);
    if (separator == std::string_view::npos) return std::nullopt;
    start = separator + 1;
  }
  // This also covers an empty or all-blank text, which has not even a field 0.
  if (start >= text.size()) return std::nullopt;
  size_t end = text.find_first_of(kSeparators, start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int DigitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string GetParam(std::string_view text, int n) {
  return std::string(FindField(text, n).value_or(std::string_view()));
}

std::string GetParamOrEol(std::string_view text, int n) {
  // Checked before FindField because SkipBlanks turns a blank text into an empty view, after which
  // it would get "_EOL_" like a truly empty one.
  if (!text.empty() && SkipBlanks(text).empty()) return std::string();
  std::optional<std::string_view> field = FindField(text, n);
  return field ? std::string(*field) : std::string("_EOL_");
}

int32_t GetParamNumber(std::string_view text, int n) {
  std::optional<std::string_view> field = FindField(text, n);
  return field ? ParseNumber(*field) : 0;
}

int32_t ParseNumber(std::string_view text) {
  std::string_view rest = SkipBlanks(text);
  bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  bool hexadecimal = !rest.empty() && rest.front() == '$';
  if (hexadecimal) rest.remove_prefix(1);
  if (!hexadecimal && (rest.empty() || DigitValue(rest.front(), false) < 0)) return 0;

  uint32_t base = hexadecimal ? 16 : 10;
  uint32_t value = 0;
  for (char c : rest) {
    int digit = DigitValue(c, hexadecimal);
    if (digit < 0) break;
    // Unsigned arithmetic wraps instead of overflowing: "$1FFFFFFFF" ends as 0xFFFFFFFF and reads
    // as -1.
    value = value * base + static_cast<uint32_t>(digit);
  }
  // Negating in unsigned form lets "-2147483648" give INT32_MIN without signed overflow.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

StrictNumber ParseStrictNumber(std::string_view text, int32_t& value) {
  std::string_view rest = SkipBlanks(text);
  bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  bool hexadecimal = !rest.empty() && rest.front() == '$';
  if (hexadecimal) rest.remove_prefix(1);
  if (rest.empty()) return StrictNumber::kNotANumber;
  uint64_t base = hexadecimal ? 16 : 10;
  // So "-2147483648" is read but "2147483648" is too large, and "$FFFFFFFF" is read as -1.
  uint64_t limit = hexadecimal ? UINT32_MAX : (negative ? 0x80000000u : INT32_MAX);
  uint64_t magnitude = 0;
  bool too_large = false;
  for (char c : rest) {
    int digit = DigitValue(c, hexadecimal);
    if (digit < 0) return StrictNumber::kNotANumber;
    // Once too large the digits are still checked: "99999999999x" is no number at all.
    if (!too_large) magnitude = magnitude * base + static_cast<uint64_t>(digit);
    // The magnitude stops growing once past the limit, so it stays far inside 64 bits however many
    // digits follow.
    too_large = too_large || magnitude > limit;
  }
  if (too_large) return StrictNumber::kTooLarge;
  uint32_t bits = static_cast<uint32_t>(magnitude);
  value = static_cast<int32_t>(negative ? 0u - bits : bits);
  return StrictNumber::kRead;
}

uint32_t UpdateCrc32(const uint8_t* bytes, size_t length, uint32_t crc) {
  // The standard CRC inverts before and after; undoing both leaves the plain table update. It also
  // answers 0 for an empty buffer, which here must leave the value alone.
  if (length == 0) return crc;
  return ~Crc32(~crc, bytes, length);
}
