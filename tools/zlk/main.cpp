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

int Usage(std::FILE* out) {
  std::fputs("usage: zlk COMMAND ARGS...\n", out);
  for (const auto& [name, command] : Commands()) {
    std::fprintf(out, "  zlk %.*s\n", static_cast<int>(command->usage.size()),
                 command->usage.data());
  }
  return out == stdout ? 0 : 2;
}

}  // namespace

bool InputFound(const char* path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return true;
  std::fprintf(stderr, "zlk: %s: not found\n", path);
  return false;
}

ZlkCommand::ZlkCommand(std::string_view name, std::string_view usage, Run run)
    : name(name), usage(usage), run(run) {
  Commands()[name] = this;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr);
  std::string_view name = argv[1];
  if (name == "--help" || name == "help") return Usage(stdout);
  auto found = Commands().find(name);
  if (found == Commands().end()) {
    std::fprintf(stderr, "zlk: unknown command '%s'\n", argv[1]);
    return Usage(stderr);
  }
  return found->second->run(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
}
