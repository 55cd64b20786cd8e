/*
 * Appends each line in Shift-JIS while enabled, then rewrites the whole log file.
 */
#include "core/startup/startup_log.h"

#include "common/sjis.h"
#include "core/startup/text_lines.h"

void StartupLog::Log(std::string_view line) {
  if (!enabled_) return;
  lines_.push_back(Sjis(line));
  SaveTextLines(Sjis("起動ログ.txt"), lines_);
}
