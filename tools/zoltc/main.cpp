// zoltc [--config _CONFIG.ZLK] [--def _DEF.S] [--cell N=VALUE] [-o OUTDIR] SOURCE|FOLDER...
// Compiles script sources into their *CMP files; compile errors go to stderr as file:line: message.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/game_config.h"
#include "core/param_text.h"
#include "script/compiler_state.h"
#include "script/script_compiler.h"
#include "script/script_sources.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCompilerCells[] = {51, 93, 96};

struct Options {
  std::string config;
  std::string definitions;
  std::string out_dir;
  std::vector<std::pair<int, int32_t>> cells;
  std::vector<std::string> sources;
};

int Usage() {
  std::fputs(
      "usage: zoltc [--config _CONFIG.ZLK] [--def _DEF.S] [--cell N=VALUE] [-o OUTDIR] "
      "SOURCE|FOLDER...\n"
      "  --cell sets configuration cell 51, 93 or 96 (after --config)\n",
      stderr);
  return 2;
}

bool IsDefinitions(const fs::path& path) {
  return ToUpperAscii(path.stem().string()) == "_DEF";
}

// A folder stands for its "*.S" sources, in name order.
void AddSources(const std::string& argument, std::vector<std::string>& sources) {
  if (!fs::is_directory(argument)) {
    sources.push_back(argument);
    return;
  }
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(argument)) {
    if (entry.is_regular_file() && ToUpperAscii(entry.path().extension().string()) == ".S") {
      found.push_back(entry.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  sources.insert(sources.end(), found.begin(), found.end());
}

std::optional<std::pair<int, int32_t>> ParseCell(std::string_view text) {
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  int cell = ParseNumber(text.substr(0, equals));
  if (std::find(std::begin(kCompilerCells), std::end(kCompilerCells), cell) ==
      std::end(kCompilerCells)) {
    return std::nullopt;
  }
  return std::pair{cell, ParseNumber(text.substr(equals + 1))};
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool has_value = i + 1 < argc;
    if ((arg == "--config" || arg == "--def" || arg == "-o" || arg == "--cell") && !has_value) {
      return std::nullopt;
    }
    if (arg == "--config") {
      options.config = argv[++i];
    } else if (arg == "--def") {
      options.definitions = argv[++i];
    } else if (arg == "-o") {
      options.out_dir = argv[++i];
    } else if (arg == "--cell") {
      auto cell = ParseCell(argv[++i]);
      if (!cell) return std::nullopt;
      options.cells.push_back(*cell);
    } else if (arg.starts_with("-")) {
      return std::nullopt;
    } else {
      AddSources(argv[i], options.sources);
    }
  }
  if (options.sources.empty()) return std::nullopt;
  return options;
}

bool ReadConfig(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<uint8_t> record{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
  record.resize(kConfigRecordSize, 0);
  DecodeGameConfig(record.data());
  return true;
}

std::string Readable(std::string_view sjis) {
  return SjisToUtf8(sjis).value_or(std::string(sjis));
}

int CompileAll(const Options& options) {
  std::string definitions = options.definitions;
  for (const std::string& source : options.sources) {
    if (definitions.empty() && IsDefinitions(source)) definitions = source;
  }
  if (definitions.empty()) {
    std::fputs("zoltc: no _DEF: give --def _DEF.S or list a _DEF source\n", stderr);
    return 2;
  }
  gScriptSources.names.push_back("_DEF");
  gScriptSources.paths.push_back(definitions);
  std::vector<std::string> sources;
  for (const std::string& source : options.sources) {
    if (IsDefinitions(source)) continue;
    AddScriptSource(source);
    sources.push_back(source);
  }

  bool failed = false;
  const std::string* current = nullptr;
  SetScriptErrorHook([&](int, std::string_view text) {
    failed = true;
    std::fprintf(stderr, "%s:%d: %s\n", current->c_str(), gCompilerState.source_line + 1,
                 Readable(text).c_str());
  });
  for (const std::string& source : sources) {
    current = &source;
    std::string name = fs::path(source).stem().string();
    std::string compiled = CompiledScriptPath(source);
    int result = 1;
    if (options.out_dir.empty()) {
      result = CompileScriptFile(name, kCompileAlways);
    } else if (CompileScriptSource(name) == 0) {
      fs::path out = fs::path(options.out_dir) / fs::path(compiled).filename();
      result = WriteCompiledScriptFile(out.string(), LoadSourceLines(source).size()) ? 0 : 1;
    }
    if (result != 0) {
      std::fprintf(stderr, "zoltc: %s: cannot be compiled or written\n", source.c_str());
      failed = true;
    }
  }
  SetScriptErrorHook({});
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = ParseOptions(argc, argv);
  if (!options) return Usage();
  if (!options->config.empty() && !ReadConfig(options->config)) {
    std::fprintf(stderr, "zoltc: %s: cannot be read\n", options->config.c_str());
    return 2;
  }
  for (auto [cell, value] : options->cells) gConfig[static_cast<size_t>(cell)] = value;
  return CompileAll(*options);
}
