/*
 * Keeps one process-wide report hook in a function static; the setters replace, swap or wrap it,
 * and definition reports set a place around their own call.
 */
#include "common/script_error.h"

#include <string>
#include <utility>

namespace {
ScriptReportHook& Hook() {
  static ScriptReportHook hook;
  return hook;
}

std::string& PlaceOfReport() {
  static std::string place;
  return place;
}
}  // namespace

void ReportScriptError(int kind, std::string_view text, std::string_view gloss) {
  if (Hook()) Hook()(kind, text, gloss);
}

void ReportDefinitionError(std::string_view place, std::string_view text, std::string_view gloss) {
  // Cleared right after the report, so ReportedDefinitionPlace is empty outside a hook called from
  // here.
  PlaceOfReport() = place;
  ReportScriptError(1, text, gloss);
  PlaceOfReport().clear();
}

std::string_view ReportedDefinitionPlace() {
  return PlaceOfReport();
}

void SetScriptReportHook(ScriptReportHook hook) {
  Hook() = std::move(hook);
}

ScriptReportHook ExchangeScriptReportHook(ScriptReportHook hook) {
  std::swap(Hook(), hook);
  return hook;
}

void SetScriptErrorHook(ScriptErrorHook hook) {
  if (!hook) {
    Hook() = nullptr;
    return;
  }
  Hook() = [hook = std::move(hook)](int kind, std::string_view text, std::string_view) {
    hook(kind, text);
  };
}
