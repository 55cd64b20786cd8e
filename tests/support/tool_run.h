#pragma once

#include <filesystem>
#include <string>

struct ToolRun {
  int status;  // the exit code, -1 when the tool did not exit normally
  std::string output;
};

// Runs the executable `tool` with `arguments` (already quoted as needed) in `dir`; stdout and
// stderr together.
ToolRun RunTool(const std::filesystem::path& dir, const std::string& tool,
                const std::string& arguments);
