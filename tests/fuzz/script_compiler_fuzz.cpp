// Script sources are the authors' text: whatever its bytes, the compiler reports what it cannot
// take and stays inside its tables. Each input is compiled as the source "T" beside a small
// definition file, in a folder of the run's own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/script_error.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "zolt-compiler-fuzz-XXXXXX");
    if (!mkdtemp(name.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return std::filesystem::path(name);
  }();
  return folder;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool listed = [] {
    SetScriptErrorHook([](int, std::string_view) {});
    WriteFile(Folder() / "_DEF.S", "macros\n");
    AddScriptSource((Folder() / "_DEF.S").string());
    AddScriptSource((Folder() / "T.S").string());
    return true;
  }();
  (void)listed;
  WriteFile(Folder() / "T.S", std::string_view(reinterpret_cast<const char*>(data), size));
  CompileScriptSource("T");
  return 0;
}
