#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "extras/view/view_page.h"

// A fatal fault in "_view": a strict number missing, not a number or beyond 32 bits, or a section
// without its closing "}". The message (engine text) names the file, the source line of string
// `index`, the line's text and the cause.
class ViewDataError : public std::runtime_error {
 public:
  ViewDataError(size_t index, const std::string& text, const std::string& why);
};

// One line of "_view": KEY:values. The key is the text before the first ":" (empty without one);
// the values are split at "," and ":".
class ViewKeyLine {
 public:
  ViewKeyLine(const std::vector<std::string>& lines, size_t index);

  const std::string& Key() const { return key_; }
  const std::string& Values() const { return values_; }
  size_t Index() const { return index_; }
  bool KeyStartsWithDigit() const { return !key_.empty() && key_[0] >= '0' && key_[0] <= '9'; }
  std::string Field(int n) const;
  // Strict numbers: a missing or malformed one throws ViewDataError.
  int32_t Number(int n) const;
  int32_t WholeNumber() const;
  int32_t KeyNumber() const;
  // Positions and sizes, held to what a screen can show.
  ViewRect Rect(int first = 0) const;
  ViewPoint Point(int first = 0) const;
  int32_t OnScreen(int n) const;
  // Lenient: 0 when absent.
  int32_t LenientNumber(int n) const;

 private:
  int32_t Strict(const std::string& text) const;

  size_t index_;
  const std::string& text_;
  std::string key_;
  std::string values_;
};

// Reports a data fault of "_view" that is dropped: a UTF-8 description and the file's own text,
// glossed in English for the author.
void ReportViewFault(const std::string& utf8, const std::string& text, const std::string& gloss);
// The same about `line`, which the report names by its own line of the file.
void ReportViewFault(const ViewKeyLine& line, const std::string& utf8, const std::string& text,
                     const std::string& gloss);

// name,code pairs of the values into `pairs` (at most its size; the first empty name ends them).
// The number read. Pairs beyond the size are reported and dropped.
int32_t ReadNamedCodes(const std::string& values, std::span<ViewNamedCode> pairs);

// Index of the line equal to `line`, searched from the first; npos when absent.
size_t FindViewLine(const std::vector<std::string>& lines, const std::string& line);
