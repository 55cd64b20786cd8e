/*
 * Sends the zlk command line to a command object registered by name. Each ZlkCommand's
 * constructor, run for file-scope objects such as kDisasm, stores itself in a map held in a
 * function-local static, so the map exists whatever order those objects are built in. main takes
 * the first argument as the command name, shows the usage for a help word or an unknown name, and
 * passes the remaining arguments to that command's run.
 */
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "zlk_command.h"

namespace {

std::map<std::string_view, const ZlkCommand*>& Commands() {
  static std::map<std::string_view, const ZlkCommand*> commands;
  return commands;
}

void Describe(std::FILE* out, const ZlkCommand& command) {
  std::fprintf(out, "zlk %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
  // Prints the summary a line at a time, each line indented four spaces. A trailing newline ends
  // the loop without printing an empty line.
  for (std::string_view rest = command.summary; !rest.empty();) {
    size_t end = rest.find('\n');
    std::fprintf(out, "    %.*s\n", static_cast<int>(rest.substr(0, end).size()), rest.data());
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

int Usage(std::FILE* out) {
  std::fputs(
      "usage: zlk COMMAND ARGS...     (zlk COMMAND --help describes one command)\n"
      "Builds the archives and the configuration record a title's folder holds, and lists,\n"
      "extracts and disassembles them.\n\n",
      out);
  for (const auto& [name, command] : Commands()) Describe(out, *command);
  // Usage asked for on stdout exits 0; usage printed because of an error exits 2.
  return out == stdout ? 0 : 2;
}

bool AsksForHelp(std::string_view arg) {
  return arg == "--help" || arg == "-h" || arg == "help";
}

}  // namespace

bool InputFound(const char* path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return true;
  std::fprintf(stderr, "zlk: %s: not found\n", path);
  return false;
}

ZlkCommand::ZlkCommand(std::string_view name, std::string_view usage, std::string_view summary,
                       Run run)
    : name(name), usage(usage), summary(summary), run(run) {
  Commands()[name] = this;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr);
  std::string_view name = argv[1];
  if (AsksForHelp(name)) return Usage(stdout);
  auto found = Commands().find(name);
  if (found == Commands().end()) {
    std::fprintf(stderr, "zlk: unknown command '%s'\n", argv[1]);
    return Usage(stderr);
  }
  // Only the exact form "zlk COMMAND --help" describes the command. A help word after other
  // arguments is passed on to the command.
  if (argc == 3 && AsksForHelp(argv[2])) {
    Describe(stdout, *found->second);
    return 0;
  }
  return found->second->run(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
}
