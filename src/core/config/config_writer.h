#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Builds a "_CONFIG.ZLK" record from fields named as in the engine's field table (see
// core/config_fields.cpp for the names and what each holds). Unset bytes stay 0.
class ConfigWriter {
 public:
  ConfigWriter();

  // Sets elements first, first + 1, ... of a numeric field; a rectangle takes four values (left,
  // top, right, bottom). False, with Error() saying why, for an unknown field, values beyond the
  // field's elements, or a value the field cannot hold.
  bool Set(std::string_view field, std::span<const int64_t> values, size_t first = 0);
  bool Set(std::string_view field, std::initializer_list<int64_t> values, size_t first = 0) {
    return Set(field, std::span<const int64_t>(values.begin(), values.size()), first);
  }
  // Element `index` of a text field: Shift-JIS bytes, at most the field's width (a text that
  // fills the width is stored without its NUL).
  bool SetText(std::string_view field, std::string_view bytes, size_t index = 0);

  const std::vector<uint8_t>& Record() const { return record_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string message);

  std::vector<uint8_t> record_;
  std::string error_;
};

// The record described by a FIELDS text, one "field = value" a line:
//   game_name = テスト        texts in UTF-8, stored as Shift-JIS
//   screen_size_preset = 1   numbers: decimal, or hexadecimal after "0x" or "$"
//   text_window = 24, 36, 22 lists fill elements 0, 1, 2, ...
//   player_names[2] = 花子   "[i]" starts at element i
//   # a comment              blank lines and "#" lines are skipped
// A record that asks what the engine cannot hold (FindConfigFaults) is refused too, at the last
// line that set one of the fields at fault; what leads nowhere (FindConfigDeadEnds) is made with
// a warning there. Every wrong line is reported, in the order of the lines; a limit is not judged
// on a field whose line was wrong. On an error: nothing.
struct FieldsTextError {
  size_t line = 0;  // from 1
  std::string message;
};
struct FieldsTextReport {
  std::vector<FieldsTextError> errors;
  std::vector<FieldsTextError> warnings;
};
std::optional<std::vector<uint8_t>> ConfigFromFieldsText(std::string_view text,
                                                         FieldsTextReport* report);
// As above, `error` saying where and why of the first wrong line.
std::optional<std::vector<uint8_t>> ConfigFromFieldsText(std::string_view text,
                                                         FieldsTextError* error);
