/*
 * Turns a FIELDS text into a configuration record. Each line is split into a name, an optional
 * element index and a value, parsed, and written through a ConfigWriter, which places numbers and
 * texts at the offsets of the field table. Set and SetText look the field up by name, check the
 * element count and the value range, and write into a record that starts all zero; a refusal
 * leaves its message for Error(). Once every line is applied, the whole record goes through
 * FindConfigFaults and FindConfigDeadEnds, and each finding is pinned to the last line that set
 * one of its fields. Any error, whether from a line or a limit, yields no record.
 */
#include "core/config/config_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "common/sjis.h"
#include "core/config/config_fields.h"
#include "core/config/config_limits.h"

namespace {

struct Range {
  int64_t low;
  int64_t high;
};

// Rectangles are asked for as kShort, so they share the signed 16-bit range of the default branch.
// kLong accepts both signed and unsigned 32-bit values, and the same four low bytes are written
// either way: 0xFF000000 and -16777216 store alike.
Range RangeOf(ConfigFieldKind kind) {
  switch (kind) {
    case ConfigFieldKind::kByte:
      return {0, 255};
    case ConfigFieldKind::kSignedByte:
      return {-128, 127};
    case ConfigFieldKind::kWord:
      return {0, 65535};
    case ConfigFieldKind::kLong:
      return {INT32_MIN, UINT32_MAX};  // colours are written as 0xAARRGGBB
    default:
      return {-32768, 32767};
  }
}

// The number of single-character insertions, deletions and substitutions between the texts.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Only one row of the table is kept; `diagonal` carries the previous row's value to the upper
  // left before it is overwritten. "save_row" against "save_rows" gives 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j < row.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Names the field nearest to an unknown name, unless it is too far off to be a misspelling.
std::string UnknownField(std::string_view name) {
  // On a tie the first field at the smallest distance is kept.
  std::string_view nearest;
  size_t best = SIZE_MAX;
  for (const ConfigField& field : GameConfigFields()) {
    size_t distance = EditDistance(name, field.name);
    if (distance < best) {
      best = distance;
      nearest = field.name;
    }
  }
  std::string message = "unknown field '" + std::string(name) + "'";
  // The allowance is 2 or a third of the name's length, whichever is larger, so a 12-letter name
  // may be off by 4.
  if (best <= std::max<size_t>(2, name.size() / 3)) {
    message += " (did you mean '" + std::string(nearest) + "'?)";
  }
  return message;
}

// Only spaces, tabs and carriage returns are trimmed, so CRLF lines lose their CR; a blank text
// gives an empty view.
std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The sign is taken before any base prefix, so "-0x10" gives -16 while "0x-10" fails. A value
// beyond 64 bits makes from_chars fail.
std::optional<int64_t> ParseValue(std::string_view text) {
  text = Trim(text);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  }
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Empty text, a prefix with no digits after it, and trailing characters such as "12px" all count
  // as bad.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// `first` is the element index from "[i]", 0 when the name has no bracket.
struct FieldLine {
  std::string_view name;
  size_t first = 0;
  std::string_view value;
};

// The line is split at its first '=' only, so a text value may itself contain '='. The index must
// be digits followed by a closing ']' at the very end of the name: "names[2]" works, while
// "names[]", "names[-1]", "names[2" and "names[2]x" fail.
std::optional<FieldLine> SplitLine(std::string_view line, std::string* error) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    *error = "expected \"field = value\"";
    return std::nullopt;
  }
  FieldLine result{Trim(line.substr(0, equals)), 0, Trim(line.substr(equals + 1))};
  size_t bracket = result.name.find('[');
  if (bracket != std::string_view::npos) {
    std::string_view index = result.name.substr(bracket + 1);
    auto [end, code] = std::from_chars(index.data(), index.data() + index.size(), result.first);
    if (code != std::errc() || end == index.data() + index.size() || *end != ']' ||
        end + 1 != index.data() + index.size()) {
      *error = "bad element index in \"" + std::string(result.name) + "\"";
      return std::nullopt;
    }
    // The name is trimmed again, so a space before the bracket, as in "names [2]", is accepted.
    result.name = Trim(result.name.substr(0, bracket));
  }
  return result;
}

// A text value is converted from UTF-8 to Shift-JIS before it is set. Any other value is split at
// commas, and the numbers fill consecutive elements from the index.
bool ApplyLine(ConfigWriter& writer, const FieldLine& line, std::string* error) {
  const ConfigField* field = FindConfigField(line.name);
  if (!field) {
    *error = UnknownField(line.name);
    return false;
  }
  if (field->kind == ConfigFieldKind::kText) {
    std::optional<std::string> sjis = Utf8ToSjis(line.value);
    if (!sjis) {
      *error = "text has no Shift-JIS form";
      return false;
    }
    if (writer.SetText(line.name, *sjis, line.first)) return true;
    *error = writer.Error();
    return false;
  }
  std::vector<int64_t> values;
  // The loop runs once more after a trailing comma, so "1, 2," parses an empty last value and
  // fails; an empty value fails the same way.
  for (size_t start = 0; start <= line.value.size();) {
    size_t comma = line.value.find(',', start);
    if (comma == std::string_view::npos) comma = line.value.size();
    std::optional<int64_t> value = ParseValue(line.value.substr(start, comma - start));
    if (!value) {
      *error = "bad number \"" + std::string(Trim(line.value.substr(start, comma - start))) + "\"";
      return false;
    }
    values.push_back(*value);
    start = comma + 1;
  }
  if (writer.Set(line.name, values, line.first)) return true;
  *error = writer.Error();
  return false;
}

}  // namespace

// The record starts as kConfigRecordSize zero bytes, so every field never set reads as 0.
ConfigWriter::ConfigWriter() : record_(kConfigRecordSize, 0) {}

bool ConfigWriter::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// A rectangle takes four values for each element, each a short 2 bytes from the last; any other
// number takes one value per element, `size` bytes wide. For a rectangle with offset 100 and
// stride 8, values 1..8 written from element 1 land at 108, 110, 112, 114 and then 116..122.
bool ConfigWriter::Set(std::string_view name, std::span<const int64_t> values, size_t first) {
  const ConfigField* field = FindConfigField(name);
  if (!field) return Fail(UnknownField(name));
  if (field->kind == ConfigFieldKind::kText) return Fail(std::string(name) + " is a text");
  bool rect = field->kind == ConfigFieldKind::kRect;
  size_t per_element = rect ? 4 : 1;
  if (values.size() % per_element != 0) return Fail(std::string(name) + " takes four per item");
  // The count is compared by subtraction, so a large `first` cannot wrap around; `first` equal to
  // the element count passes when no values are given.
  if (first > field->count || values.size() / per_element > field->count - first) {
    return Fail(std::string(name) + " has " + std::to_string(field->count) + " elements");
  }
  Range range = RangeOf(rect ? ConfigFieldKind::kShort : field->kind);
  uint16_t value_size = rect ? 2 : field->size;
  for (size_t i = 0; i < values.size(); ++i) {
    // Each value is checked just before it is written, so a refusal can leave the values before it
    // already stored.
    if (values[i] < range.low || values[i] > range.high) {
      return Fail(std::to_string(values[i]) + " does not fit " + std::string(name) + " (" +
                  std::to_string(range.low) + ".." + std::to_string(range.high) + ")");
    }
    size_t at =
        field->offset + (first + i / per_element) * field->stride + (i % per_element) * value_size;
    // Only the low value_size bytes are written, least significant first: -2 in a kShort becomes
    // FE FF.
    auto bits = static_cast<uint64_t>(values[i]);
    for (size_t b = 0; b < value_size; ++b) record_[at + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  return true;
}

// The whole width is zeroed before the copy, so a shorter text ends in a NUL and no bytes of an
// earlier text remain; a text of exactly `size` bytes has no NUL.
bool ConfigWriter::SetText(std::string_view name, std::string_view bytes, size_t index) {
  const ConfigField* field = FindConfigField(name);
  if (!field) return Fail(UnknownField(name));
  if (field->kind != ConfigFieldKind::kText) return Fail(std::string(name) + " is not a text");
  if (index >= field->count) {
    return Fail(std::string(name) + " has " + std::to_string(field->count) + " elements");
  }
  if (bytes.size() > field->size) {
    return Fail(std::string(name) + " holds at most " + std::to_string(field->size) + " bytes");
  }
  size_t at = field->offset + index * field->stride;
  std::fill_n(record_.begin() + static_cast<std::ptrdiff_t>(at), field->size, 0);
  std::copy(bytes.begin(), bytes.end(), record_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

// Lines are counted from 1, blank and comment lines included, so the numbers match the lines an
// editor shows.
std::optional<std::vector<uint8_t>> ConfigFromFieldsText(std::string_view text,
                                                         FieldsTextReport* report) {
  ConfigWriter writer;
  *report = {};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // saved by editors that mark UTF-8
  // When a field is set on several lines, the latest line is kept.
  std::map<std::string, size_t, std::less<>> last_set;          // field name -> line
  std::set<std::string, std::less<>> refused;                   // fields of wrong lines
  size_t line_number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    std::string message;
    std::optional<FieldLine> field = SplitLine(line, &message);
    if (!field || !ApplyLine(writer, *field, &message)) {
      report->errors.push_back({line_number, message});
      // A line that could not be split names no field, so nothing is refused for it.
      if (field) refused.emplace(field->name);
      continue;
    }
    last_set[std::string(field->name)] = line_number;
  }
  // The last line that set one of the fields is the one to look at; nothing when a field's own
  // line was wrong, as its value is not known.
  auto blame = [&](const std::vector<ConfigFault>& faults, std::vector<FieldsTextError>& into) {
    for (const ConfigFault& fault : faults) {
      if (std::ranges::any_of(fault.fields,
                              [&](std::string_view name) { return refused.contains(name); })) {
        continue;
      }
      // Stays 0 only when no line set any of the fault's fields.
      size_t line = 0;
      for (std::string_view name : fault.fields) {
        auto found = last_set.find(name);
        if (found != last_set.end()) line = std::max(line, found->second);
      }
      into.push_back({line, fault.message});
    }
    // Line errors are already in line order; the stable sort merges the limit faults in among them
    // and keeps entries on the same line in their order.
    std::ranges::stable_sort(into, {}, &FieldsTextError::line);
  };
  blame(FindConfigFaults(writer.Record()), report->errors);
  blame(FindConfigDeadEnds(writer.Record()), report->warnings);
  // Warnings alone still give a record.
  if (!report->errors.empty()) return std::nullopt;
  return writer.Record();
}

std::optional<std::vector<uint8_t>> ConfigFromFieldsText(std::string_view text,
                                                         FieldsTextError* error) {
  FieldsTextReport report;
  std::optional<std::vector<uint8_t>> record = ConfigFromFieldsText(text, &report);
  // A missing record always comes with at least one error, so front() has an element.
  if (!record) *error = report.errors.front();
  return record;
}
