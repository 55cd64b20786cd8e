// zoltc [--config _CONFIG.ZLK] [--def _DEF.S] [--cell N=VALUE] [-o OUTDIR] SOURCE|FOLDER...
// Compiles script sources into their *CMP files; compile errors go to stderr as file:line: message.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/param_text.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "source_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCompilerCells[] = {51, 93, 96};
// Errors shown per source; a source that nests blocks thousands deep would print thousands.
constexpr int kShownErrors = 100;
constexpr int kCompileWarning = 3;  // the report's kind

constexpr const char* kUsage =
    "usage: zoltc [--config _CONFIG.ZLK] [--def _DEF.S] [--cell N=VALUE] [-o OUTDIR] "
    "SOURCE|FOLDER...\n"
    "Compiles Shift-JIS script sources into *CMP files; a FOLDER stands for its *.S files.\n"
    "A source with errors leaves no *CMP file; warnings leave it written.\n"
    "  --config   the title's configuration record (compiler cells 51, 93 and 96)\n"
    "  --def      the global macro file (else the _DEF source among the sources)\n"
    "  --cell     sets configuration cell 51, 93 or 96 (after --config)\n"
    "  -o         writes the *CMP files into OUTDIR instead of beside their sources\n"
    "  --help     shows this text\n";

struct Options {
  bool help = false;
  std::string config;
  std::string definitions;
  std::string out_dir;
  std::vector<std::pair<int, int32_t>> cells;
  std::vector<std::string> sources;
};

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "zoltc: %s\n", why.c_str());
  return 2;
}

std::string NameOf(const std::string& source) {
  return ToUpperAscii(fs::path(source).stem().string());
}

bool IsDefinitions(const std::string& source) {
  return NameOf(source) == "_DEF";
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
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--config") {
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
  if (options.sources.empty() && !options.help) return std::nullopt;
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

// Every file named must be there, and no two sources may make the same compiled script: the
// second would take the place of the first.
std::string CheckInputs(const std::string& definitions, const std::vector<std::string>& sources) {
  std::error_code error;
  if (!definitions.empty() && !fs::is_regular_file(definitions, error)) {
    return "--def " + definitions + ": no such file";
  }
  std::map<std::string, std::string> by_name;
  for (const std::string& source : sources) {
    if (!fs::is_regular_file(source, error)) return source + ": no such file";
    auto [first, added] = by_name.emplace(NameOf(source), source);
    if (!added) return first->second + " and " + source + ": both compile as " + first->first;
  }
  return {};
}

// The errors of one source as "file:line: message", the first kShownErrors of them; warnings as
// "file:line: warning: message", which do not count as errors.
class SourceReports {
 public:
  void Start(const std::string& source) {
    source_ = source;
    count_ = 0;
  }
  void Add(int line, const std::string& message) {
    if (++count_ <= kShownErrors) {
      std::fprintf(stderr, "%s:%d: %s\n", source_.c_str(), line + 1, message.c_str());
    }
  }
  void Warn(int line, const std::string& message) const {
    std::fprintf(stderr, "%s:%d: warning: %s\n", source_.c_str(), line + 1, message.c_str());
  }
  // Says how many were not shown; true when the source had errors.
  bool Finish() const {
    if (count_ > kShownErrors) {
      std::fprintf(stderr, "%s: %d more errors not shown\n", source_.c_str(),
                   count_ - kShownErrors);
    }
    return count_ > 0;
  }

 private:
  std::string source_;
  int count_ = 0;
};

void CheckText(const std::string& source, SourceReports& reports) {
  for (const auto& [line, message] : SourceTextFaults(LoadSourceLines(source))) {
    reports.Add(line, message);
  }
}

// False when the source had errors (its compiled file is then removed) or cannot be written.
bool CompileOne(const std::string& source, const Options& options, SourceReports& reports) {
  reports.Start(source);
  CheckText(source, reports);
  std::string compiled = CompiledScriptPath(source);
  if (!options.out_dir.empty()) {
    compiled = (fs::path(options.out_dir) / fs::path(compiled).filename()).string();
  }
  bool compiled_ok = CompileScriptSource(NameOf(source)) == 0;
  if (reports.Finish() || !compiled_ok) {
    std::error_code ignored;
    fs::remove(compiled, ignored);  // an older compiled file would be packed in its place
    return false;
  }
  if (!WriteCompiledScriptFile(compiled, LoadSourceLines(source).size())) {
    std::fprintf(stderr, "zoltc: %s: cannot be written\n", compiled.c_str());
    return false;
  }
  return true;
}

int CompileAll(const Options& options) {
  std::string definitions = options.definitions;
  std::vector<std::string> sources;
  for (const std::string& source : options.sources) {
    if (!IsDefinitions(source)) {
      sources.push_back(source);
    } else if (definitions.empty()) {
      definitions = source;
    }
  }
  std::string refused = CheckInputs(definitions, options.sources);
  if (!refused.empty()) return Refuse(refused);
  if (definitions.empty()) return Refuse("no _DEF: give --def _DEF.S or list a _DEF source");
  gScriptSources.names.push_back("_DEF");
  gScriptSources.paths.push_back(definitions);
  for (const std::string& source : sources) AddScriptSource(source);

  SourceReports reports;
  reports.Start(definitions);
  CheckText(definitions, reports);
  bool failed = reports.Finish();
  SetScriptErrorHook([&reports](int kind, std::string_view text) {
    if (kind == kCompileWarning) {
      reports.Warn(gCompilerState.source_line, Readable(text));
    } else {
      reports.Add(gCompilerState.source_line, Readable(text));
    }
  });
  for (const std::string& source : sources) {
    if (!CompileOne(source, options, reports)) failed = true;
  }
  SetScriptErrorHook({});
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = ParseOptions(argc, argv);
  if (!options) return Usage();
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options->config.empty() && !ReadConfig(options->config)) {
    return Refuse(options->config + ": cannot be read");
  }
  for (auto [cell, value] : options->cells) gConfig[static_cast<size_t>(cell)] = value;
  return CompileAll(*options);
}
