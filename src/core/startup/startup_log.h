#pragma once

#include <string>
#include <string_view>
#include <vector>

// The start-up log "起動ログ.txt" in the install folder: one line per start-up step. After each
// line the whole list is written again, so the file holds every step reached even when start-up
// dies on the next one.
class StartupLog {
 public:
  explicit StartupLog(bool enabled) : enabled_(enabled) {}

  bool Enabled() const { return enabled_; }
  // `line` is UTF-8 source text; the file holds it in Shift-JIS.
  void Log(std::string_view line);

 private:
  bool enabled_;
  std::vector<std::string> lines_;
};
