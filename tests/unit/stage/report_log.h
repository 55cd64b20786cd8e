#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/script_error.h"

// The reports made while it lives, as "kind text", and their English glosses.
class ReportLog {
 public:
  ReportLog() {
    SetScriptReportHook([this](int kind, std::string_view text, std::string_view gloss) {
      lines.push_back(std::to_string(kind) + " " + std::string(text));
      glosses.emplace_back(gloss);
    });
  }
  ~ReportLog() { SetScriptReportHook(nullptr); }
  std::vector<std::string> lines;
  std::vector<std::string> glosses;
};
