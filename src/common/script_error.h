#pragma once

#include <functional>
#include <string_view>

// The common report of script and engine errors: kind 1 for run-time script errors and missing
// resources, kind 2 for compile errors, kind 3 for compile warnings (the source compiles as
// written). In play the report is discarded and the caller goes on.
void ReportScriptError(int kind, std::string_view text);

// Lets tests (and the command-line compiler) observe reports. An empty hook restores discarding.
using ScriptErrorHook = std::function<void(int kind, std::string_view text)>;
void SetScriptErrorHook(ScriptErrorHook hook);
// Sets the hook and returns the one it replaced, for a stretch whose reports are said otherwise.
ScriptErrorHook ExchangeScriptErrorHook(ScriptErrorHook hook);
