#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/script_error.h"

// The reports made while it lives, as "kind text".
class ReportLog {
 public:
  ReportLog() {
    SetScriptErrorHook([this](int kind, std::string_view text) {
      lines.push_back(std::to_string(kind) + " " + std::string(text));
    });
  }
  ~ReportLog() { SetScriptErrorHook(nullptr); }
  std::vector<std::string> lines;
};
