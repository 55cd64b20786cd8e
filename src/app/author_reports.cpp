#include "app/author_reports.h"

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/pictures/debug_panes.h"
#include "script/interpreter.h"
#include "script/script_slots.h"

namespace {

// Where the running script is: its name and 1-based source line; empty before its first
// instruction has run (start-up reads the definition files before any script runs).
std::string ScriptPlace() {
  const ScriptSlot& script = gScriptSlots[static_cast<size_t>(RunningScriptSlot())];
  if (script.name.empty() || (gWorkingPc == 0 && script.pc == 0)) return {};
  return script.name + ":" + std::to_string(script.source_line + 1);
}

// "PLACE: text (gloss)": a definition's fault at the definition's own line, with the script line
// that read it in the gloss; any other report at the running script's line.
std::string Placed(std::string_view text, std::string_view gloss) {
  std::string place(ReportedDefinitionPlace());
  std::string note(gloss);
  std::string script = ScriptPlace();
  if (place.empty()) {
    place = script;
  } else if (!script.empty()) {
    note += (note.empty() ? "read at " : "; read at ") + script;
  }
  std::string report = place.empty() ? std::string(text) : place + ": " + std::string(text);
  if (!note.empty()) report += " (" + note + ")";
  return report;
}

}  // namespace

void ReportScriptErrorsToAuthor(bool always) {
  SetScriptReportHook([always, said = std::set<std::string>()](int, std::string_view text,
                                                               std::string_view gloss) mutable {
    if (!always && !gErrorLogLines) return;
    std::string report(text);
    if (!gloss.empty()) report += " (" + std::string(gloss) + ")";
    // A missing picture is missed again at every redraw: said where it was first missed. A
    // definition's fault is said once for each of its lines.
    if (!said.insert(std::string(ReportedDefinitionPlace()) + report).second) return;
    std::string sjis = Placed(text, gloss);
    std::string line = SjisToUtf8(sjis).value_or(sjis);
    std::fprintf(stderr, "zolt: %s\n", line.c_str());
  });
}
