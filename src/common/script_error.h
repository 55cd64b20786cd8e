#pragma once

#include <functional>
#include <string_view>

// The common report of script and engine errors: kind 1 for run-time script errors and missing
// resources, kind 2 for compile errors, kind 3 for compile warnings (the source compiles as
// written). In play the report is discarded and the caller goes on. `gloss` says in English what
// was looked for and where, for an author; `text` is the engine's own report, kept as it is.
void ReportScriptError(int kind, std::string_view text, std::string_view gloss = {});

// A report about a line of a definition file rather than the running script's: `place` names the
// file and its line ("mapctrl:12"), or the file alone. Kind 1; hooks see it as any other report
// and find the place with ReportedDefinitionPlace.
void ReportDefinitionError(std::string_view place, std::string_view text,
                           std::string_view gloss = {});
// While a hook observes a definition's report: its place; otherwise empty.
std::string_view ReportedDefinitionPlace();

// Lets the author-report sinks (and tests) observe reports with their gloss. An empty hook
// restores discarding.
using ScriptReportHook =
    std::function<void(int kind, std::string_view text, std::string_view gloss)>;
void SetScriptReportHook(ScriptReportHook hook);
// Sets the hook and returns the one it replaced, for a stretch whose reports are said otherwise.
ScriptReportHook ExchangeScriptReportHook(ScriptReportHook hook);

// The same for observers of the engine's text alone: the gloss is not passed on.
using ScriptErrorHook = std::function<void(int kind, std::string_view text)>;
void SetScriptErrorHook(ScriptErrorHook hook);
