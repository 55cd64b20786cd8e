/*
 * Checks that source lines are Shift-JIS by joining them with newlines, returning no faults for
 * pure ASCII. If the whole text converts as UTF-8, it reports one fault at the first line beyond
 * ASCII; otherwise it tests each line.
 */
#include "source_text.h"

#include <algorithm>

#include "common/sjis.h"

namespace {

// True when any byte has its high bit set.
bool BeyondAscii(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; });
}

}  // namespace

std::vector<std::pair<int, std::string>> SourceTextFaults(const std::vector<std::string>& lines) {
  std::vector<std::pair<int, std::string>> faults;
  std::string whole;
  for (const std::string& line : lines) whole += line + "\n";
  auto first = std::find_if(lines.begin(), lines.end(), BeyondAscii);
  if (first == lines.end()) return faults;
  // The UTF-8 test runs before the per-line check, since such text may still pass as Shift-JIS.
  if (ConvertText(whole, "UTF-8", "UTF-8")) {
    faults.emplace_back(static_cast<int>(first - lines.begin()),
                        "the source reads as UTF-8; sources are Shift-JIS "
                        "(iconv -f UTF-8 -t CP932 converts it)");
    return faults;
  }
  // Each line is tested alone, so one fault is reported per bad line.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!SjisToUtf8(lines[i])) faults.emplace_back(static_cast<int>(i), "not Shift-JIS text");
  }
  return faults;
}
