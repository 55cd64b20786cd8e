#include "common/script_error.h"

#include <utility>

namespace {
ScriptErrorHook& Hook() {
  static ScriptErrorHook hook;
  return hook;
}
}  // namespace

void ReportScriptError(int kind, std::string_view text) {
  if (Hook()) Hook()(kind, text);
}

void SetScriptErrorHook(ScriptErrorHook hook) {
  Hook() = std::move(hook);
}

ScriptErrorHook ExchangeScriptErrorHook(ScriptErrorHook hook) {
  std::swap(Hook(), hook);
  return hook;
}
