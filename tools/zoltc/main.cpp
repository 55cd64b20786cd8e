// zoltc [--config _CONFIG.ZLK] [--def _DEF.S] [--cell N=VALUE] [-o OUTDIR] SOURCE|FOLDER...
// Compiles script sources into their *CMP files; compile errors and warnings go to stderr as
// file:line: message.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/param_text.h"
#include "jump_targets.h"
#include "script/compiler/compile_warnings.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "source_text.h"

namespace fs = std::filesystem;

namespace {

// The only cells that --cell may set.
constexpr int kCompilerCells[] = {51, 93, 96};
// Reports shown per source; a source that nests blocks thousands deep would print thousands.
constexpr int kShownReports = 100;

constexpr const char* kUsage =
    "usage: zoltc [--config _CONFIG.ZLK] [--def _DEF.S] [--cell N=VALUE] [-o OUTDIR] "
    "SOURCE|FOLDER...\n"
    "Compiles Shift-JIS script sources (NAME.S) into compiled scripts (NAME.CMP) for\n"
    "`zlk pack-scripts`; a FOLDER stands for its *.S files. Errors and warnings are shown as\n"
    "FILE:LINE: message; a source with errors leaves no .CMP file and zoltc exits 1.\n"
    "  --config FILE  the title's configuration record (_CONFIG.ZLK, from `zlk make-config`):\n"
    "                 its speaker-name brackets and page waits (cells 51 and 93) change how\n"
    "                 sources compile; without it they compile as for a record of zeros\n"
    "  --def FILE     the global macro file (else the _DEF source among the sources)\n"
    "  --cell N=VALUE sets cell 51, 93 or 96 (96: texts starting with \"#\" are only looked\n"
    "                 up, never added), after --config\n"
    "  -o OUTDIR      writes the .CMP files into OUTDIR (made when missing) instead of\n"
    "                 beside their sources\n"
    "  -h, --help     shows this text\n"
    "When a FOLDER is compiled, a JMP, CHAIN, CALL or CALL2 to a script that is not among the\n"
    "sources is warned about.\n";

struct Options {
  bool help = false;
  bool folder = false;  // a FOLDER was named: every script of the title is among the sources
  std::string config;
  std::string definitions;
  std::string out_dir;
  // Pairs of cell and value, applied in order after --config, so a later pair for the same cell
  // wins.
  std::vector<std::pair<int, int32_t>> cells;
  std::vector<std::string> sources;
};

// Exit code 2 with the usage text, for a bad command line.
int Usage(const std::string& why) {
  std::fprintf(stderr, "zoltc: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// Exit code 2 without the usage text, for arguments that parse but cannot be used.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "zoltc: %s\n", why.c_str());
  return 2;
}

std::string NameOf(const std::string& source) {
  // The name a source compiles as: "dir/intro.s" gives "INTRO", so comparisons ignore case and
  // folder.
  return ToUpperAscii(fs::path(source).stem().string());
}

bool IsDefinitions(const std::string& source) {
  return NameOf(source) == "_DEF";
}

// A folder stands for its "*.S" sources, in name order.
void AddSources(const std::string& argument, Options& options) {
  std::vector<std::string>& sources = options.sources;
  // Anything that is not a folder, including a path that does not exist, is kept as a source for
  // CheckInputs to judge.
  if (!fs::is_directory(argument)) {
    sources.push_back(argument);
    return;
  }
  options.folder = true;
  std::vector<std::string> found;
  // The walk is not recursive: only the folder's own files count, and the extension matches in any
  // case.
  for (const auto& entry : fs::directory_iterator(argument)) {
    if (entry.is_regular_file() && ToUpperAscii(entry.path().extension().string()) == ".S") {
      found.push_back(entry.path().string());
    }
  }
  // Sorting gives a fixed compile order, since directory_iterator's order is unspecified.
  std::sort(found.begin(), found.end());
  sources.insert(sources.end(), found.begin(), found.end());
}

std::optional<std::pair<int, int32_t>> ParseCell(std::string_view text) {
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // The cell must be in kCompilerCells: "93=2" gives {93, 2}, and "50=1" is refused.
  int cell = ParseNumber(text.substr(0, equals));
  if (std::find(std::begin(kCompilerCells), std::end(kCompilerCells), cell) ==
      std::end(kCompilerCells)) {
    return std::nullopt;
  }
  return std::pair{cell, ParseNumber(text.substr(equals + 1))};
}

// The options, or why they were refused.
std::variant<Options, std::string> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // The value check comes first, so a trailing "--config" is refused instead of reading past
    // argv.
    bool takes_value = arg == "--config" || arg == "--def" || arg == "-o" || arg == "--cell";
    if (takes_value && i + 1 >= argc) return std::string(arg) + " needs a value";
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--config") {
      options.config = argv[++i];
    } else if (arg == "--def") {
      options.definitions = argv[++i];
    } else if (arg == "-o") {
      options.out_dir = argv[++i];
    } else if (arg == "--cell") {
      auto cell = ParseCell(argv[++i]);
      if (!cell) return "--cell " + std::string(argv[i]) + ": give 51=VALUE, 93=VALUE or 96=VALUE";
      options.cells.push_back(*cell);
    } else if (arg.starts_with("-")) {
      return "unknown option " + std::string(arg);
    } else {
      AddSources(argv[i], options);
    }
  }
  // --help alone needs no sources.
  if (options.sources.empty() && !options.help) return std::string("no sources given");
  return options;
}

// OUTDIR is made when it is missing; empty, or why it cannot be.
std::string MakeOutputFolder(const std::string& out_dir) {
  if (out_dir.empty()) return {};
  std::error_code error;
  fs::create_directories(out_dir, error);
  if (error) return "-o " + out_dir + ": cannot be made: " + error.message();
  // The is_directory check confirms that what stands at OUTDIR is a folder.
  if (!fs::is_directory(out_dir, error)) return "-o " + out_dir + ": not a folder";
  return {};
}

bool ReadConfig(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<uint8_t> record{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
  // A short or empty file is padded with zeros so missing cells decode as zero; a longer one is
  // cut to the record size.
  record.resize(kConfigRecordSize, 0);
  DecodeGameConfig(record.data());
  return true;
}

std::string Readable(std::string_view sjis) {
  // Falls back to the raw bytes when they do not convert, so the message still prints.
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
    // Keyed by NameOf, so "a/X.S" and "b/x.s" collide as "X".
    auto [first, added] = by_name.emplace(NameOf(source), source);
    if (!added) return first->second + " and " + source + ": both compile as " + first->first;
  }
  return {};
}

// The errors and warnings of one source as "file:line: message", the first kShownReports of
// them. Only errors fail the source.
class SourceReports {
 public:
  // Must be called for each source before Add or Warn; it resets the counts so each source gets
  // its own kShownReports limit.
  void Start(const std::string& source) {
    source_ = source;
    shown_ = 0;
    errors_ = 0;
  }
  void Add(int line, const std::string& message) {
    // Only Add counts errors; warnings are shown but never fail the source.
    ++errors_;
    Show(line, message);
  }
  void Warn(int line, const std::string& message) { Show(line, "warning: " + message); }
  // Says how many were not shown; true when the source had errors.
  bool Finish() const {
    // shown_ keeps counting past the limit, so the excess is exact: 130 reports print 100 lines
    // and "30 more reports not shown".
    if (shown_ > kShownReports) {
      std::fprintf(stderr, "%s: %d more reports not shown\n", source_.c_str(),
                   shown_ - kShownReports);
    }
    return errors_ > 0;
  }

 private:
  void Show(int line, const std::string& message) {
    if (++shown_ <= kShownReports) {
      // Lines are held 0-based and printed 1-based.
      std::fprintf(stderr, "%s:%d: %s\n", source_.c_str(), line + 1, message.c_str());
    }
  }

  std::string source_;
  int shown_ = 0;
  int errors_ = 0;
};

void CheckText(const std::string& source, SourceReports& reports) {
  // Text faults in the raw source lines count as errors.
  for (const auto& [line, message] : SourceTextFaults(LoadSourceLines(source))) {
    reports.Add(line, message);
  }
}

// The compiler's report with its gloss, in words an author reads.
std::string Glossed(std::string_view sjis, std::string_view gloss) {
  if (gloss.empty()) return Readable(sjis);
  return Readable(sjis) + " (" + Readable(gloss) + ")";
}

// A jump found in a source, for the check against every source once all are compiled.
struct SourceJump {
  std::string source;
  JumpTarget target;
};

// False when the source had errors (its compiled file is then removed) or cannot be written.
bool CompileOne(const std::string& source, const Options& options, SourceReports& reports,
                std::vector<SourceJump>& jumps) {
  reports.Start(source);
  CheckText(source, reports);
  // With -o, only the file name of the usual compiled path is kept and placed in OUTDIR.
  std::string compiled = CompiledScriptPath(source);
  if (!options.out_dir.empty()) {
    compiled = (fs::path(options.out_dir) / fs::path(compiled).filename()).string();
  }
  // Compiles by the name AddScriptSource registered; errors reach reports through the hook set in
  // CompileAll.
  bool compiled_ok = CompileScriptSource(NameOf(source)) == 0;
  // Targets are read right after this compile because the compiler state holds only the last
  // source; they are kept even when it failed.
  for (JumpTarget& target : CompiledJumpTargets()) jumps.push_back({source, std::move(target)});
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

// Jumps to scripts that no source makes: the title would stop there in play.
void WarnMissingTargets(const std::vector<std::string>& sources,
                        const std::vector<SourceJump>& jumps) {
  // Names are built with NameOf so they match the upper-cased script of each JumpTarget.
  std::set<std::string> names;
  for (const std::string& source : sources) names.insert(NameOf(source));
  for (const SourceJump& jump : jumps) {
    if (names.contains(jump.target.script)) continue;
    std::fprintf(stderr, "%s:%d: warning: %s to %s: no source makes that script\n",
                 jump.source.c_str(), jump.target.line + 1, jump.target.command.c_str(),
                 Readable(jump.target.script).c_str());
  }
}

int CompileAll(const Options& options) {
  std::string definitions = options.definitions;
  std::vector<std::string> sources;
  for (const std::string& source : options.sources) {
    // Every _DEF source is left out of the ordinary sources; the first one stands in for --def
    // when that option is not given.
    if (!IsDefinitions(source)) {
      sources.push_back(source);
    } else if (definitions.empty()) {
      definitions = source;
    }
  }
  // All sources, _DEF included, are checked, so two _DEF sources are refused as duplicates.
  std::string refused = CheckInputs(definitions, options.sources);
  if (!refused.empty()) return Refuse(refused);
  if (definitions.empty()) return Refuse("no _DEF: give --def _DEF.S or list a _DEF source");
  refused = MakeOutputFolder(options.out_dir);
  if (!refused.empty()) return Refuse(refused);
  // The macro file is registered as _DEF, then each ordinary source, before anything compiles.
  gScriptSources.names.push_back("_DEF");
  gScriptSources.paths.push_back(definitions);
  for (const std::string& source : sources) AddScriptSource(source);

  SourceReports reports;
  // The macro file gets only the text check; its faults fail the run, but it yields no compiled
  // file.
  reports.Start(definitions);
  CheckText(definitions, reports);
  bool failed = reports.Finish();
  // Each compiler report goes to the source being compiled, at the compiler's current line; any
  // kind other than a warning counts as an error.
  SetScriptReportHook([&reports](int kind, std::string_view text, std::string_view gloss) {
    if (kind == kCompileWarningKind) {
      reports.Warn(gCompilerState.source_line, Glossed(text, gloss));
    } else {
      reports.Add(gCompilerState.source_line, Glossed(text, gloss));
    }
  });
  std::vector<SourceJump> jumps;
  for (const std::string& source : sources) {
    if (!CompileOne(source, options, reports, jumps)) failed = true;
  }
  // Cleared while reports is still alive, since the hook captures it by reference.
  SetScriptReportHook({});
  // Only a FOLDER implies that all the title's scripts are present, so missing targets are warned
  // about only then.
  if (options.folder) WarnMissingTargets(sources, jumps);
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = ParseOptions(argc, argv);
  if (const std::string* why = std::get_if<std::string>(&parsed)) return Usage(*why);
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The config is decoded before the cells are set, so --cell overrides --config whatever the
  // argument order.
  if (!options.config.empty() && !ReadConfig(options.config)) {
    return Refuse("--config " + options.config + ": cannot be read");
  }
  // ParseCell has limited each cell to 51, 93 or 96.
  for (auto [cell, value] : options.cells) gConfig[static_cast<size_t>(cell)] = value;
  return CompileAll(options);
}
