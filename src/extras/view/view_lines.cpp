/*
 * Parses the KEY:values lines of "_view" and reports faults in them. ViewKeyLine splits one line.
 * Its numeric readers either hold values to the screen, throw ViewDataError naming the line, or
 * read leniently. ReadNamedCodes fills name/code pairs and reports, without throwing, any pairs
 * past the given capacity. FindViewLine finds a section line by its exact text.
 */
#include "extras/view/view_lines.h"

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/param_text.h"
#include "core/config/screen_extent.h"
#include "script/definition_place.h"

ViewDataError::ViewDataError(size_t index, const std::string& text, const std::string& why)
    : std::runtime_error(DefinitionPlace("_view", index) + ": " + text + ": " + why) {}

// Keeps a reference to lines[index], so `lines` must outlive this object. Only the first ':'
// splits, so any later colons stay in the values.
ViewKeyLine::ViewKeyLine(const std::vector<std::string>& lines, size_t index)
    : index_(index), text_(lines[index]) {
  size_t colon = FindAsciiByte(text_, ':');
  if (colon == std::string::npos) return;
  key_ = text_.substr(0, colon);
  values_ = text_.substr(colon + 1);
}

std::string ViewKeyLine::Field(int n) const {
  return GetParam(values_, n);
}

int32_t ViewKeyLine::Number(int n) const {
  return Strict(Field(n));
}

int32_t ViewKeyLine::WholeNumber() const {
  return Strict(values_);
}

int32_t ViewKeyLine::KeyNumber() const {
  return Strict(key_);
}

ViewRect ViewKeyLine::Rect(int first) const {
  return {OnScreen(first), OnScreen(first + 1), OnScreen(first + 2), OnScreen(first + 3)};
}

ViewPoint ViewKeyLine::Point(int first) const {
  return {OnScreen(first), OnScreen(first + 1)};
}

int32_t ViewKeyLine::OnScreen(int n) const {
  return HoldToScreen(Number(n));
}

int32_t ViewKeyLine::LenientNumber(int n) const {
  return GetParamNumber(values_, n);
}

// A value too large throws at once. A non-number falls through to the throw below, whose cause
// tells an empty text from a malformed one.
int32_t ViewKeyLine::Strict(const std::string& text) const {
  int32_t value = 0;
  switch (ParseStrictNumber(text, value)) {
    case StrictNumber::kRead:
      return value;
    case StrictNumber::kTooLarge:
      throw ViewDataError(index_, text_, "'" + text + "' does not fit in 32 bits");
    case StrictNumber::kNotANumber:
      break;
  }
  throw ViewDataError(index_, text_,
                      text.empty() ? "a number is missing" : "'" + text + "' is not a number");
}

void ReportViewFault(const std::string& utf8, const std::string& text, const std::string& gloss) {
  ReportScriptError(1, Sjis(utf8) + text, gloss);
}

void ReportViewFault(const ViewKeyLine& line, const std::string& utf8, const std::string& text,
                     const std::string& gloss) {
  ReportDefinitionFault("_view", line.Index(), Sjis(utf8) + text, gloss);
}

// Pair k is field 2k as the name and 2k + 1 as the code. After the loop, field 2 * count is
// non-empty only when the span filled up. With "a,1,b,2,c,3" and two slots, a/1 and b/2 are read,
// "c" is reported as dropped and 2 comes back. A stop at an empty name finds that same empty field
// and reports nothing.
int32_t ReadNamedCodes(const std::string& values, std::span<ViewNamedCode> pairs) {
  size_t count = 0;
  for (; count < pairs.size(); ++count) {
    int field = static_cast<int>(2 * count);
    std::string name = GetParam(values, field);
    if (name.empty()) break;
    pairs[count] = {name, GetParam(values, field + 1)};
  }
  std::string dropped = GetParam(values, static_cast<int>(2 * count));
  if (!dropped.empty()) {
    ReportViewFault("_view: 項目が多すぎる: ", dropped,
                    "more than " + std::to_string(pairs.size()) + " pairs on the line; " + dropped +
                        " and the rest are left out");
  }
  return static_cast<int32_t>(count);
}

// Compares whole lines, so the text must match exactly, with no extra spaces.
size_t FindViewLine(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == line) return i;
  }
  return std::string::npos;
}
