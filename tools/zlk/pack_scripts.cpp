// zlk pack-scripts [--scrambled] OUT.zlk FILE...: compiled scripts into a script archive.
#include <cstdio>
#include <string_view>

#include "pack_files.h"
#include "script/compiled_script.h"
#include "zlk_command.h"

namespace {

// --scrambled is recognised only as the first argument; after it, args[0] is the output and the
// rest are the compiled scripts.
int PackScripts(std::span<char* const> args) {
  bool scrambled = !args.empty() && std::string_view(args[0]) == "--scrambled";
  if (scrambled) args = args.subspan(1);
  if (args.size() < 2) {
    std::fputs("usage: zlk pack-scripts [--scrambled] OUT.zlk FILE...\n", stderr);
    return 2;
  }
  auto entries = ReadPackInputs(args.subspan(1));
  if (!entries) return 1;
  for (size_t i = 0; i < entries->size(); ++i) {
    // Every input is parsed before packing so that a non-script is refused with its own path;
    // args[1 + i] matches entry i because ReadPackInputs keeps order.
    if (!ParseCompiledScript((*entries)[i].data)) {
      std::fprintf(stderr, "zlk: %s: not a compiled script\n", args[1 + i]);
      return 1;
    }
  }
  if (!EntryNamesAreUnique(*entries, args.subspan(1))) return 1;
  return WritePackOutput(args[0], [&] { return WriteScriptArchive(*entries, scrambled); });
}

const ZlkCommand kPackScripts(
    "pack-scripts", "pack-scripts [--scrambled] OUT.zlk FILE...",
    "Packs compiled scripts (NAME.CMP from zoltc) into a script archive such as zt_scr.zlk;\n"
    "each is named by its file name without extension. --scrambled scrambles the entries.\n",
    PackScripts);

}  // namespace
