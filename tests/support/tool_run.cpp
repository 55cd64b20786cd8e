/*
 * Runs a tool through the shell with popen after changing into the folder, and gathers its stdout
 * and stderr as one text.
 */
#include "tool_run.h"

#include <sys/wait.h>

#include <cstdio>

ToolRun RunTool(const std::filesystem::path& dir, const std::string& tool,
                const std::string& arguments) {
  // Only the folder and the tool are wrapped in single quotes; the arguments are pasted in as
  // given, and 2>&1 sends stderr into the same pipe.
  std::string command = "cd '" + dir.string() + "' && '" + tool + "' " + arguments + " 2>&1";
  // Returned as is when popen fails: status -1 and no output.
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  int status = pclose(pipe);
  // pclose gives a wait status; a tool ended by a signal reports -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
