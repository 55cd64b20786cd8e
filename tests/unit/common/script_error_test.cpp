/*
 * Tests the script error hooks: the error hook gets each report's kind and text, the report hook
 * also gets the gloss, and setting an empty function removes a hook.
 */
#include "common/script_error.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScriptError, HookObservesReportsAndIsRemovable) {
  std::string seen;
  SetScriptErrorHook(
      [&](int kind, std::string_view text) { seen = std::to_string(kind) + std::string(text); });
  ReportScriptError(1, "x");
  EXPECT_EQ(seen, "1x");
  SetScriptErrorHook({});
  ReportScriptError(2, "y");
  // With the hook removed, the second report leaves `seen` as it was.
  EXPECT_EQ(seen, "1x");
}

// The gloss reaches the report hook beside the engine's text; a text-only hook sees the text.
TEST(ScriptError, GlossReachesReportHooksOnly) {
  std::string seen;
  SetScriptReportHook([&](int, std::string_view text, std::string_view gloss) {
    seen = std::string(text) + "|" + std::string(gloss);
  });
  ReportScriptError(1, "CV: V01", "voice V01.ogg not found in zt_cv.zlk");
  EXPECT_EQ(seen, "CV: V01|voice V01.ogg not found in zt_cv.zlk");
  // Installs a text-only hook while the report hook is still set; the next report shows the hook
  // sees the text without the gloss.
  SetScriptErrorHook([&](int, std::string_view text) { seen = std::string(text); });
  ReportScriptError(1, "SE: S01", "sound effect S01.ogg not found in zt_se.zlk");
  EXPECT_EQ(seen, "SE: S01");
  SetScriptReportHook({});
}
