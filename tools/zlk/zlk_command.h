#pragma once

#include <span>
#include <string_view>

// One `zlk` subcommand. Each command's file registers itself with a static ZlkCommand, so commands
// are added without touching the dispatcher.
struct ZlkCommand {
  using Run =
      int (*)(std::span<char* const> args);  // args after the command name; returns exit code

  ZlkCommand(std::string_view name, std::string_view usage, std::string_view summary, Run run);

  std::string_view name;
  std::string_view usage;    // the command line after "zlk "
  std::string_view summary;  // what it does, lines of at most 90 columns, each ending in "\n"
  Run run;
};

// False, with "not found" on stderr, when nothing exists at the input path.
bool InputFound(const char* path);
