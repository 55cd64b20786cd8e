// Compiling 100,000 generated source lines (25 sources of 4,000 lines, each within one script's
// 60000 code bytes). Budget: under 0.5 s; the counter budget_ratio is the time over 0.5 s.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "temp_dir.h"

namespace {

// 25 sources of 4,000 lines give the 100,000 timed lines. _DEF.S is written but not compiled in
// the loop.
constexpr int kSources = 25;
constexpr int kLinesPerSource = 4000;
constexpr double kBudgetSeconds = 0.5;

// A scenario-like mix: text, speakers, commands, assignments, conditions, labels, choices.
std::string GeneratedSource(int source) {
  std::string text;
  int line = 0;
  // Each call appends exactly one CRLF-terminated line and advances the counter, so every switch
  // case yields one line.
  auto add = [&](const std::string& statement) {
    text += statement + "\r\n";
    ++line;
  };
  while (line < kLinesPerSource) {
    int n = line + source * kLinesPerSource;
    // The mix repeats every 20 lines, giving 200 cycles per source.
    switch (line % 20) {
      case 0:
        add(":L" + std::to_string(n));
        break;
      case 1:
        add("@BG FOREST" + std::to_string(n % 7) + ",2000");
        break;
      case 2:
        add("【太郎】#HERO が言った。その" + std::to_string(n) + "番目の文。");
        break;
      case 3:
        add("\tこれは本文の行です。\\");
        break;
      case 4:
        add("!V10=V10+1");
        break;
      case 5:
        add("@IF V1=1&F20<>0 @JMP SCR02:L" + std::to_string(n % 50));
        break;
      case 6:
        add("@SPR GIRL_A,GIRL_B,500");
        break;
      case 7:
        add("; a comment line");
        break;
      case 8:
        add("@SE SE0" + std::to_string(n % 9));
        break;
      case 9:
        add("@SELECT V5");
        break;
      case 10:
        add("{");
        break;
      case 11:
        add("<(V2>=3)左へ行く");
        break;
      case 12:
        add("●右へ行く");
        break;
      case 13:
        add("}");
        break;
      case 14:
        add("@CV VOICE" + std::to_string(n));
        break;
      case 15:
        add("Plain text line number " + std::to_string(n) + " ;; note");
        break;
      case 16:
        add("");
        break;
      case 17:
        add("@FLAGSET2 V,100,1,2,3,4");
        break;
      case 18:
        add("@SLEEP 300");
        break;
      default:
        add("=");
        break;
    }
  }
  return Sjis(text);
}

struct Project {
  TempDir dir;
  Project() {
    // The definitions source is added first. It holds the #HERO entry that case 2's text line
    // uses.
    AddScriptSource(dir.Write("_DEF.S", Sjis("macros\n#HERO\t太郎\n#RED\t<color red>\n")).string());
    for (int i = 0; i < kSources; ++i) {
      std::string name = "S" + std::to_string(i) + ".S";
      AddScriptSource(dir.Write(name, GeneratedSource(i)).string());
    }
  }
};

void BM_Compile100000Lines(benchmark::State& state) {
  // The static project is written only once, however many times the benchmark function is entered.
  static const Project project;
  int64_t reports = 0;
  // Reports are counted, not fatal. The hook captures a local by reference, so it is cleared below
  // before that local goes out of scope.
  SetScriptErrorHook([&reports](int, std::string_view) { ++reports; });
  for (auto _ : state) {
    for (int i = 0; i < kSources; ++i) {
      if (CompileScriptSource("S" + std::to_string(i)) != 0)
        throw std::runtime_error("not compiled");
      benchmark::DoNotOptimize(gCompilerState.code_length);
    }
  }
  SetScriptErrorHook({});
  // Inverted per-iteration rate: seconds per run divided by the budget.
  state.counters["budget_ratio"] = benchmark::Counter(
      kBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // This is the average number of error reports per full compile of all 25 sources.
  state.counters["reports_per_run"] =
      static_cast<double>(reports) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Compile100000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
