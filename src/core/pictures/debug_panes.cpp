/*
 * Keeps a line list for each debug pane, and copies error-pane and sequence-pane lines into
 * optional log lists, which SaveDebugLogs writes to files.
 */
#include "core/pictures/debug_panes.h"

#include "core/startup/text_lines.h"

namespace {
constexpr size_t kPaneLineLimit = 100;
constexpr size_t kPaneLinesDropped = 20;
}  // namespace

void AddDebugLine(int pane, std::string_view text) {
  // A pane index outside 0 to kDebugPaneCount - 1 is ignored without notice.
  if (pane < 0 || pane >= kDebugPaneCount) return;
  std::vector<std::string>& lines = gDebugPanes[static_cast<size_t>(pane)];
  // Trimming happens before the append. Example: a list of 101 lines drops to 81, then becomes 82
  // after the new line. The error pane is never trimmed.
  if (pane != kDebugErrorPane && lines.size() > kPaneLineLimit) {
    lines.erase(lines.begin(), lines.begin() + kPaneLinesDropped);
  }
  lines.emplace_back(text);
  if (pane == kDebugErrorPane && gErrorLogLines) gErrorLogLines->emplace_back(text);
  if (pane == kDebugSequencePane && gSequenceLogLines) gSequenceLogLines->emplace_back(text);
}

void SaveDebugLogs() {
  if (gErrorLogLines) SaveTextLines("_LOG_ERR.TXT", *gErrorLogLines);
  if (gSequenceLogLines) SaveTextLines("_LOG_SEQ.TXT", *gSequenceLogLines);
}
