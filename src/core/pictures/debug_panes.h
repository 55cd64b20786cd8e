#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kDebugPaneCount = 5;
inline constexpr int kDebugErrorPane = 1;
inline constexpr int kDebugSequencePane = 4;

// The debug panel's panes. The panel is never shown; its panes feed the logs.
inline std::array<std::vector<std::string>, kDebugPaneCount> gDebugPanes;

// The error and sequence logs exist only while their log switch is on.
inline std::optional<std::vector<std::string>> gErrorLogLines;
inline std::optional<std::vector<std::string>> gSequenceLogLines;

// Appends a line to a pane and to its log. Every pane but the error pane keeps at most about 100
// lines: past 100, its first 20 go.
void AddDebugLine(int pane, std::string_view text);

// Writes the error log as "_LOG_ERR.TXT" and the sequence log as "_LOG_SEQ.TXT" in the current
// folder, each only while its switch is on. Script and resource errors are not reported to the
// error pane, so "_LOG_ERR.TXT" comes out empty.
void SaveDebugLogs();
